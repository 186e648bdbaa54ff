// kexovo share, rate, more apps and privacy policy: the texts and choices the framework makes
// before the host shares a screenshot, shows the rating dialog or opens a publisher's page.
//
// Depends on: the platform bridge (kx_platform.h), screenshots (kx_screen_capture.h), PNG
// writing, the settings (the publisher table).
//
// The share texts come from the game's settings callback (kx_set_share_url_android). The
// publisher table is the setting "publishers": rows "fragment more-apps-page privacy-page"
// separated by ';', tried in order; the first row whose fragment (compared in lower case)
// occurs in the lower-cased application id is used. The setting "publisher_alias" ("from to")
// names an application id that is looked up as another one. Pages must be http or https.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "glint/image.h"

// ---------------------------------------------------------------------------------------------
// Share texts

// Stores the game name and its store link; a link to the other mobile platform's store shows
// "can't use app store on play store." (the texts are stored all the same).
void kx_set_share_url_android(const char* name, const char* link);
// Another platform's setting; does nothing here.
void kx_set_share_url_iphone(const char* name, const char* link);
std::string kx_get_share_game_name();
std::string kx_get_share_url();
// "Check out <name> on Google Play! <link>"; while either text is empty, shows the message that
// asks for kx_set_share_url_android and returns the message as it was.
const std::string& kx_get_share_msg();
// Whether a share has its message: the game's name and store link are set (the settings
// callback runs first). The game offers sharing only then, so a build without a store link
// never shows a player the message meant for its developer.
bool kx_share_is_set();

// ---------------------------------------------------------------------------------------------
// Sharing

// A screenshot shared with the share message (the text is not used; null counts as empty).
void kx_share_screen_gbk(const char* text);
void kx_share_screen_utf8(const char* text);
void kx_share_image_gbk(const char* text, const glint::Image& image);
void kx_share_image_utf8(const char* text, const glint::Image& image);
// Writes the picture (opaque) as "share.png" where the host says and asks the host to share it
// with the message; without a place, or when the file cannot be written, the host shares the
// message without a picture.
void kx_platform_share_ccimage(const char* message, const glint::Image& image);

// ---------------------------------------------------------------------------------------------
// Rating and pages

// Asks the host for the rating dialog (title, link); a link that is not http(s) is refused.
void kx_platform_rate(const char* title, const char* link);
// Opens the publisher's page of more apps / its privacy policy; "Invalid App ID" when no row
// of the table matches the application id.
void kx_show_moreapps();
void kx_show_privacypolicy();
// Whether the publisher table has a row for this application with a web page of more apps / of
// its privacy policy. The game offers those buttons only then ("Invalid App ID" is a message
// for whoever ships the game, not for a player).
bool kx_moreapps_is_set();
bool kx_privacypolicy_is_set();
// Does nothing on this platform.
void kx_delete_userdata();

// One row of the publisher table.
struct KXPublisher {
    std::string fragment;  // lower case
    std::string moreAppsPage;
    std::string privacyPage;
};
// The table the settings give (malformed rows are logged and left out).
std::vector<KXPublisher> kx_publisher_table();
// The row for an application id (after the alias), or null.
const KXPublisher* kx_find_publisher(const std::vector<KXPublisher>& table,
                                     const std::string& appId);

// Forgets the share texts and the message (tests).
void __kx_share_reset();
