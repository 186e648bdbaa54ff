#include "demo_scene.h"

#include <bit>
#include <cmath>

#include "glint/actions.h"
#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/hash.h"
#include "glint/layer.h"
#include "glint/sprite.h"
#include "glint/texture.h"
#include "glint/transition.h"

namespace orvanta::demo {
namespace {

using namespace glint;

// A tiny reproducible generator; the demo must give the same frames on every run.
class Dice {
  public:
    // A state of 0 would stay 0 through the shifts and xors of next(), so seed 0 becomes 1. From
    // state 1 the steps give 8193, 8193 and 270369, which is the first number returned.
    explicit Dice(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Both ends are included and lo must not exceed hi: range(-60, 60) has 121 results, where a
    // remainder of 0 gives -60 and 120 gives 60.
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    // Steps of 1/10000 from 0 to 0.9999; 1 itself is not reached.
    float unit() { return float(next() % 10000) / 10000.f; }

  private:
    uint32_t state_;
};

// A disc of `size` pixels with a soft rim and a highlight, white so that sprite colours tint it;
// the same texture for every sprite of a kind, so the field draws in one batch.
Texture* discTexture(int size) {
    static RefPtr<Texture> cache[2];
    // The slot is chosen by small or large, not by the exact size, and the first size asked for
    // fixes its texture. The field uses 8 and 40, one per slot; a third size would get a texture
    // already made for another. The static references keep both textures alive between scenes.
    RefPtr<Texture>& slot = cache[size <= 8 ? 0 : 1];
    if (slot) return slot.get();
    Image img(size, size);
    float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            // Distances are taken from pixel centres. For size 8 the radius is 4: pixel (0, 0)
            // lies 4.95 away and is fully clear, pixel (3, 3) lies 0.71 away and is opaque.
            float d = std::sqrt(dx * dx + dy * dy);
            float alpha = std::fmin(1.f, std::fmax(0.f, r - d));  // one pixel of soft edge
            float hx = dx + r * 0.35f, hy = dy + r * 0.35f;       // highlight towards the top-left
            float shine = std::fmax(0.f, 1.f - std::sqrt(hx * hx + hy * hy) / (r * 0.6f));
            float shade = 0.7f + 0.3f * (1.f - d / r) + 0.3f * shine;
            // The highlight can push the shade above 1 (about 1.05 at the centre), so it is capped
            // before it is narrowed to a byte.
            auto c = uint8_t(std::fmin(255.f, 255.f * shade));
            img.setPixel(x, y, Color4B{c, c, c, uint8_t(alpha * 255.f)});
        }
    }
    slot = Texture::createWithImage(img, "demo disc");
    return slot.get();
}

// The layer that owns the field: sprites that wander, pulse and fade, sparks that burst on a
// touch and remove themselves, a timer that keeps reshuffling, and the back key that opens an
// overlay scene with a slide.
class Field : public Layer {
  public:
    Field(const DemoDef& def, DemoStats* stats) : def_(def), stats_(stats), dice_(def.seed) {}

    bool init() override {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        // The negative order keeps the background under the wanderers and is also what reshuffle()
        // uses to leave it alone.
        addChild(ColorLayer::create(Color4B{20, 24, 40, 255}), -10);
        for (int i = 0; i < def_.nodes; ++i) addWanderer(i);
        schedule(
            ScheduleKey::named("reshuffle"), [this](float) { reshuffle(); }, 0.5f);
        return true;
    }

    bool touchBegan(Touch* touch, Event*) override {
        ++stats_->touches;
        burst(touch->location(), 12);
        return true;
    }
    void touchMoved(Touch* touch, Event*) override { burst(touch->location(), 2); }

    void keyBackClicked() override {
        ++stats_->backKeys;
        // An overlay slides in from the right and slides itself back out after a second.
        Scene* overlay = Scene::create();
        overlay->addChild(ColorLayer::create(Color4B{200, 60, 60, 160}));
        // The call-back copies the stats pointer instead of using this, so it does not need the
        // field when it fires.
        DemoStats* stats = stats_;
        overlay->runAction(Sequence::create({
            DelayTime::create(1.f),
            Call::create([stats] {
                ++stats->sceneChanges;
                Director::instance().popScene();
            }),
        }));
        // One back key adds two scene changes: this one for the push, and another when the
        // overlay's delay ends and it pops itself.
        ++stats_->sceneChanges;
        Director::instance().pushScene(
            SlideInTransition::create(0.4f, overlay, SlideInTransition::Edge::Right));
    }

