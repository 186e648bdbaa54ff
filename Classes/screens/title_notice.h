// title_notice: what the title page tells the player about their saved progress — a record
// brought back from its last good copy, one that could not be, or a game already running on
// the same progress — as a panel over the page, in the game's own panel art, that a tap (on its
// close button or anywhere) or the back key takes away. While it is open nothing of the page
// behind it answers.
//
// Depends on: the framework's buttons, sprites and geometry; the engine's system-font labels;
// the touch shield.
#pragma once

#include "touch_shield.h"

#include <string>

class KXMenu;

// A touch shield of its own: every touch that lands while it is open is the notice's.
class TitleNotice : public TouchShield {
  public:
    // Tags, for tests that press or read it.
    static constexpr int kCloseTag = 1, kTextTag = 2;

    // A notice with its title and text (autoreleased).
    static TitleNotice* create(const std::string& title, const std::string& text);

    bool init() override;
    void touchEnded(glint::Touch* touch, glint::Event* event) override;
    void keyBackClicked() override;
    void CallBack(KXMenu* button);

    const std::string& text() const { return text_; }

  private:
    TitleNotice(std::string title, std::string text);
    void close();

    std::string title_;
    std::string text_;
};
