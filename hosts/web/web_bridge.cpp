#include "web_bridge.h"

#include "desktop_dialog.h"
#include "glint/log.h"
#include "host_facts.h"
#include "shell/kx_callback.h"

#include <sys/stat.h>

extern "C" {
int orvanta_web_open_tab(const char* url);
void orvanta_web_offer_picture(const char* path, const char* message);
}

namespace orvanta::web {
namespace {

const char* arg(std::span<const char* const> args, size_t i) {
    return i < args.size() && args[i] ? args[i] : "";
}

WebBridge g_bridge;

}  // namespace

bool openWebLink(const char* what, const std::string& url) {
    if (!kx_url_check(what, url)) return false;
    if (orvanta_web_open_tab(url.c_str())) return true;
    glint::logWarning("cannot open a link: the browser blocked the new tab for %s", what);
    return false;
}

bool WebBridge::callString(const char* method, const char* argument, std::string* utf8) {
    utf8->clear();
    if (std::string(method) == kx_java::kGetSDCardPath) {
        // Only the file's own name, in the page's own share folder (it is offered from there).
        const std::string name = orvanta::shareFileName(argument);
        if (name.empty()) return false;
        ::mkdir(kShareFolder, 0755);
        *utf8 = std::string(kShareFolder) + "/" + name;
        return true;
    }
    if (webFact(method, utf8)) return true;
    glint::logWarning("web bridge: no answer for %s", method);
    return false;
}

void WebBridge::callVoid(const char* method, std::span<const char* const> args) {
    const std::string name = method;
    if (name == kx_java::kShowAd) {
        orvanta::desktop::showPromotionDialog(arg(args, 0), arg(args, 1), arg(args, 2),
                                              arg(args, 3), arg(args, 4), openWebLink);
    } else if (name == kx_java::kShowRate) {
        orvanta::desktop::showRateDialog(arg(args, 0), arg(args, 1), openWebLink);
    } else if (name == kx_java::kDoShare) {
        // The picture was written by the framework; the browser offers it (Web Share or a
        // download) together with the message.
        orvanta_web_offer_picture(args.size() > 2 && args[2] ? args[2] : "", arg(args, 1));
    } else if (name == kx_java::kGotoMoreApps) {
        openWebLink("more apps", arg(args, 0));
    } else {
        glint::logWarning("web bridge: no answer for %s", method);
    }
}

// No advert network runs in the page.
bool WebBridge::callBoolean(const char*) { return false; }

void installBridge() {
    kx_platform_set_host(&g_bridge);
    kx_set_settings_callback(kx_callback);
}

}  // namespace orvanta::web
