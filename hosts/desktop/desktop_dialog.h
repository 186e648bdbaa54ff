// The desktop's dialogs: what the Android host shows in system dialogs (a house promotion, the
// rating request, where a shared screenshot went) drawn in the game's own scene and look, since
// a desktop window has no such dialogs that answer without blocking the frame.
//
// A dialog covers the running scene: a dimmed backdrop that takes every touch, the game's page
// (as tall as its text needs) with a title in the game's gold letters, a wrapped text and one
// to three of the game's candy buttons (the first green, the others orange). The pictures come
// from the asset pack; without them no dialog is shown (logged). While it is open the director is
// paused (the level clock stops); closing it resumes the director unless something else had paused
// it first. The back key closes it like its last button; a dialog whose scene goes away (the back
// key popped the page behind it) closes without an answer. One dialog at a time: a second one
// asked for while another is open is logged and dropped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "glint/layer.h"
#include "glint/menu.h"

namespace orvanta::desktop {

struct DialogButton {
    std::string label;
    std::function<void()> action;  // may be empty
};

class DesktopDialog : public glint::Layer {
  public:
    // Touch priorities: the buttons, then the backdrop, before anything of the game.
    static constexpr int kButtonPriority = -100001;
    static constexpr int kBackdropPriority = -100000;
    static constexpr int kZOrder = 1000000000;

    DesktopDialog(std::string title, std::string text, std::vector<DialogButton> buttons);
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
    void keyBackClicked() override;

    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    size_t buttonCount() const { return buttons_.size(); }
    const std::string& buttonLabel(size_t i) const { return buttons_[i].label; }
    // The centre of button i in world points (where a finger presses it).
    glint::Point buttonCentre(size_t i) const;
    // Closes the dialog as if button i was pressed.
    void press(size_t i);

  private:
    void close();

    std::string title_;
    std::string text_;
    std::vector<DialogButton> buttons_;
    std::vector<glint::MenuItem*> items_;  // children of the dialog's menu
    bool pausedByMe_ = false;
    bool closed_ = false;
};

// Shows a dialog over the running scene; false (logged) when there is no scene or a dialog is
// open already.
bool showDialog(const std::string& title, const std::string& text,
                std::vector<DialogButton> buttons);
// The dialog on screen, or null.
DesktopDialog* openDialog();

// What opens a web link for a dialog's button (the host's own way: the desktop's opener, a
// browser's new tab); `what` names the link in the log.
using LinkOpener = std::function<bool(const char* what, const std::string& url)>;
// The house promotion (its title, text, link and two buttons) and the rating request (the
// game's title and store link, with "Never" remembered by the framework), as every host shows
// them.
void showPromotionDialog(const char* title, const char* text, const char* url, const char* yes,
                         const char* no, const LinkOpener& open);
void showRateDialog(const char* title, const char* link, const LinkOpener& open);

}  // namespace orvanta::desktop
