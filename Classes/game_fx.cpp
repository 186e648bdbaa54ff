/*
 * Makes the board's effect nodes in two ways. The free functions build a new node per call, while
 * ScoreLabel and PieceBurst build their actions once and run them again. A replay first stops what
 * still runs, then resets what the last run changed. PieceBurst also aims its kept moves with new
 * random offsets before each run; its busy_ flag is raised by play and lowered by the last step of
 * the second half.
 */
#include "game_fx.h"

#include "KXLabelBMFont.h"
#include "KXSprite.h"
#include "game_frames.h"
#include "kexovo.h"
#include "kx_particle_cache.h"

#include "glint/actions.h"
#include "glint/sprite_frame.h"

#include <cstdio>
#include "glint/particle_system.h"

glint::Node* boardLabel(const char* text, const char* font, glint::Color3B color) {
    KXLabelBMFont* label = KXLabelBMFont::create(text, font);
    label->setColor(color);
    return label;
}

glint::Node* boardParticle(const char* file) {
    glint::ParticleSystem* burst = kx_particle_clone(file);
    burst->setAutoRemoveOnFinish(true);
    return burst;
}

glint::Node* boardAnimation(const char* const* frames, int count, float frameTime) {
    KXSprite* sprite = KXSprite::kxcreate(__FILE__, __LINE__);
    // Frames added under one state name form a single loop, in the order they are added.
    for (int i = 0; i < count; ++i) sprite->__addState(__FILE__, __LINE__, nullptr, "run", frames[i], frameTime, nullptr, nullptr);
    return sprite;
}

ScoreLabel* ScoreLabel::create(const char* font) {
    ScoreLabel* label = glint::autoreleased(new ScoreLabel());
    label->initWithString("", font, -1.f, glint::TextHAlign::Left, glint::Point());
    label->setVisible(false);
    return label;
}

// Flight and fade take 0.75 s, growth 0.5 s. Afterwards the label is transparent but still set
// visible, until rest hides it or show starts it again.
void ScoreLabel::show(const char* text, glint::Color3B colour, glint::Point at, glint::Point anchor, float grow, glint::Point to) {
    stopAllActions();
    setString(text);
    setColor(colour);
    // The fade of an earlier run has left the opacity lowered.
    setOpacity(255);
    setAnchorPoint(anchor);
    setPosition(at);
    setScale(grow > 0 ? 0.75f : 1.f);
    setVisible(true);
    // The flight is rebuilt only when its target changes. The stop above has already ended any run
    // of the old one.
    if (!fly_ || to != flyTo_) {
        flyTo_ = to;
        fly_ = glint::Spawn::create({glint::MoveTo::create(0.75f, to), glint::FadeOut::create(0.75f)});
    }
    runAction(fly_.get());
    if (grow > 0) {
        // There are just two growths: a grow of 0.5 or 1 ends at scale 1.0, while 1.2 or 3 ends at
        // 1.25.
        const int k = grow > 1.f ? 1 : 0;
        if (!grow_[k]) grow_[k] = glint::ScaleTo::create(0.5f, k ? 1.25f : 1.0f);
        runAction(grow_[k].get());
    }
}

void ScoreLabel::rest() {
    stopAllActions();
    setVisible(false);
}

namespace {

// A move by an offset that adds to the other moves running on the node, aimed anew each time.
class ShiftBy : public glint::IntervalAction {
public:
    explicit ShiftBy(float duration) : IntervalAction(duration) {}
    void aim(glint::Vec2 delta) { delta_ = delta; }
    ShiftBy* clone() const override {
        ShiftBy* c = glint::autoreleased(new ShiftBy(duration_));
        c->aim(delta_);
        return c;
    }
    void startWithTarget(glint::Node* target) override {
        IntervalAction::startWithTarget(target);
        // The same object runs many times; a leftover 1 here would make the first update throw the
        // node back by nearly the whole offset.
        reached_ = 0.f;
    }
    void update(float t) override {
        // Adds only the share gained since the last update, so parallel moves sum up. With an
        // offset of 100, going from t 0.25 to 0.5 adds 25.
        target_->setPosition(target_->position() + delta_ * (t - reached_));
        reached_ = t;
    }

private:
    glint::Vec2 delta_;
    float reached_ = 0.f;
};

}  // namespace

PieceBurst* PieceBurst::create() { return glint::createNode<PieceBurst>(); }

