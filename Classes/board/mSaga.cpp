/*
 * Turns one sprite into any kind of board piece and gives it its motions. create() and renew()
 * pass through setType(), which picks the picture, and setPos(), which turns a cell into a point
 * through the board's ms_target and ms_mccp; both must be set before the first piece is made.
 * Motions are built by the prepare functions, then aimed and restarted by the run functions.
 * Finite ones are wrapped in CountedAction, so `actions` shows how many are running, while
 * `locked` is a separate flag that dlock() sets and a timer clears.
 */
#include "mSaga.h"

#include "game_board.h"

#include "game.h"
#include "game_frames.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

glint::Size mSaga::ms_size(BoardLimits::kCellSize, BoardLimits::kCellSize);
mGame* mSaga::ms_target = nullptr;
glint::Point (mGame::*mSaga::ms_mccp)(const POS&) = nullptr;

namespace {

// Pulse of special pieces: 1.0 <-> 1.2 (the super piece's overlay 0.8 <-> 1.2).
glint::Action* pulse(float low) {
    // One beat takes 0.45 s: 0.3 s down to `low`, then 0.15 s up to 1.2.
    return glint::RepeatForever::create(glint::Sequence::create(
        {glint::ScaleTo::create(0.3f, low), glint::ScaleTo::create(0.15f, 1.2f)}));
}

// Runs an action on a piece and counts it in the piece's `actions` from its start until it ends
// or is stopped, whichever way that happens.
class CountedAction : public glint::FiniteTimeAction {
  public:
    // The piece is held by a plain pointer, so the action must be stopped before the piece is
    // gone; the destructor sees to that.
    CountedAction(mSaga* piece, glint::FiniteTimeAction* inner)
        : FiniteTimeAction(inner->duration()), piece_(piece), inner_(inner) {}
    // The copy counts on the same piece but starts uncounted, with its own clone of the inner
    // action.
    CountedAction* clone() const override {
        return glint::autoreleased(
            new CountedAction(piece_, static_cast<glint::FiniteTimeAction*>(inner_->clone())));
    }
    void startWithTarget(glint::Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        inner_->startWithTarget(target);
        // counted_ keeps the count balanced: a second start without a stop in between adds
        // nothing, and stop() takes off just what was added.
        if (!counted_) ++piece_->actions;
        counted_ = true;
    }
    double advance(double dt) override {
        double left = inner_->advance(dt);
        // The end is taken from the inner action, not from the duration copied at construction.
        // That is why a CellMove built with 0.2 s can later be aimed at 0.5 s and still run its
        // full time.
        if (inner_->isDone()) done_ = true;
        return left;
    }
    void stop() override {
        if (inner_->isRunning()) inner_->stop();
        if (counted_) --piece_->actions;
        counted_ = false;
        FiniteTimeAction::stop();
    }

  private:
    mSaga* piece_;
    glint::RefPtr<glint::FiniteTimeAction> inner_;
    bool counted_ = false;
};

// Each way of a refused swap's bounce, in seconds.
constexpr float kBounceLeg = 0.15f;

// The move to a cell, aimed anew for every move.
class CellMove : public glint::MoveTo {
  public:
    explicit CellMove(float duration = 0.2f) : MoveTo(duration, glint::Point()) {}
    // Call this only while the move is not running; the run functions stop it first.
    void aim(float duration, glint::Point at) {
        duration_ = duration;
        end_ = at;
    }
    CellMove* clone() const override {
        CellMove* c = glint::autoreleased(new CellMove());
        c->aim(duration_, end_);
        return c;
    }
};

// A scale to a size aimed anew each time.
class ScaleAim : public glint::ScaleTo {
  public:
    explicit ScaleAim(float duration) : ScaleTo(duration, 1.f, 1.f) {}
    void aim(float s) { endX_ = endY_ = s; }
    ScaleAim* clone() const override {
        ScaleAim* c = glint::autoreleased(new ScaleAim(duration_));
        c->aim(endX_);
        return c;
    }
};

// A Catmull-Rom path aimed anew for every flight (room for five points is kept).
class AimedPath : public glint::CatmullRomTo {
  public:
    static constexpr int kMaxPoints = 5;
    // The points are reserved up front, so aiming at a new path of up to five points needs no new
    // memory.
    AimedPath() : CatmullRomTo(0.75f, {}) { points_.reserve(kMaxPoints); }
    void aim(const glint::Point* path, int count) {
        // Points past the fifth are dropped, so a longer path would end early at its fifth point.
        points_.assign(path, path + std::min(count, kMaxPoints));
    }
    AimedPath* clone() const override {
        AimedPath* c = glint::autoreleased(new AimedPath());
        c->aim(points_.data(), static_cast<int>(points_.size()));
        return c;
    }
};

}  // namespace

