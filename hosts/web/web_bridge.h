// The page's side of the platform bridge: the host that answers what the framework asks of the
// Java class KXAdmob on Android (kx_platform.h), in a browser.
//
// Depends on: the framework (kx_platform.h, kx_settings.h), the game's dialogs (drawn in its
// own scene, as on the desktop), the browser (web_bridge.js: the facts, new tabs, downloads and
// the Web Share API).
//
// Answers: the facts come from the browser (its language, time zone, user agent) and the
// settings (app_id); the device id is a random installation id kept in the user-default store.
// There are no advert networks: every advert call answers false. A house promotion and the
// rating request are the game's dialogs; sharing offers the screenshot through the Web Share
// API where the browser has it, else as a download; more apps and the privacy policy open
// their pages.
//
// Links open only when they are http or https, in a new tab (without a reference to the game's
// page); anything else is refused and logged.
#pragma once

#include <string>

#include "kexovo.h"

namespace orvanta::web {

inline constexpr const char* kDefaultAppId = "org.orvanta.burst";
// Where the share picture is written before the page offers it.
inline constexpr const char* kShareFolder = "/share";

// Opens url in a new tab when it is http or https; false when refused (logged with what).
bool openWebLink(const char* what, const std::string& url);

class WebBridge : public KXPlatformHost {
  public:
    bool callString(const char* method, const char* arg, std::string* utf8) override;
    void callVoid(const char* method, std::span<const char* const> args) override;
    bool callBoolean(const char* method) override;
};

// The answer of a ()Ljava/lang/String; fact method in this browser; false for a method that is
// not a fact.
bool webFact(const std::string& method, std::string* utf8);

// Makes the page's bridge the framework's host and registers the game's settings callback.
void installBridge();

}  // namespace orvanta::web
