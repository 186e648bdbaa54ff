/*
 * Runs a particle simulation inside the scene tree and turns its live particles into quads. While
 * the node is on stage, update() passes the simulation a time step and an emission origin whose
 * coordinate space depends on the position type. draw() and particleBounds() later map that stored
 * origin to the world with the transform for the same type, so these places must change together.
 * Settings live in the simulation's definition, and the quad buffer sized from them is refilled on
 * each draw.
 */
#include "glint/particle_system.h"

#include "glint/log.h"

#include <algorithm>
#include <cmath>

namespace glint {
namespace {

constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x0302;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Distinct, reproducible seeds for systems in the order they are made.
uint64_t nextSeed() {
    static uint64_t counter = 0;
    // The step is odd, so the counter passes through all 2^64 values before repeating, and the
    // mixing below is reversible, so different counters never give the same seed. The counter has
    // no lock: create systems on one thread.
    uint64_t z = (counter += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

ParticleSystem* ParticleSystem::createWithDef(const ParticleDef& def, Texture* texture) {
    auto* system = new ParticleSystem();
    system->initWithDef(def, texture);
    return autoreleased(system);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    ParticleDef def;
    def.maxParticles = count;
    return createWithDef(def, nullptr);
}

ParticleSystem* ParticleSystem::clone() const {
    // The copy goes through createWithDef, so it gets a seed and simulation of its own while using
    // the same texture. The position is not part of the definition and is set separately.
    ParticleSystem* copy = createWithDef(settings(), texture_.get());
    copy->setPosition(position());
    return copy;
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint(Point(0.5f, 0.5f));
    sim_.random().reseed(nextSeed());
}

bool ParticleSystem::initWithDef(const ParticleDef& def, Texture* texture) {
    setSettings(def);
    texture_ = texture;
    return true;
}

void ParticleSystem::setSettings(const ParticleDef& def) {
    if (def.maxParticles < 1 || def.maxParticles > kMaxParticles)
        logWarning("ParticleSystem: %d particles is outside 1..%d; clamped", def.maxParticles,
                   kMaxParticles);
    sim_.setDef(def);
    // Capacity is asked for after setDef because the definition decides it. Reserving here spares
    // draw() from growing the buffer while it fills it.
    quads_.reserve(sim_.capacity());
}

BlendFunc ParticleSystem::blendFunc() const {
    const ParticleDef& d = sim_.def();
    return {static_cast<uint32_t>(d.blendSource), static_cast<uint32_t>(d.blendDestination)};
}

void ParticleSystem::setBlendFunc(BlendFunc blend) {
    ParticleDef d = sim_.def();
    d.blendSource = static_cast<int>(blend.src);
    d.blendDestination = static_cast<int>(blend.dst);
    sim_.setDef(d);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// For a node whose zero point lies at (10,5) in an unturned, unscaled parent at world (100,0),
// Free gives (110,5), Relative (10,5) and Grouped (0,0). Free particles therefore stay behind when
// the node moves, Relative ones follow the parent, and Grouped ones follow the node.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (positionType_) {
        case ParticlePositionType::Free: return nodeToWorldTransform().apply(Vec2());
        case ParticlePositionType::Relative: return nodeToParentTransform().apply(Vec2());
        case ParticlePositionType::Grouped: return Vec2();
    }
    return Vec2();
}

void ParticleSystem::update(float dt) {
    // Most systems of an effect pool sit finished until they are reset: nothing to move or
    // emit, so not even the emission origin (a walk up the tree) is worked out.
    if (!sim_.isFinished()) sim_.update(dt, emissionOrigin());
    // Removal may drop the last reference to this node, so it has to stay the final statement.
    if (autoRemove_ && sim_.isFinished() && parent()) removeFromParent(true);
}

Rect ParticleSystem::particleBounds(const AffineTransform& world) const {
    const size_t n = sim_.particleCount();
    if (n == 0) return Rect();
    AffineTransform originToWorld;  // as draw() places them
    // world is the parent's world transform combined with nodeToParentTransform(), so multiplying
    // by the inverse leaves the parent's part, which is the space Relative origins were recorded
    // in.
    if (positionType_ == ParticlePositionType::Relative)
        originToWorld = world.concat(nodeToParentTransform().inverse());
    else if (positionType_ == ParticlePositionType::Grouped) originToWorld = world;
    // However a particle turns, its corners stay within half its diagonal, scaled at most by
    // the longer of the transform's axes.
    const float stretch = std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d));
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Particle* particles = sim_.particles();
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        const Vec2 c = originToWorld.apply(p.origin) + world.applyVector(p.pos);
        // 0.71 is just above half the square root of two, the half diagonal of a unit square. Size
        // 10 with stretch 2 reaches 14.2 to each side.
        const float reach = 0.71f * p.size() * stretch;
        x0 = std::min(x0, c.x - reach), x1 = std::max(x1, c.x + reach);
        y0 = std::min(y0, c.y - reach), y1 = std::max(y1, c.y + reach);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ParticleSystem::draw(RenderContext& ctx, const DrawState& self) {
    const size_t n = sim_.particleCount();
    if (n == 0) return;
    const AffineTransform& world = self.world;
    // Where a particle's emission origin is in the world, by position type.
    AffineTransform originToWorld;  // Free: origins are world points already
    if (positionType_ == ParticlePositionType::Relative)
        originToWorld = world.concat(nodeToParentTransform().inverse());
    else if (positionType_ == ParticlePositionType::Grouped) originToWorld = world;

    const bool followsDirection =
        sim_.def().mode == EmitterMode::Gravity && sim_.def().gravityMode.rotationIsDir;
    const float tintR = self.color.r / 255.f, tintG = self.color.g / 255.f,
                tintB = self.color.b / 255.f;
    const float tintA = self.opacity / 255.f;

    quads_.clear();
    const Particle* particles = sim_.particles();
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        float half = p.size() * 0.5f;
        // Particles shrunk to nothing are skipped, so the buffer can end up empty even though n
        // was not zero.
        if (half <= 0.f) continue;
        // The origin is a point and takes the translation; pos is an offset from it and takes just
        // the node's scale and turn.
        Vec2 center = originToWorld.apply(p.origin) + world.applyVector(p.pos);
        // Corners turned clockwise by the rotation, then through the node's scale and turn.
        float a = -p.rotation(followsDirection) * kDegToRad;
        // c and s already carry the half size, so right and up are half edges. Size 10 turned by
        // 90 gives right (0,-5) and up (5,0) before the world transform.
        float c = std::cos(a) * half, s = std::sin(a) * half;
        Vec2 right = world.applyVector(Vec2(c, s));
        Vec2 up = world.applyVector(Vec2(-s, c));
        Color4F col = p.color();
        Color4B vc{toByte(col.r * tintR), toByte(col.g * tintG), toByte(col.b * tintB),
                   toByte(col.a * tintA)};
        Quad q;
        q.bl = {center - right - up, vc, 0.f, 1.f};
        q.br = {center + right - up, vc, 1.f, 1.f};
        q.tl = {center - right + up, vc, 0.f, 0.f};
        q.tr = {center + right + up, vc, 1.f, 0.f};
        quads_.push_back(q);
    }
    if (quads_.empty()) return;
    BlendFunc blend = blendFunc();
    // Premultiplied colours already contain their alpha, and SrcAlpha would apply it a second time
    // and darken soft edges. The change is made to a local copy, so the definition keeps its
    // factors.
    if (texture_ && texture_->hasPremultipliedAlpha() && blend.src == kGlSrcAlpha)
        blend.src = kGlOne;
    ctx.drawQuads(texture_.get(), blend, quads_.data(), quads_.size());
}

}  // namespace glint