  private:
    void addWanderer(int i) {
        Size win = Director::instance().winSize();
        Sprite* s = Sprite::createWithTexture(discTexture(40));
        s->setPosition(dice_.unit() * win.width, dice_.unit() * win.height);
        Color3B tint{uint8_t(dice_.range(80, 255)), uint8_t(dice_.range(80, 255)),
                     uint8_t(dice_.range(80, 255))};
        s->setColor(tint);
        // Wanderers take the orders 0 to 6, above the background and below the sparks at 20.
        // reshuffle() tells them apart by these ranges, so the numbers must change together.
        addChild(s, i % 7);
        float d = 0.4f + dice_.unit();
        Vec2 step(float(dice_.range(-60, 60)), float(dice_.range(-60, 60)));
        // One round lasts 3d, so 1.2 seconds for the shortest d of 0.4. The second move takes back
        // the first and the scale and tint return to their start, so a sprite does not drift off
        // over time; the quarter turn is not taken back and adds up.
        s->runAction(RepeatForever::create(Sequence::create({
            Spawn::create({MoveBy::create(d, step), RotateBy::create(d, 90.f)}),
            ScaleTo::create(d * 0.5f, 1.2f),
            Spawn::create({MoveBy::create(d, -step), ScaleTo::create(d, 1.f)}),
            TintTo::create(d * 0.25f, Color3B{255, 255, 255}),
            TintTo::create(d * 0.25f, tint),
        })));
        // The fade runs beside the other loop with a period of 4d against 3d, so the two keep
        // shifting against each other.
        s->runAction(RepeatForever::create(
            Sequence::create({FadeTo::create(d * 2.f, 120), FadeTo::create(d * 2.f, 255)})));
        stats_->actionsStarted += 2;
    }

    void burst(Point at, int count) {
        DemoStats* stats = stats_;
        for (int i = 0; i < count; ++i) {
            Sprite* spark = Sprite::createWithTexture(discTexture(8));
            spark->setPosition(at);
            addChild(spark, 20);
            float angle = dice_.unit() * 6.2831853f;
            float dist = 40.f + dice_.unit() * 120.f;
            // The path rises through a point 60 above the start: angle 0 and distance 100 give (0,
            // 0), (50, 60), (100, 0). The counters go up just before the spark removes itself, as
            // the last step of its sequence.
            spark->runAction(Sequence::create({
                Spawn::create({
                    CatmullRomBy::create(0.6f, {{0, 0},
                                                {std::cos(angle) * dist * 0.5f, 60.f},
                                                {std::cos(angle) * dist, std::sin(angle) * dist}}),
                    FadeOut::create(0.6f),
                }),
                CallWithNode::create([stats](Node*) {
                    ++stats->callbacks;
                    ++stats->nodesRemoved;
                }),
                RemoveSelf::create(),
            }));
            ++stats_->actionsStarted;
        }
    }

    void reshuffle() {
        ++stats_->callbacks;
        const auto& kids = children();
        if (kids.size() < 3) return;
        for (int k = 0; k < 4; ++k) {
            // The size check above also keeps this remainder from dividing by zero. The same child
            // may be drawn twice, and a skipped one still uses up its draw, so a call starts four
            // pulses at most.
            Node* n = kids[size_t(dice_.next() % kids.size())];
            if (n->zOrder() < 0 || n->zOrder() >= 20) continue;  // background and sparks
            n->runAction(
                Sequence::create({ScaleTo::create(0.1f, 1.4f), ScaleTo::create(0.1f, 1.f)}));
            ++stats_->actionsStarted;
        }
    }

    DemoDef def_;
    DemoStats* stats_;
    Dice dice_;
};

// A float's bytes in memory order (little-endian, as on every host we build for), written out
// one by one so that the hash reads only bytes that were set.
void hashFloat(glint::Fnv1a& h, float f) {
    const auto u = std::bit_cast<uint32_t>(f);
    const unsigned char b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    h.bytes(b, sizeof b);
}

void hashInto(glint::Fnv1a& h, const Node* n) {
    const Point p = n->position();
    for (float f : {p.x, p.y, n->scaleX(), n->scaleY(), n->rotation()}) hashFloat(h, f);
    const Color3B c = n->color();
    const unsigned char bytes[] = {n->opacity(), c.r, c.g, c.b};
    h.bytes(bytes, sizeof bytes);
    for (const Node* child : n->children()) hashInto(h, child);
}

}  // namespace

glint::Scene* createDemoScene(const DemoDef& def, DemoStats* stats) {
    Scene* scene = Scene::create();
    Field* field = glint::createNode<Field>(def, stats);
    // When the field cannot be made the caller still gets a scene, just an empty one.
    if (field) scene->addChild(field);
    return scene;
}

uint64_t sceneHash(const glint::Node* root) {
    glint::Fnv1a h;
    if (root) hashInto(h, root);
    return h.value();
}

size_t nodeCount(const glint::Node* root) {
    if (!root) return 0;
    size_t n = 1;
    for (const glint::Node* c : root->children()) n += nodeCount(c);
    return n;
}

}  // namespace orvanta::demo