mSaga::~mSaga() {
    // Counted actions report their end to this piece: stop them while it is still whole.
    stopAllActions();
}

// Returns null, after an assertion report, when the board has not set its conversion, and also
// null when the sprite fails to initialise. The piece comes back autoreleased, so the caller must
// add it to a parent or retain it.
mSaga* mSaga::create(int type, int flag, const POS& pos) {
    if (!ms_target || !ms_mccp) {
        h_assert("Classes/mSaga", "create", 85);
        return nullptr;
    }
    mSaga* piece = new mSaga();
    if (!piece->init()) {
        delete piece;
        return nullptr;
    }
    piece->setType(type, flag);
    piece->setPos(pos, false);
    piece->locked = 0;
    // Tiles stay what they are; any other piece may be renewed as another kind later.
    if (type != PieceKind::kTile) piece->prepare();
    return glint::autoreleased(piece);
}

// Builds the delivery and spin motions whatever the present kind, so that a later renew() into a
// drop item or marker finds them ready.
void mSaga::prepare() {
    prepareMotions();
    prepareDelivery();
    prepareSpin();
    if (overlayKept_) return;
    // This picture only fills the sprite for now; setType() puts in the one for the piece's colour
    // when it becomes a super piece.
    overlayKept_ = glint::Sprite::createWithFrame(gameFrame("spr/p30-01-01.png"));
    // The overlay joins the piece when it becomes a super piece: its child list gets room now.
    if (!overlay) {
        addChild(overlayKept_.get(), DrawOrder::kSuperOverlay);
        removeChild(overlayKept_.get());
    }
}

// Brings a used piece back as if new. The looks that earlier motions may have left behind (hidden,
// faded, turned) are reset before setType(), which starts the new kind's own actions.
void mSaga::renew(int newType, int newFlag, const POS& at) {
    stopAllActions();
    setVisible(true);
    setOpacity(255);
    setRotation(0.f);
    setColor(glint::Color3B{255, 255, 255});
    setTag(glint::Node::kNoTag);
    setZOrder(0);
    setType(newType, newFlag);
    setPos(at, false);
    // Stopping the actions also stops the lock's timer before it could clear the flag, so the flag
    // is cleared by hand.
    locked = 0;
}

