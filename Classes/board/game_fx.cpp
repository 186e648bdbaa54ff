/*
 * Shows the short effects over the board: particle systems, flying score texts, a piece breaking
 * into halves, and selection lights that move and change colour. Nearly everything is built once
 * and replayed, with the actions kept in members and given new targets before each run. Starting
 * an effect therefore means stopping what still runs, resetting what the last run changed, aiming,
 * then running. The particle pool finds a free system by asking the systems themselves, while the
 * burst carries a busy flag that its last action clears.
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
#include <cstring>
#include <string>
#include "glint/particle_system.h"

glint::Node* boardLabel(const char* text, const char* font, glint::Color3B color) {
    KXLabelBMFont* label = KXLabelBMFont::create(text, font);
    label->setColor(color);
    return label;
}

namespace {

// A move to a point aimed anew for every flight.
class AimedMove : public glint::MoveTo {
  public:
    explicit AimedMove(float duration) : MoveTo(duration, glint::Point()) {}
    // The enclosing sequence has to hold this very object: aiming it through a kept pointer is
    // what changes the next flight without rebuilding the sequence.
    void aim(glint::Point at) { end_ = at; }
    AimedMove* clone() const override {
        AimedMove* c = glint::autoreleased(new AimedMove(duration_));
        c->aim(end_);
        return c;
    }
};

// Ends an effect at once: its particles vanish, as they did with the system that left its
// layer, and the system is free again.
void endEffect(glint::ParticleSystem* system) {
    // The reset has to come first, because it also sets the system emitting again, which the stop
    // then ends. The other way round the effect would start afresh.
    system->resetSystem();
    system->stopSystem();
}

}  // namespace

// Builds the flight that a system keeps for reuse: 0.4 s of movement, 0.25 s at the target, then
// the effect is cut off, 0.65 s in all. The call captures the particle system and not the pool
// entry, so it doesn't depend on where the entry is stored.
void ParticlePool::makeFlight(System& s) {
    glint::ParticleSystem* system = s.system.get();
    AimedMove* move = glint::autoreleased(new AimedMove(0.4f));
    s.move = move;
    s.flight = glint::Sequence::create({move, glint::DelayTime::create(0.25f),
                                        glint::Call::create([system] { endEffect(system); })});
}

// Finds the entry by comparing the text of the names, and adds one for a new name. The pointer is
// stored and not the text, so the name must stay valid as long as the pool, as a literal does.
ParticlePool::Kind& ParticlePool::kind(const char* file) {
    for (Kind& k : kinds_)
        if (std::strcmp(k.file, file) == 0) return k;
    kinds_.push_back(Kind{file, {}});
    // Both places that add systems stop at kMaxSystems, so this reservation means the list doesn't
    // move its entries and references to them hold.
    kinds_.back().systems.reserve(kMaxSystems);
    return kinds_.back();
}

ParticlePool::System& ParticlePool::freeSystem(const char* file, glint::Node* layer, int z) {
    Kind* k = &kind(file);
    for (System& s : k->systems) {
        glint::ParticleSystem* p = s.system.get();
        // A system is free when it has stopped emitting, its last particle is gone and no action
        // runs on it. The action test matters for flights: the old sequence would otherwise reach
        // its final call and cut off the new effect.
        if (p->isActive() || p->particleCount() != 0 || p->runningActionCount() != 0) continue;
        if (p->parent() == layer) layer->reorderChild(p, z);
        else layer->addChild(p, z);  // a description that could not be read leaves at once
        return s;
    }
    if (k->systems.size() >= kMaxSystems) {
        // Every system is busy: the one that started longest ago gives way.
        System& s = k->systems[k->next++ % k->systems.size()];
        // An unfinished flight must not go on moving the system or end the effect that is about to
        // start. Its leftover particles go when play resets the system.
        s.system->stopAllActions();
        if (s.system->parent() == layer) layer->reorderChild(s.system.get(), z);
        else layer->addChild(s.system.get(), z);
        return s;
    }
    glint::ParticleSystem* fresh = kx_particle_clone(file);
    k->systems.push_back(System{fresh, nullptr, nullptr});
    layer->addChild(fresh, z);
    return k->systems.back();
}

// Fills the pool ahead of time so that play need not load or build anything. Systems already there
// count: with three present and a count of five, two are made. Flights are prepared just for the
// ones added here.
void ParticlePool::reserve(const char* file, glint::Node* layer, int z, int count, bool flying) {
    Kind& k = kind(file);
    while (k.systems.size() < static_cast<size_t>(count) && k.systems.size() < kMaxSystems) {
        glint::ParticleSystem* fresh = kx_particle_clone(file);
        // Without the stop a new copy could emit on the layer before anyone asked for it, and
        // would count as busy.
        fresh->stopSystem();
        k.systems.push_back(System{fresh, nullptr, nullptr});
        if (flying) makeFlight(k.systems.back());
        layer->addChild(fresh, z);
    }
}

// Starts one effect at a point and, given flyTo, sends it there. Without flyTo the system runs out
// by itself and becomes free once its particles have died. The position is set before the flight
// runs, since the movement begins where the system stands.
void ParticlePool::play(const char* file, glint::Node* layer, glint::Point at, int z,
                        const glint::Point* flyTo) {
    if (!file || !layer) return;
    System& s = freeSystem(file, layer, z);
    glint::ParticleSystem* system = s.system.get();
    system->setPosition(at);
    system->resetSystem();
    if (!flyTo) return;
    // Systems made without a flight get one at their first flying use and keep it. The cast below
    // holds because makeFlight is what fills move, with an AimedMove.
    if (!s.flight) makeFlight(s);
    static_cast<AimedMove*>(s.move)->aim(*flyTo);
    system->runAction(s.flight.get());
}

// Adds the pictures one by one to the single state "run", each with the same frameTime. The array
// must hold at least count names; a count of zero adds nothing.
void addRunState(KXSprite* sprite, const char* const* frames, int count, float frameTime) {
    for (int i = 0; i < count; ++i)
        sprite->__addState(__FILE__, __LINE__, nullptr, "run", frames[i], frameTime, nullptr,
                           nullptr);
}

ScoreLabel* ScoreLabel::create(const char* font) {
    ScoreLabel* label = glint::autoreleased(new ScoreLabel());
    // Laid out once with text as wide as a score gets, so that showing scores later never grows
    // the label's buffers.
    label->initWithString("888888", font, -1.f, glint::TextHAlign::Left, glint::Point());
    label->setString("");
    label->setVisible(false);
    // The light halo of the same text behind it (the font's glow twin on the same page): the
    // label keeps its colour and reads on the dark board. It fades with the label.
    std::string glowFont(font);
    // The suffix goes in front of the last ".fnt", so "score.fnt" becomes "score-glow.fnt". A name
    // without that ending is used unchanged.
    if (const size_t dot = glowFont.rfind(".fnt"); dot != std::string::npos)
        glowFont.insert(dot, "-glow");
    label->glow_ = KXLabelBMFont::create("888888", glowFont.c_str());
    if (label->glow_) {
        label->glow_->setString("");
        // Child positions are measured from the label's lower left corner, so this keeps both
        // texts aligned whatever anchor show gives the label.
        label->glow_->setAnchorPoint(glint::Point(0.f, 0.f));
        label->glow_->setPosition(glint::Point(0.f, 0.f));
        label->addChild(label->glow_, -1);
        label->setCascadeOpacityEnabled(true);
    }
    AimedMove* flight = glint::autoreleased(new AimedMove(0.75f));
    label->flight_ = flight;
    // Flight and fade run together for the same 0.75 s, so the text is fully faded as it arrives.
    // Growing takes 0.5 s and is over before that.
    label->fly_ = glint::Spawn::create({flight, glint::FadeOut::create(0.75f)});
    label->grow_[0] = glint::ScaleTo::create(0.5f, 1.0f);
    label->grow_[1] = glint::ScaleTo::create(0.5f, 1.25f);
    return label;
}

// Restarts the label even in mid flight. The value of grow picks a course and is not the final
// scale: above 0 the text starts at 0.75 and grows to 1, or to 1.25 when grow is above 1; at 0 or
// below it stays at 1.
void ScoreLabel::show(const char* text, glint::Color3B colour, glint::Point at, glint::Point anchor,
                      float grow, glint::Point to) {
    stopAllActions();
    setString(text);
    if (glow_) glow_->setString(text);
    setColor(colour);
    // The previous flight faded the label to nothing, so without this a reused label would start
    // out unseen.
    setOpacity(255);
    setAnchorPoint(anchor);
    setPosition(at);
    setScale(grow > 0 ? 0.75f : 1.f);
    setVisible(true);
    static_cast<AimedMove*>(flight_)->aim(to);
    runAction(fly_.get());
    if (grow > 0) {
        runAction(grow_[grow > 1.f ? 1 : 0].get());
    }
}

// The flight leaves the label transparent but still marked visible, so hiding it is a separate
// step done here.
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
        // With the 1 left from an earlier run, the first update of a replay would throw the node
        // back by almost the whole offset.
        reached_ = 0.f;
    }
    void update(float t) override {
        // Adds just the part of the offset gained since the last update. For an offset of 10,
        // going from t 0.25 to 0.5 moves the node by 2.5. As no absolute position is set, two
        // shifts running at once add up.
        target_->setPosition(target_->position() + delta_ * (t - reached_));
        reached_ = t;
    }

  private:
    glint::Vec2 delta_;
    float reached_ = 0.f;
};

}  // namespace

PieceBurst* PieceBurst::create() { return glint::createNode<PieceBurst>(); }

// Builds the flash, the two halves and their actions, which play then reuses. Each half runs three
// chains side by side: a sideways jiggle of 0.2 s, a turn of three times 30 degrees in 0.75 s, and
// a fall in three steps of 0.2 s. Jiggle and fall overlap, which is why they are shifts and not
// moves to a point.
bool PieceBurst::init() {
    if (!Node::init()) return false;
    flash_ = KXSprite::kxcreate(__FILE__, __LINE__);
    flash_->__addState(__FILE__, __LINE__, nullptr, "AAA", "p7-01-01.png", 0.1f, nullptr, nullptr);
    flash_->__addState(__FILE__, __LINE__, nullptr, "AAA", "p7-01-01a.png", 0.1f, nullptr, nullptr);
    flash_->setPosition(glint::Point());
    flash_->setVisible(false);
    addChild(flash_);
    flashRun_ = glint::Sequence::create(
        {glint::Show::create(), glint::DelayTime::create(0.5f), glint::Hide::create()});
    for (int side = 0; side < 2; ++side) {
        glint::Sprite* half = glint::Sprite::create();
        half->setVisible(false);
        addChild(half);
        halves_[side] = half;
        ShiftBy* shift[5] = {new ShiftBy(0.1f), new ShiftBy(0.1f), new ShiftBy(0.2f),
                             new ShiftBy(0.2f), new ShiftBy(0.2f)};
        // The same five objects go into the sequences below, so startHalves can give them new
        // distances through shifts_.
        for (int i = 0; i < 5; ++i) shifts_[side][i] = glint::autoreleased(shift[i]);
        const float turn = side == 0 ? -30.f : 30.f;
        glint::FiniteTimeAction* motion =
            glint::Spawn::create({glint::Sequence::create({shift[0], shift[1]}),
                                  glint::Sequence::create({glint::RotateBy::create(0.25f, turn),
                                                           glint::RotateBy::create(0.25f, turn),
                                                           glint::RotateBy::create(0.25f, turn)}),
                                  glint::Sequence::create({shift[2], shift[3], shift[4]})});
        // Both halves start together and take equally long, so one of them is enough to report the
        // end. The right half does it, about 1.25 s after play: 0.5 s of flash and 0.75 s of
        // motion.
        glint::FiniteTimeAction* end =
            side == 0 ? static_cast<glint::FiniteTimeAction*>(glint::Hide::create())
                      : glint::Sequence::create({glint::Hide::create(),
                                                 glint::Call::create([this] { busy_ = false; })});
        halfRun_[side] = glint::Sequence::create({glint::Show::create(), motion, end});
    }
    // The halves start moving, with distances drawn then, as the flash goes.
    start_ = glint::Sequence::create(
        {glint::DelayTime::create(0.5f), glint::Call::create([this] { startHalves(); })});
    return true;
}

glint::SpriteFrame* PieceBurst::halfFrame(const mSaga* piece, int side) {
    // Type and flag are used as array indices below, so anything outside the coloured pieces and
    // the range kPlain to kSuper must leave here.
    if (!PieceKind::isColour(piece->type) || piece->flag < Special::kPlain ||
        piece->flag > Special::kSuper)
        return nullptr;
    glint::RefPtr<glint::SpriteFrame>& f = halfFrames_[piece->type][piece->flag][side];
    // Each picture is looked up once and then kept. Side 0 takes the name ending in "-01.png",
    // side 1 the one ending in "-02.png". A lookup that finds nothing is tried again next time.
    if (!f) {
        char name[48];
        std::snprintf(name, sizeof name, "%s-%02d.png", piece->pictureName(), side + 1);
        f = gameFrame(name);
    }
    return f.get();
}

// Starts the burst where the piece stands, cancelling one still under way. The piece is read
// during this call and not stored, so the burst doesn't need it afterwards.
void PieceBurst::play(const mSaga* piece) {
    busy_ = true;
    setPosition(piece->position());
    stopAllActions();
    flash_->stopAllActions();
    flash_->setStateName("AAA");
    flash_->runAction(flashRun_.get());
    for (int side = 0; side < 2; ++side) {
        glint::Sprite* half = halves_[side];
        half->stopAllActions();
        if (glint::SpriteFrame* frame = halfFrame(piece, side)) half->setFrame(frame);
        // The shifts and turns are relative, so without this reset a replay would begin far below
        // the board and turned by 90 degrees, where the last one ended.
        half->setPosition(glint::Point());
        half->setRotation(0.f);
        half->setVisible(false);
    }
    runAction(start_.get());
}

void PieceBurst::startHalves() {
    // The left half's distances are drawn first, then the right half's, each as the library's
    // halves draw them: a jiggle out and back, then a fall that leaves the screen downwards.
    for (int side = 0; side < 2; ++side) {
        glint::Sprite* half = halves_[side];
        const float s = side == 0 ? -1.f : 1.f;
        // Giving each draw its own variable fixes the order in which the random numbers are used;
        // as arguments of one call their order would be open.
        const int a = kx_rand_int(5, 20), a2 = kx_rand_int(5, 20);
        const int b = kx_rand_int(60, 150), b2 = kx_rand_int(60, 150), c = kx_rand_int(5, 20),
                  c2 = kx_rand_int(5, 20);
        // The sign s mirrors the sideways part for the two halves. Downwards the three falling
        // steps add up: with b2 at 100 a half drops 100 + 260 + 580 = 940.
        const glint::Vec2 deltas[5] = {glint::Vec2(s * a, 0), glint::Vec2(-s * a2, 0),
                                       glint::Vec2(s * b, -b2), glint::Vec2(s * c, -260),
                                       glint::Vec2(s * c2, -580)};
        for (int i = 0; i < 5; ++i) static_cast<ShiftBy*>(shifts_[side][i])->aim(deltas[i]);
        half->runAction(halfRun_[side].get());
    }
}

// ---------------------------------------------------------------------------------------------
// The selection lights

namespace {

constexpr float kTintTime = 0.13f;

// Blends one colour channel and rounds: from 100 to 200 at t 0.25 gives 125. Working in float lets
// a channel fall as well as rise, and t of 1 or more gives exactly b.
uint8_t mix8(uint8_t a, uint8_t b, float t) {
    if (t >= 1.f) return b;
    return static_cast<uint8_t>(std::lround(float(a) + (float(b) - float(a)) * t));
}

// Tints to colours[0], then colours[1] ... colours[7], 0.13 s each, and again from colours[0]:
// a for-ever sequence of eight tints whose colours can be aimed anew.
class ColourCycle : public glint::Action {
  public:
    explicit ColourCycle(const glint::Color3B* colours) { aim(colours); }
    // The eight colours are copied, so the caller's array may go away afterwards. Aiming a running
    // cycle changes its targets from the next step on, without restarting it.
    void aim(const glint::Color3B* colours) {
        for (int i = 0; i < 8; ++i) colours_[i] = colours[i];
    }
    ColourCycle* clone() const override { return glint::autoreleased(new ColourCycle(colours_)); }
    void startWithTarget(glint::Node* target) override {
        Action::startWithTarget(target);
        // The first tint leads from whatever colour the node has now, so the cycle begins without
        // a jump.
        from_ = target->color();
        segment_ = 0;
        elapsed_ = 0.0;
    }
    void step(float dt) override {
        elapsed_ += dt;
        // One long frame can finish several tints: a dt of 0.3 completes two, and the remaining
        // 0.04 s puts the third at about 0.31 of its way.
        while (glint::timeReached(elapsed_, kTintTime)) {
            elapsed_ = std::max(0.0, elapsed_ - kTintTime);
            from_ = colours_[segment_];
            target_->setColor(from_);
            segment_ = (segment_ + 1) % 8;
        }
        const float t = static_cast<float>(elapsed_ / kTintTime);
        const glint::Color3B& to = colours_[segment_];
        target_->setColor({mix8(from_.r, to.r, t), mix8(from_.g, to.g, t), mix8(from_.b, to.b, t)});
    }
    bool isDone() const override { return false; }

  private:
    glint::Color3B colours_[8];
    glint::Color3B from_;
    int segment_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace

glint::Action* colourCycle(const glint::Color3B* colours) {
    return glint::autoreleased(new ColourCycle(colours));
}

void aimColourCycle(glint::Action* cycle, const glint::Color3B* colours) {
    // An action of another kind, or null, fails the cast and is left as it is.
    if (auto* c = dynamic_cast<ColourCycle*>(cycle)) c->aim(colours);
}

namespace {

// A jump to a point aimed anew for every run.
class AimedPlace : public glint::InstantAction {
  public:
    void aim(glint::Point at) { at_ = at; }
    AimedPlace* clone() const override {
        AimedPlace* c = glint::autoreleased(new AimedPlace());
        c->aim(at_);
        return c;
    }

  protected:
    void execute() override { target_->setPosition(at_); }

  private:
    glint::Point at_;
};

}  // namespace

BoosterLight* BoosterLight::create(glint::SpriteFrame* frame) {
    BoosterLight* light = glint::createNode<BoosterLight>();
    if (frame) light->setFrame(frame);
    light->setVisible(false);
    auto* toNext = glint::autoreleased(new AimedMove(0.1f));
    auto* toAfterNext = glint::autoreleased(new AimedMove(0.1f));
    auto* home = glint::autoreleased(new AimedPlace());
    light->legs_[0] = toNext;
    light->legs_[1] = toAfterNext;
    light->homecoming_ = home;
    // One round takes 0.2 s: two moves of 0.1 s, then a return to the start with the light faded
    // out, so that no backward movement shows.
    light->run_ = glint::RepeatForever::create(glint::Sequence::create(
        {toNext, toAfterNext, glint::FadeOut::create(0.f), home, glint::FadeIn::create(0.f)}));
    // The cycle can't be built without eight colours; start replaces these before it runs.
    const glint::Color3B unaimed[8] = {};
    light->cycle_ = colourCycle(unaimed);
    return light;
}

// Sets the path from at over next to afterNext and back to at. It has to come before start, which
// places the light at the stored point.
void BoosterLight::aim(glint::Point at, glint::Point next, glint::Point afterNext) {
    at_ = at;
    static_cast<AimedMove*>(legs_[0])->aim(next);
    static_cast<AimedMove*>(legs_[1])->aim(afterNext);
    static_cast<AimedPlace*>(homecoming_)->aim(at);
}

// Path and colours run as two separate actions because their lengths differ: a round of the path
// takes 0.2 s, one of the colours 8 times 0.13 = 1.04 s.
void BoosterLight::start(const glint::Color3B* colours) {
    stopAllActions();
    aimColourCycle(cycle_.get(), colours);
    setPosition(at_);
    // The last run may have been stopped while the light was faded out for its return.
    setOpacity(255);
    setVisible(true);
    runAction(run_.get());
    runAction(cycle_.get());
}

// Ends both endless actions, which don't finish by themselves. The light keeps them in its
// members, so start can run them again.
void BoosterLight::rest() {
    stopAllActions();
    setVisible(false);
}
