// mSaga: a piece of the board — colour pieces and their specials, booster pieces, drop items,
// tiles, ice and markers are all pieces, told apart by kind and flag.
//
// | kind | flag | what                                  | picture                             |
// | -1   | any  | nothing                               | none                                |
// | 0    | 0/-1 | board tile / hole                     | spr/p7-01.png / none                |
// | 1-7  | 0    | plain piece of colour 1-7             | spr/p7-02 .. p7-08.png              |
// | 1-7  | 1..4 | area, cross, colour bomb, super piece | spr/p31 / p32 / p33 / p30-<kind>.png |
// | 8    | 1..3 | booster piece (area, cross, colour)   | spr/p8-10 / p8-08 / p8-09.png       |
// | 9    | 0..4 | drop item (mode 2)                    | spr/p7-09 .. p7-13.png              |
// | 10   | 0/1  | thick / thin ice                      | spr/p7-14 / p7-15.png               |
// | 11   | 0..2 | markers                               | spr/p7-01-02 .. p7-01-04.png        |
//
// Only kinds 1 to 7 match each other. A piece knows the board position it belongs to and is
// placed through the board controller's position method, which mGame::init registers; creating
// a piece before that is refused.
//
// Depends on: the engine's sprite, actions and sprite frames; h_class (POS, assertions).
#pragma once

#include "game_terms.h"
#include "h_class.h"

#include "glint/actions.h"
#include "glint/sprite.h"

class mGame;

class mSaga : public glint::Sprite {
  public:
    // Tag of the move that brings a piece to its cell.
    static constexpr int kMoveTag = 20134;
    // Tag of the delay that unlocks a piece after a move.
    static constexpr int kLockTag = 2014612;

    // Content size of every piece (one cell).
    static glint::Size ms_size;
    // The board controller and its position-to-point method, registered by mGame::init.
    static mGame* ms_target;
    static glint::Point (mGame::*ms_mccp)(const POS&);

    // A new piece (autoreleased) of kind and flag at pos, placed at once; null (reported) while
    // no board controller is registered.
    static mSaga* create(int type, int flag, const POS& pos);
    // Makes a piece that left the board as good as a new one of kind and flag at pos: what the
    // board does with retired pieces instead of making new ones.
    void renew(int type, int flag, const POS& pos);

    // Changes kind and flag: picture, pulse of specials, the drop item's sparkle.
    void setType(int type, int flag);
    // Makes what the piece's motions and a super piece's overlay need, so that the piece can
    // later become any piece without allocating (pieces are made at the start and renewed).
    void prepare();

    // Scale requests: a piece with an overlay scales the overlay for values of 0.5 and more,
    // and a booster piece is drawn at 0.65 of what is asked.
    void setScale(float s) override;
    void setScaleX(float s) override;
    void setScaleY(float s) override;

    // Makes the piece belong to a cell; animated, it moves there in 0.2 s and stays locked for
    // 0.4 s.
    void setPos(const POS& pos, bool animated);
    void setPos(const mSaga* other, bool animated);
    // Moves the piece to a point in `duration` seconds (the move tagged kMoveTag; a running one
    // is replaced).
    void moveTo(glint::Point at, float duration);
    // A refused swap: out to `there` and back to `home`, 0.15 s each (as the move tagged
    // kMoveTag, which it replaces).
    void runBounce(glint::Point there, glint::Point home);
    // Locks the piece for 0.4 s (a running lock starts again).
    void dlock();
    // The vanishing of a cleared colour piece: after 0.2 s the board's pop and burst
    // (mGame::JXUPData) ...
    void runVanish();
    // ... whose pop this is: from nothing to 1.1, 0.9 and 1 times scale s, and a fade after
    // 0.3 s.
    void runPop(float s);
    // The end of a piece taken by a match of four or more: blinking out where it stands (the
    // centre and a second special cell), or flying to the match's middle while fading; then it
    // is put out of sight.
    void runBlinkOut();
    void runGather(glint::Point middle);
    // A fade to nothing in 0.3 s (a fired booster piece).
    void runFadeOut();
    // A drop item's delivery: it flies to `to` in 0.5 s, then grows four times while it fades and
    // is hidden.
    void runDelivery(glint::Point to);
    // The spin of the marker left where an item was delivered: a turn while fading, in 0.5 s.
    void runMarkSpin();
    void udlock();
    // Leaving the board in a shuffle: a fade of 0.5 s (specials and drop items), or a flight of
    // 0.75 s along a Catmull-Rom path through up to five points; stopLeaving ends either and
    // shows the piece whole again.
    void runLeaveFade();
    void runLeaveFlight(const glint::Point* path, int count);
    void stopLeaving();

    // Runs an action; one of a known duration counts in `actions` until it ends or is stopped
    // (pieces with counted actions are not recycled). Endless ones (pulses) are not counted.
    glint::Action* runAction(glint::Action* action) override;
    ~mSaga() override;

    // The picture name without ".png" ("" when the kind has none).
    const char* pictureName() const { return frameName; }

    glint::Sprite* overlay = nullptr;  // the super piece's extra picture (a child), else null
    uint8_t locked = 0;
    char frameName[24] = "";
    POS pos;
    int type = -1;
    int flag = 0;
    int actions = 0;  // counted actions still running

  private:
    void showPicture(const char* name);
    // Makes the piece's motions (once; drop items and markers also get their own).
    void prepareMotions();
    void prepareCommonMotions();
    // A drop item's delivery and a marker's spin, which only pieces of those kinds run.
    void prepareDelivery();
    void prepareSpin();
    // Runs a kept motion from its start, stopping a run of it still under way.
    void runAgain(glint::Action* action);

    // The motions, kept to be run again (each inside its counting wrapper).
    glint::RefPtr<glint::Action> move_;
    glint::RefPtr<glint::Action> moveRun_;
    glint::RefPtr<glint::Action> bounceRun_;
    glint::Action* bounceMoves_[2] = {};  // inside bounceRun_: out and back
    glint::RefPtr<glint::Action> lockRun_;
    glint::RefPtr<glint::Action> vanishRun_;
    glint::RefPtr<glint::Action> popRun_;
    glint::RefPtr<glint::Action> fadeRun_;
    glint::Action* popSteps_[3] = {};  // inside popRun_
    glint::RefPtr<glint::Action> blinkRun_;
    glint::RefPtr<glint::Action> gatherRun_;
    glint::Action* gatherMove_ = nullptr;  // inside gatherRun_
    glint::RefPtr<glint::Action> fadeOutRun_;
    glint::RefPtr<glint::Action> deliveryRun_[3];
    glint::Action* deliveryMove_ = nullptr;  // inside deliveryRun_[2]
    glint::RefPtr<glint::Action> spinRun_;
    glint::RefPtr<glint::Action> leaveFadeRun_;
    glint::RefPtr<glint::Action> leaveFlightRun_;
    glint::Action* leavePath_ = nullptr;  // inside leaveFlightRun_
    glint::RefPtr<glint::Action>
        pulse_[2];  // specials' pulses: low 1.0, and 0.8 for the super piece
    glint::RefPtr<glint::Sprite> overlayKept_;
    void applyScale(float sx, float sy);
};