void mSaga::setType(int newType, int newFlag) {
    // The pointer must be cleared along with the child: while it is set, setScale() sends scales
    // to the overlay instead of the piece. The sprite itself survives in overlayKept_ for the next
    // super piece.
    if (overlay) {
        overlay->removeFromParent();
        overlay = nullptr;
    }
    stopAllActions();
    removeAllChildren();
    type = newType;
    flag = newFlag;
    // Stays empty for every kind but the colours, which store their picture's name here without
    // the extension.
    frameName[0] = '\0';
    setContentSize(ms_size);

    char name[40];
    switch (type) {
        case PieceKind::kTile:
            if (flag == PieceFlag::kCellTile) showPicture("spr/p7-01.png");
            else showPicture(nullptr);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case PieceKind::kLastColour: {
            // The flag indexes kSpecial below, so one outside 0-4 is reported and the piece
            // becomes plain.
            if (flag < Special::kPlain || flag > Special::kSuper) {
                h_assert("Classes/mSaga", "setType", 119);
                flag = Special::kPlain;
            }
            static const char* const kSpecial[] = {nullptr, "spr/p31-%02d", "spr/p32-%02d",
                                                   "spr/p33-%02d", "spr/p30-%02d"};
            // Plain pictures are numbered one above the colour, special ones by the colour itself:
            // colour 3 gives "spr/p7-04" when plain and "spr/p32-03" as a cross.
            if (flag == Special::kPlain)
                std::snprintf(frameName, sizeof frameName, "spr/p7-%02d", type + 1);
            else std::snprintf(frameName, sizeof frameName, kSpecial[flag], type);
            std::snprintf(name, sizeof name, "%s.png", frameName);
            showPicture(name);
            if (flag == Special::kSuper) {
                std::snprintf(name, sizeof name, "spr/p30-%02d-01.png", type);
                if (!overlayKept_) {
                    overlayKept_ = glint::Sprite::createWithFrame(gameFrame(name));
                } else {
                    // The kept overlay may still carry another colour's picture, or be faded or
                    // hidden, from its last use.
                    overlayKept_->setFrame(gameFrame(name));
                    overlayKept_->setOpacity(255);
                    overlayKept_->setVisible(true);
                }
                overlay = overlayKept_.get();
                overlay->setPosition(ms_size.width * 0.5f, ms_size.height * 0.5f);
                addChild(overlay, DrawOrder::kSuperOverlay);
            }
            break;
        }
        case PieceKind::kBooster: {
            // The cross picture is also the fallback: an unknown flag is reported and keeps it.
            const char* picture = "spr/p8-08.png";
            if (flag == Special::kArea) picture = "spr/p8-10.png";
            else if (flag == Special::kColour) picture = "spr/p8-09.png";
            else if (flag != Special::kCross) h_assert("Classes/mSaga", "setType", 111);
            showPicture(picture);
            break;
        }
        case PieceKind::kDropItem:
            if (flag < 0 || flag > 4) h_assert("Classes/mSaga", "setType", 161);
            // Item kinds 0-4 use pictures 09 to 13.
            std::snprintf(name, sizeof name, "spr/p7-%02d.png", flag + 9);
            showPicture(name);
            break;
        case PieceKind::kIce:
            if (flag < 0 || flag > 1) h_assert("Classes/mSaga", "setType", 165);
            // Thick ice (0) uses picture 14 and thin ice (1) picture 15.
            std::snprintf(name, sizeof name, "spr/p7-%02d.png", flag + 14);
            showPicture(name);
            break;
        case PieceKind::kMarker:
            if (flag < 0 || flag > 2) h_assert("Classes/mSaga", "setType", 169);
            std::snprintf(name, sizeof name, "spr/p7-01-%02d.png", flag + 2);
            showPicture(name);
            break;
        default: showPicture(nullptr); break;
    }

    // applyScale() is called directly because setScale(1) would go to the overlay of a super piece
    // and leave the piece at its old scale.
    applyScale(1.f, 1.f);
    // The kept overlay still has whatever scale its last pulse stopped at.
    if (overlay) overlay->setScale(1.f);
    // Must come before the pulse below, which is one of the prepared motions. Tiles and ice are
    // left out, so they get these only if something asks for a motion.
    if ((type >= PieceKind::kFirstColour && type <= PieceKind::kDropItem) ||
        type == PieceKind::kMarker)
        prepareMotions();
    if (PieceKind::isColour(type) && flag != Special::kPlain)
        runAction(pulse_[flag == Special::kSuper ? 1 : 0].get());
    if (type == PieceKind::kDropItem) addDropItemSparkle(this);
}

