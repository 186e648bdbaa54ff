/*
 * Builds short timed effects out of engine actions and leaves them running on nodes, keeping no
 * state of its own. The pops and the drift run on the node they are given. A burst is built in two
 * stages: xiaochu or xiaochuGame adds the sprites, each tagged with a role, and starts one
 * sequence on the layer. When a step of that sequence comes due, call1 reads the sprite's role and
 * starts its motion, which ends by taking the sprite off the layer through call2.
 */
#include "JXaction_class.h"

#include "KXSprite.h"
#include "kexovo.h"
#include "kx_particle_cache.h"
#include "record/PageData.h"

#include "glint/actions.h"
#include "glint/audio.h"
#include "glint/particle_system.h"

#include <cstdio>

namespace {

// A call of one of the helpers below, run by `layer` as a step of its own sequence.
glint::FiniteTimeAction* onLayer(glint::Node* layer, KXSprite* sprite) {
    // The step holds its own reference, so call1 can still read the sprite's role if the layer has
    // let go of it before the step comes due.
    glint::RefPtr<KXSprite> keep = sprite;
    return glint::Call::create([layer, keep] { JXaction_class::call1(layer, keep.get()); });
}

// Removal of `node` from `layer` as an action step.
glint::FiniteTimeAction* removal(glint::Node* layer, glint::Node* node) {
    return glint::Call::create([layer, node] { JXaction_class::call2(layer, node); });
}

// A burst sprite of one role, hidden, at point on layer.
KXSprite* burstPart(glint::Node* layer, int z, const glint::Point& point, const char* frame,
                    const char* role) {
    KXSprite* part = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, frame);
    part->setTagText(role);
    part->setPosition(point);
    // Only call1 shows roles "1" to "3", so a part whose step never runs stays on the layer
    // unseen.
    part->setVisible(false);
    layer->addChild(part, z);
    return part;
}

// The two-frame flash of a breaking piece.
KXSprite* flash(glint::Node* layer, int z, const glint::Point& point, const char* first,
                const char* second) {
    KXSprite* f = KXSprite::kxcreate(__FILE__, __LINE__);
    f->__addState(__FILE__, __LINE__, nullptr, "AAA", first, 0.1f, nullptr, nullptr);
    f->__addState(__FILE__, __LINE__, nullptr, "AAA", second, 0.1f, nullptr, nullptr);
    f->setTagText("1");
    f->setPosition(point);
    f->setVisible(false);
    layer->addChild(f, z);
    return f;
}

// The pop from nothing to 1 via overshoots a and b.
glint::FiniteTimeAction* pop(float s, float a, float b) {
    // Takes 0.3 s in all. With s = 0.5, a = 1.1 and b = 0.9 the scale goes to 0.55, 0.45 and then
    // 0.5.
    return glint::Sequence::create({glint::ScaleTo::create(0.1f, a * s),
                                    glint::ScaleTo::create(0.1f, b * s),
                                    glint::ScaleTo::create(0.1f, s)});
}

}  // namespace

void JXaction_class::lizi(glint::Node* layer, const glint::Point& point, int z) {
    glint::ParticleSystem* sparkle = kx_particle_clone("lizi/menu.plist");
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setPosition(point);
    layer->addChild(sparkle, z);
}

void JXaction_class::action1(glint::Node* node, float delay, bool withPulse) {
    // The resting scale has to be read before it is zeroed. A call during a running pop would take
    // the scale of that moment as the final one.
    const float s = node->scale();
    node->setScale(0.f);
    glint::FiniteTimeAction* entrance =
        glint::Sequence::create({glint::DelayTime::create(delay), pop(s, 1.1f, 0.9f)});
    // Chained after the pop so that the two never scale the node together: with a delay of 0.5 the
    // pulse starts at 0.8 s.
    if (withPulse)
        entrance = glint::Sequence::create({entrance, glint::Call::create([node] { call(node); })});
    node->runAction(entrance);
}

void JXaction_class::title(glint::Node* node) {
    const float s = node->scale();
    node->setScale(0.f);
    node->runAction(pop(s, 1.2f, 0.92f));
}

void JXaction_class::yun(glint::Node* node) {
    const float d = kx_rand_float(1, 2);
    const float x = kx_rand_float(50, 100);
    // Both legs share d and x, so each round ends where it began and the cloud never wanders off:
    // d = 1.5 and x = 80 give 80 right and 80 back every 3 s.
    node->runAction(glint::RepeatForever::create(
        glint::Sequence::create({glint::MoveBy::create(d, glint::Vec2(x, 0)),
                                 glint::MoveBy::create(d, glint::Vec2(-x, 0))})));
}

void JXaction_class::call(glint::Node* node) { kx_repeat_scale_button(node, 0, 1.8f, 1.2f, true); }

