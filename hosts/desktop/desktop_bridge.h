// The desktop side of the platform bridge: the host that answers what the framework asks of
// the Java class KXAdmob on Android (kx_platform.h).
//
// Depends on: the framework (kx_platform.h, kx_settings.h), the desktop dialogs, SDL (the URL
// opener and the clipboard), the engine's file utilities (the data folder).
//
// Answers: the facts come from the system (uname, the locale, the clock) and the settings
// (app_id); the device id is a random installation id kept in the user-default store, never a
// hardware id. There are no advert networks: every advert call answers false. A house
// promotion and the rating request are dialogs (desktop_dialog.h); sharing writes the
// screenshot into the data folder, puts the message on the clipboard and says where both went;
// more apps and the privacy policy open their pages.
//
// Links open only when they are http or https, through the URL opener (SDL's, which starts the
// desktop's opener program directly, never through a shell); anything else is refused and
// logged.
#pragma once

#include <functional>
#include <string>

#include "kexovo.h"

namespace orvanta::desktop {

// What opens a web link; true when it was handed on. The default is SDL_OpenURL.
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
// Opens url when it is http or https; false when refused (logged with what) or when the
// opener failed.
bool openWebLink(const char* what, const std::string& url);

// The application id when no setting names one.
inline constexpr const char* kDefaultAppId = "org.orvanta.burst";

class DesktopBridge : public KXPlatformHost {
  public:
    bool callString(const char* method, const char* arg, std::string* utf8) override;
    void callVoid(const char* method, std::span<const char* const> args) override;
    bool callBoolean(const char* method) override;

  private:
    void share(const char* message, const char* path);
};

// The answer of a ()Ljava/lang/String; fact method on this computer; false for a method that
// is not a fact.
bool desktopFact(const std::string& method, std::string* utf8);

// Makes the desktop bridge the framework's host and registers the game's settings callback;
// call once at start-up, before the launch.
void installBridge();

}  // namespace orvanta::desktop