void mSaga::showPicture(const char* name) {
    glint::SpriteFrame* frame = name ? gameFrame(name) : nullptr;
    // A null name and a picture that cannot be found are handled alike.
    if (frame) {
        setFrame(frame);
    } else {
        // No picture: nothing is drawn, but the piece keeps the size of a cell.
        setTexture(nullptr);
        setContentSize(ms_size);
    }
}

// ---------------------------------------------------------------------------------------------
// Scale

void mSaga::applyScale(float sx, float sy) {
    // Booster pictures are drawn at 0.65 of the asked size, so callers can use 1 as full size for
    // every kind.
    if (type == PieceKind::kBooster) {
        sx *= 0.65f;
        sy *= 0.65f;
    }
    Sprite::setScaleX(sx);
    Sprite::setScaleY(sy);
}

void mSaga::setScale(float s) {
    if (overlay && s >= 0.5f) return overlay->setScale(s);
    applyScale(s, s);
}

void mSaga::setScaleX(float s) {
    if (overlay && s >= 0.5f) return overlay->setScaleX(s);
    if (type == PieceKind::kBooster) s *= 0.65f;
    Sprite::setScaleX(s);
}

void mSaga::setScaleY(float s) {
    if (overlay && s >= 0.5f) return overlay->setScaleY(s);
    if (type == PieceKind::kBooster) s *= 0.65f;
    Sprite::setScaleY(s);
}

// ---------------------------------------------------------------------------------------------
// Position and lock

void mSaga::setPos(const POS& p, bool animated) {
    // The cell changes at once, even when the sprite still has to travel there. Without a board
    // the sprite goes to the off-board point.
    pos = p;
    glint::Point at = (ms_target && ms_mccp) ? (ms_target->*ms_mccp)(p) : mGame::m_outp;
    if (animated) {
        moveTo(at, 0.2f);
        // The lock lasts 0.4 s, so it outlives the 0.2 s move.
        dlock();
    } else {
        setPosition(at);
    }
}

void mSaga::moveTo(glint::Point at, float duration) {
    prepareMotions();
    // The one CellMove is shared by all moves, so it must be stopped before it is aimed again. A
    // bounce has the same tag and is cut off here too.
    stopActionByTag(kMoveTag);
    static_cast<CellMove*>(move_.get())->aim(duration, at);
    // Node's version is used because moveRun_ is already counted; the piece's own runAction()
    // would wrap it again and count it twice.
    Node::runAction(moveRun_.get());
}

void mSaga::runBounce(glint::Point there, glint::Point home) {
    prepareMotions();
    stopActionByTag(kMoveTag);
    static_cast<CellMove*>(bounceMoves_[0])->aim(kBounceLeg, there);
    static_cast<CellMove*>(bounceMoves_[1])->aim(kBounceLeg, home);
    runAgain(bounceRun_.get());
}

void mSaga::setPos(const mSaga* other, bool animated) {
    // A null piece means no position, the cell (-3, -3).
    setPos(other ? other->pos : POS::Zero(), animated);
}

// Locks the piece for 0.4 s from now. A lock already running is stopped before it can clear the
// flag, so repeated calls extend the lock.
void mSaga::dlock() {
    prepareMotions();
    locked = 1;
    stopActionByTag(kLockTag);
    Node::runAction(lockRun_.get());
}

// Clears the flag only; the timer runs on and still counts in `actions` until it ends.
void mSaga::udlock() { locked = 0; }

// Returns the wrapper that really runs, not the action passed in, so later stops must use the
// returned pointer or the tag. Actions that are not finite run uncounted.
glint::Action* mSaga::runAction(glint::Action* action) {
    auto* finite = dynamic_cast<glint::FiniteTimeAction*>(action);
    if (!finite) return Node::runAction(action);
    CountedAction* counted = glint::autoreleased(new CountedAction(this, finite));
    // Lookups by tag see the wrapper, so it takes over the inner action's tag.
    counted->setTag(action->tag());
    return Node::runAction(counted);
}