void JXaction_class::call2(glint::Node* layer, glint::Node* object) {
    // The parent check makes a late removal harmless when the object has already left this layer.
    if (layer && object && object->parent() == layer) layer->removeChild(object, true);
}

void JXaction_class::call3() {
    // The setting is read when the sound is due, so a change made while the burst waits still
    // counts.
    if (PageData::shareData()->sound) glint::AudioEngine::shared().playEffect("music/fs_09.wav");
}

void JXaction_class::call1(glint::Node* layer, KXSprite* sprite) {
    const std::string& role = sprite->getTagText();
    // The intact piece is already visible; both roles go after 0.5 s, just as xiaochu starts the
    // halves.
    if (role == "0" || role == "1") {
        if (role == "1") sprite->setVisible(true);
        sprite->runAction(
            glint::Sequence::create({glint::DelayTime::create(0.5f), removal(layer, sprite)}));
        return;
    }
    // Any other role is left as it is, neither shown nor removed.
    if (role != "2" && role != "3") return;
    // The left half tumbles to the left, the right half is its mirror image.
    const float side = role == "2" ? -1.f : 1.f;
    sprite->setVisible(true);
    const int a = kx_rand_int(5, 20), a2 = kx_rand_int(5, 20);
    sprite->runAction(
        glint::Sequence::create({glint::MoveBy::create(0.1f, glint::Vec2(side * a, 0)),
                                 glint::MoveBy::create(0.1f, glint::Vec2(-side * a2, 0))}));
    // Removal hangs on the longest of the three parallel sequences: the turn lasts 0.75 s, the
    // shake 0.2 s and the fall 0.6 s, so the fall is over before the sprite goes.
    sprite->runAction(glint::Sequence::create(
        {glint::RotateBy::create(0.25f, side * 30.f), glint::RotateBy::create(0.25f, side * 30.f),
         glint::RotateBy::create(0.25f, side * 30.f), removal(layer, sprite)}));
    // Equal times with growing drops make the half speed up: b2 = 100 gives 100, 260 and 580, or
    // 940 down in 0.6 s.
    const int b = kx_rand_int(60, 150), b2 = kx_rand_int(60, 150), c = kx_rand_int(5, 20),
              c2 = kx_rand_int(5, 20);
    sprite->runAction(
        glint::Sequence::create({glint::MoveBy::create(0.2f, glint::Vec2(side * b, -b2)),
                                 glint::MoveBy::create(0.2f, glint::Vec2(side * c, -260)),
                                 glint::MoveBy::create(0.2f, glint::Vec2(side * c2, -580))}));
}

void JXaction_class::xiaochu(glint::Node* layer, int z, const glint::Point& point, int) {
    KXSprite* whole = burstPart(layer, z, point, "p1-02-01.png1", "0");
    whole->setVisible(true);
    const float s = whole->scale();
    whole->setScale(0.f);
    whole->runAction(pop(s, 1.1f, 0.9f));
    KXSprite* f = flash(layer, z, point, "p1-02-02.png1", "p1-02-02a.png1");
    KXSprite* left = burstPart(layer, z, point, "p1-02-03.png1", "2");
    KXSprite* right = burstPart(layer, z, point, "p1-02-04.png1", "3");
    layer->runAction(glint::Sequence::create(
        {glint::DelayTime::create(1.f), glint::Call::create([] { call3(); })}));
    // Timeline: flash at 1 s along with the sound, halves at 1.5 s, the last sprite gone at 2.25
    // s.
    layer->runAction(glint::Sequence::create({glint::DelayTime::create(1.f), onLayer(layer, whole),
                                              onLayer(layer, f), glint::DelayTime::create(0.5f),
                                              onLayer(layer, left), onLayer(layer, right)}));
}

void JXaction_class::xiaochuGame(glint::Node* layer, int z, const char* baseName,
                                 const glint::Point& point) {
    if (!layer || !baseName || !*baseName) return;
    // Room for 40 characters of baseName plus the 7 of the suffix and the terminator; snprintf
    // cuts a longer name.
    char name[48];
    KXSprite* f = flash(layer, z, point, "p7-01-01.png", "p7-01-01a.png");
    std::snprintf(name, sizeof name, "%s-01.png", baseName);
    KXSprite* left = burstPart(layer, z, point, name, "2");
    std::snprintf(name, sizeof name, "%s-02.png", baseName);
    KXSprite* right = burstPart(layer, z, point, name, "3");
    // Unlike xiaochu, there is no intact piece, opening wait or sound here: the flash shows at
    // once, the halves at 0.5 s, and all is gone by 1.25 s.
    layer->runAction(glint::Sequence::create({onLayer(layer, f), glint::DelayTime::create(0.5f),
                                              onLayer(layer, left), onLayer(layer, right)}));
}
