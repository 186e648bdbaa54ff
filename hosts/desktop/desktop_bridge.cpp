/*
 * Answers the framework's named platform calls on the desktop. Once installBridge has registered
 * the one bridge object, a text question becomes a screenshot path or a system fact, and an action
 * becomes a dialog or a web page. Links from the dialogs and from the more-apps action all pass
 * through openWebLink, so the address is checked before the replaceable opener sees it.
 */
#include "desktop_bridge.h"

#include <SDL.h>

#include <cstdio>

#include "desktop_dialog.h"
#include "glint/file_utils.h"
#include "glint/log.h"
#include "host_facts.h"
#include "shell/kx_callback.h"

namespace orvanta::desktop {
namespace {

bool sdlOpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    glint::logWarning("cannot open a link: %s", SDL_GetError());
    return false;
}

UrlOpener g_opener = sdlOpenUrl;

// A missing argument and a null one both read as "", so callVoid may ask for more than it was
// sent: with two arguments, arg(args, 4) is "".
const char* arg(std::span<const char* const> args, size_t i) {
    return i < args.size() && args[i] ? args[i] : "";
}

bool putOnClipboard(const char* text) {
    // Without a running video subsystem the clipboard is not tried; share then shows the message
    // itself in the dialog.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text) == 0;
}

DesktopBridge g_bridge;

}  // namespace

// An empty function puts SDL's opener back, so openWebLink has something to call.
void setUrlOpener(UrlOpener opener) { g_opener = opener ? std::move(opener) : sdlOpenUrl; }

bool openWebLink(const char* what, const std::string& url) {
    if (!kx_url_check(what, url)) return false;
    return g_opener(url);
}

bool DesktopBridge::callString(const char* method, const char* argument, std::string* utf8) {
    utf8->clear();
    if (std::string(method) == kx_java::kGetSDCardPath) {
        // Only the file's own name: the picture goes into the data folder, nowhere else.
        const std::string name = orvanta::shareFileName(argument);
        if (name.empty()) return false;
        *utf8 = glint::FileUtils::shared().writablePathFor(name);
        return true;
    }
    if (desktopFact(method, utf8)) return true;
    glint::logWarning("desktop bridge: no answer for %s", method);
    return false;
}

void DesktopBridge::callVoid(const char* method, std::span<const char* const> args) {
    const std::string name = method;
    if (name == kx_java::kShowAd) {
        showPromotionDialog(arg(args, 0), arg(args, 1), arg(args, 2), arg(args, 3), arg(args, 4),
                            openWebLink);
    } else if (name == kx_java::kShowRate) {
        showRateDialog(arg(args, 0), arg(args, 1), openWebLink);
    } else if (name == kx_java::kDoShare) {
        // The path skips arg() to keep its null: share tells "no screenshot" by null, not by an
        // empty text.
        share(arg(args, 1), args.size() > 2 ? args[2] : nullptr);
    } else if (name == kx_java::kGotoMoreApps) {
        openWebLink("more apps", arg(args, 0));
    } else {
        glint::logWarning("desktop bridge: no answer for %s", method);
    }
}

// No advert network runs on the desktop.
bool DesktopBridge::callBoolean(const char*) { return false; }

void DesktopBridge::share(const char* message, const char* path) {
    std::string said;
    if (path) {
        std::printf("orvanta: the shared screenshot is saved as %s\n", path);
        std::fflush(stdout);
        said = std::string("The screenshot is saved as\n") + path + "\n\n";
    }
    said += putOnClipboard(message) ? "The share message is on the clipboard."
                                    : std::string("The share message:\n") + message;
    showDialog("Share", said, {{"OK", nullptr}});
}

void installBridge() {
    kx_platform_set_host(&g_bridge);
    kx_set_settings_callback(kx_callback);
}

}  // namespace orvanta::desktop