// ---------------------------------------------------------------------------------------------
// Motions
//
// A board in play moves, locks, pops and clears its pieces all the time, and pieces are made
// at the start and then recycled or renewed: every motion is made once per piece, with the
// piece, and run again (aimed anew where it has a target), so play allocates nothing for them.

namespace {

// Wraps an action so that it counts in the piece's actions.
glint::RefPtr<glint::Action> counted(mSaga* piece, glint::FiniteTimeAction* inner,
                                     int tag = glint::Action::kNoTag) {
    glint::RefPtr<glint::Action> run = glint::autoreleased(new CountedAction(piece, inner));
    run->setTag(tag);
    return run;
}

// Puts the piece out of sight (at the board's off-board point when the action runs).
glint::FiniteTimeAction* putAway(mSaga* piece) {
    return glint::Call::create([piece] { piece->setPosition(mGame::m_outp); });
}

// Alternates fade-out and fade-in, starting with out, so an odd number of steps leaves the piece
// invisible.
glint::FiniteTimeAction* fades(std::initializer_list<float> steps) {
    std::vector<glint::FiniteTimeAction*> parts;
    bool out = true;
    for (float t : steps) {
        parts.push_back(out ? static_cast<glint::FiniteTimeAction*>(glint::FadeOut::create(t))
                            : glint::FadeIn::create(t));
        out = !out;
    }
    return glint::Sequence::create(parts);
}

}  // namespace

void mSaga::prepareMotions() {
    // moveRun_ stands for the whole common set, which is built in one go.
    if (!moveRun_) prepareCommonMotions();
    // What only drop items and markers do (a renewed piece may change kind).
    if (type == PieceKind::kDropItem) prepareDelivery();
    if (type == PieceKind::kMarker) prepareSpin();
}

void mSaga::prepareDelivery() {
    if (deliveryMove_) return;
    // The three delivery motions run side by side: the flight takes the first 0.5 s, then the item
    // grows to four times its size while fading, and is hidden at 0.8 s.
    deliveryRun_[0] = counted(
        this, glint::Sequence::create({glint::DelayTime::create(0.5f),
                                       glint::ScaleTo::create(0.3f, 4.f), glint::Hide::create()}));
    deliveryRun_[1] = counted(this, glint::Sequence::create({glint::DelayTime::create(0.5f),
                                                             glint::FadeOut::create(0.3f)}));
    CellMove* flight = glint::autoreleased(new CellMove());
    deliveryMove_ = flight;
    deliveryRun_[2] = counted(this, flight);
}

void mSaga::prepareSpin() {
    if (!spinRun_)
        spinRun_ = counted(this, glint::Spawn::create({glint::RotateBy::create(0.5f, 360.f),
                                                       glint::FadeOut::create(0.5f)}));
}