bool PieceBurst::init() {
    if (!Node::init()) return false;
    flash_ = KXSprite::kxcreate(__FILE__, __LINE__);
    flash_->__addState(__FILE__, __LINE__, nullptr, "AAA", "p7-01-01.png", 0.1f, nullptr, nullptr);
    flash_->__addState(__FILE__, __LINE__, nullptr, "AAA", "p7-01-01a.png", 0.1f, nullptr, nullptr);
    flash_->setPosition(glint::Point());
    flash_->setVisible(false);
    addChild(flash_);
    // Lasts as long as the delay in halfRun_, so the halves appear when the flash goes.
    flashRun_ = glint::Sequence::create({glint::Show::create(), glint::DelayTime::create(0.5f), glint::Hide::create()});
    for (int side = 0; side < 2; ++side) {
        glint::Sprite* half = glint::Sprite::create();
        half->setVisible(false);
        addChild(half);
        halves_[side] = half;
        // play aims these objects again while they sit inside halfRun_, so the sequence must hold
        // them and not copies.
        ShiftBy* shift[5] = {new ShiftBy(0.1f), new ShiftBy(0.1f), new ShiftBy(0.2f), new ShiftBy(0.2f), new ShiftBy(0.2f)};
        for (int i = 0; i < 5; ++i) shifts_[side][i] = glint::autoreleased(shift[i]);
        const float turn = side == 0 ? -30.f : 30.f;
        // The three branches last 0.2, 0.75 and 0.6 s, so the turn, 90 degrees in all, decides
        // when the motion ends.
        glint::FiniteTimeAction* motion = glint::Spawn::create(
            {glint::Sequence::create({shift[0], shift[1]}),
             glint::Sequence::create({glint::RotateBy::create(0.25f, turn), glint::RotateBy::create(0.25f, turn),
                                      glint::RotateBy::create(0.25f, turn)}),
             glint::Sequence::create({shift[2], shift[3], shift[4]})});
        // Both halves run for 0.5 + 0.75 = 1.25 s, so one callback is enough to end the burst.
        glint::FiniteTimeAction* end = side == 0 ? static_cast<glint::FiniteTimeAction*>(glint::Hide::create())
                                                 : glint::Sequence::create({glint::Hide::create(), glint::Call::create([this] { busy_ = false; })});
        halfRun_[side] = glint::Sequence::create({glint::DelayTime::create(0.5f), glint::Show::create(), motion, end});
    }
    return true;
}

glint::SpriteFrame* PieceBurst::halfFrame(const mSaga* piece, int side) {
    // Kind and flag index halfFrames_ below, so anything outside the colour pieces is turned away
    // first.
    if (piece->type < 1 || piece->type > 7 || piece->flag < 0 || piece->flag > 4) return nullptr;
    glint::RefPtr<glint::SpriteFrame>& f = halfFrames_[piece->type][piece->flag][side];
    if (!f) {
        char name[48];
        // Sides count from 1 in the names: picture p7-02 gives p7-02-01.png for side 0.
        std::snprintf(name, sizeof name, "%s-%02d.png", piece->pictureName(), side + 1);
        f = gameFrame(name);
    }
    return f.get();
}

// Calling this during a run restarts it: the stopped half never reaches its callback, so busy_
// stays true until the new run ends.
void PieceBurst::play(const mSaga* piece) {
    busy_ = true;
    setPosition(piece->position());
    flash_->stopAllActions();
    flash_->setStateName("AAA");
    flash_->runAction(flashRun_.get());
    for (int side = 0; side < 2; ++side) {
        glint::Sprite* half = halves_[side];
        half->stopAllActions();
        // Without a frame the half keeps the picture it had before.
        if (glint::SpriteFrame* frame = halfFrame(piece, side)) half->setFrame(frame);
        half->setPosition(glint::Point());
        half->setRotation(0.f);
        half->setVisible(false);
        // The distances of the library's halves: a jiggle out and back, then a fall that
        // leaves the screen downwards.
        const float s = side == 0 ? -1.f : 1.f;
        const int a = kx_rand_int(5, 20), a2 = kx_rand_int(5, 20);
        const int b = kx_rand_int(60, 150), b2 = kx_rand_int(60, 150), c = kx_rand_int(5, 20), c2 = kx_rand_int(5, 20);
        // The first two offsets run alongside the other three. On side 1 with a 10, a2 6, b 100
        // and b2 80, the half is at (60, -40) after 0.1 s and (104, -80) after 0.2 s.
        const glint::Vec2 deltas[5] = {glint::Vec2(s * a, 0), glint::Vec2(-s * a2, 0), glint::Vec2(s * b, -b2),
                                       glint::Vec2(s * c, -260), glint::Vec2(s * c2, -580)};
        for (int i = 0; i < 5; ++i) static_cast<ShiftBy*>(shifts_[side][i])->aim(deltas[i]);
        half->runAction(halfRun_[side].get());
    }
}
