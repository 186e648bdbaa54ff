/*
 * Builds the share message from a stored game name and store link and passes it to the host, with
 * the path of a PNG when one could be written. The screen and image entry points all end in
 * kx_platform_share_ccimage; the GBK ones convert their text first. Sharing runs the settings
 * callback before it builds the message, because that callback supplies the name and link. The
 * texts are plain globals without a lock, so calls must stay on one thread.
 */
#include "kx_share.h"

#include "kx_log.h"
#include "kx_platform.h"
#include "kx_screen_capture.h"
#include "kx_text.h"

namespace {

constexpr const char* kShareFileName = "share.png";

std::string g_name;
std::string g_link;
// Kept here because kx_get_share_msg returns a reference to it; the next successful call rewrites
// the text behind that reference.
std::string g_message;

// Links of the other mobile platform's store cannot be opened by this one's.
bool isOtherPlatformStore(const std::string& link) {
    // Lower-casing first makes the search ignore the case of the link.
    const std::string lower = kx_stringToLower(link);
    return lower.find("itunes.apple.com") != std::string::npos ||
           lower.find("apps.apple.com") != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Share texts

void kx_set_share_url_android(const char* name, const char* link) {
    g_name = name ? name : "";
    g_link = link ? link : "";
    if (isOtherPlatformStore(g_link))
        kx_msg_utf8("ERROR", "%s", "can't use app store on play store.");
}

void kx_set_share_url_iphone(const char*, const char*) {}

std::string kx_get_share_game_name() { return g_name; }

std::string kx_get_share_url() { return g_link; }

const std::string& kx_get_share_msg() {
    if (g_name.empty() || g_link.empty()) {
        kx_msg_utf8("please call kx_set_share_url_android() or kx_set_share_url_iphone() first.");
        return g_message;
    }
    g_message = "Check out " + g_name + " on Google Play! " + g_link;
    return g_message;
}

bool kx_share_is_set() {
    // Runs before the test, since the callback may be what sets the two texts.
    call_kx_callback();
    return !g_name.empty() && !g_link.empty();
}

// ---------------------------------------------------------------------------------------------
// Sharing

void kx_share_screen_gbk(const char* text) { kx_share_image_gbk(text, kx_screen_image()); }

// The screenshot is an argument, so it is taken before the share event is logged and before the
// settings callback runs.
void kx_share_screen_utf8(const char* text) { kx_share_image_utf8(text, kx_screen_image()); }

void kx_share_image_gbk(const char* text, const glint::Image& image) {
    kx_share_image_utf8(kx_gbk_to_utf8(text ? text : "").c_str(), image);
}

void kx_share_image_utf8(const char*, const glint::Image& image) {
    kx_platform_log_run_data_event("share");
    call_kx_callback();
    const std::string& message = kx_get_share_msg();
    kx_platform_share_ccimage(message.c_str(), image);
}

void kx_platform_share_ccimage(const char* message, const glint::Image& image) {
    call_kx_callback();
    std::string path = kx_platform_getSDCardPath(kShareFileName);
    if (!path.empty()) {
        glint::Image opaque = image;
        // Alpha is the fourth byte of each RGBA pixel, hence offsets 3, 7, 11 and so on. The
        // change is made on a copy because the caller's image is const.
        for (size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
        std::string error;
        if (!glint::savePngFile(opaque, path, &error)) {
            __KXLOG(__FILE__, __LINE__)("the shared picture was not written: %s", error.c_str());
            // An empty path becomes a null third argument below, which makes this a share without
            // a picture.
            path.clear();
        }
    }
    const char* text = message ? message : "";
    // The message fills the first two arguments. The pointers borrow from message and path, so
    // both must outlive the call.
    const char* args[] = {text, text, path.empty() ? nullptr : path.c_str()};
    __kx_platform_call_kxadmob_strings(kx_java::kDoShare, args);
}

// ---------------------------------------------------------------------------------------------
// Rating

void kx_platform_rate(const char* title, const char* link) {
    const std::string page = link ? link : "";
    // A refused link ends here and the host is not asked for a dialog.
    if (!kx_url_check("kx_platform_rate", page)) return;
    const char* args[] = {title ? title : "", page.c_str()};
    __kx_platform_call_kxadmob_strings(kx_java::kShowRate, args);
}

void kx_delete_userdata() {}

void __kx_share_reset() {
    g_name.clear();
    g_link.clear();
    g_message.clear();
}