void mSaga::prepareCommonMotions() {
    CellMove* move = glint::autoreleased(new CellMove());
    move_ = move;
    moveRun_ = counted(this, move, kMoveTag);
    // (A sequence keeps the durations its steps had when it was made.)
    for (glint::Action*& step : bounceMoves_) step = glint::autoreleased(new CellMove(kBounceLeg));
    bounceRun_ = counted(this,
                         glint::Sequence::create({static_cast<CellMove*>(bounceMoves_[0]),
                                                  static_cast<CellMove*>(bounceMoves_[1])}),
                         kMoveTag);
    lockRun_ = counted(this,
                       glint::Sequence::create({glint::DelayTime::create(0.4f),
                                                glint::Call::create([this] { locked = 0; })}),
                       kLockTag);
    // After 0.2 s the piece is handed to the board, which is looked up when the call runs, not
    // when the motion is made.
    vanishRun_ = counted(
        this, glint::Sequence::create({glint::DelayTime::create(0.2f), glint::Call::create([this] {
                                           if (ms_target) ms_target->JXUPData(this);
                                       })}));
    for (glint::Action*& step : popSteps_) step = glint::autoreleased(new ScaleAim(0.1f));
    popRun_ = counted(this, glint::Sequence::create({static_cast<ScaleAim*>(popSteps_[0]),
                                                     static_cast<ScaleAim*>(popSteps_[1]),
                                                     static_cast<ScaleAim*>(popSteps_[2])}));
    // The 0.3 s wait matches the three 0.1 s pop steps, so the fade starts as the pop ends.
    fadeRun_ = counted(this, glint::Sequence::create(
                                 {glint::DelayTime::create(0.3f), glint::FadeOut::create(0.1f)}));
    // Five fades of 0.15 s end invisible after 0.75 s, and the piece then moves off the board.
    blinkRun_ = counted(
        this, glint::Sequence::create({fades({0.15f, 0.15f, 0.15f, 0.15f, 0.15f}), putAway(this)}));
    CellMove* gather = glint::autoreleased(new CellMove());
    gatherMove_ = gather;
    gatherRun_ = counted(
        this, glint::Sequence::create({gather, glint::FadeOut::create(0.2f), putAway(this)}));
    fadeOutRun_ = counted(this, glint::FadeOut::create(0.3f));
    leaveFadeRun_ = counted(this, glint::FadeOut::create(0.5f));
    AimedPath* path = glint::autoreleased(new AimedPath());
    leavePath_ = path;
    leaveFlightRun_ = counted(this, path);
    pulse_[0] = pulse(1.0f);
    pulse_[1] = pulse(0.8f);
}

void mSaga::runAgain(glint::Action* action) {
    if (!action) return;  // a motion of another kind of piece
    // Stopping first lets a motion that is still running start over and takes its old count off
    // before the new one is added.
    stopAction(action);
    Node::runAction(action);
}

void mSaga::runVanish() {
    prepareMotions();
    runAgain(vanishRun_.get());
}

void mSaga::runBlinkOut() {
    prepareMotions();
    runAgain(blinkRun_.get());
}

void mSaga::runGather(glint::Point middle) {
    prepareMotions();
    // The time must stay 0.2 s, the one the move had when its sequence was built.
    static_cast<CellMove*>(gatherMove_)->aim(0.2f, middle);
    runAgain(gatherRun_.get());
}

void mSaga::runFadeOut() {
    prepareMotions();
    runAgain(fadeOutRun_.get());
}

void mSaga::runDelivery(glint::Point to) {
    prepareMotions();
    if (!deliveryMove_) return;
    static_cast<CellMove*>(deliveryMove_)->aim(0.5f, to);
    for (glint::RefPtr<glint::Action>& run : deliveryRun_) runAgain(run.get());
}

void mSaga::runMarkSpin() {
    prepareMotions();
    runAgain(spinRun_.get());
}

void mSaga::runPop(float s) {
    prepareMotions();
    // The scale overshoots, dips and settles: for s = 2 it goes to 2.2, 1.8 and then 2.
    const float aims[3] = {1.1f * s, 0.9f * s, s};
    for (int i = 0; i < 3; ++i) static_cast<ScaleAim*>(popSteps_[i])->aim(aims[i]);
    runAgain(popRun_.get());
    runAgain(fadeRun_.get());
}

void mSaga::runLeaveFade() {
    prepareMotions();
    runAgain(leaveFadeRun_.get());
}

void mSaga::runLeaveFlight(const glint::Point* path, int count) {
    prepareMotions();
    // An ordinary move or bounce would fight the flight over the position.
    stopActionByTag(kMoveTag);
    static_cast<AimedPath*>(leavePath_)->aim(path, count);
    runAgain(leaveFlightRun_.get());
}

void mSaga::stopLeaving() {
    // Without the common motions nothing can be leaving, and the opacity is left alone.
    if (!leaveFadeRun_) return;
    stopAction(leaveFadeRun_.get());
    stopAction(leaveFlightRun_.get());
    // Undoes the fade only; the piece stays where the flight was stopped, so the caller has to
    // place it.
    setOpacity(255);
}
