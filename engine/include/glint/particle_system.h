// Glint particle system: a node that runs a particle simulation on the scheduler and draws its
// particles as one batch of textured quads.
//
// Depends on: node.h, particle_simulation.h, particle_def.h, texture.h; texture_cache.h and
// particle_texture.h for descriptions read from files.
//
// Index: creation · settings · emitter control · drawing.
//
// Design decisions:
// - Settings are one ParticleDef (every key of a description, both emitter modes). A clone
//   copies all of it with the texture and the node's position, so a system cached per file can
//   be copied cheaply any number of times; clones get their own random seed.
// - A description file's texture is its textureFileName (relative to the description, through
//   the texture cache); when that file is missing or unreadable, its embedded textureImageData,
//   decoded once and kept in the texture cache under the description's path. A description
//   whose texture cannot be had still makes a system: its particles are drawn as plain squares
//   of their colour, and the failure is logged.
// - Position types decide what particles follow once emitted: Free particles stay where they
//   were emitted in the world (a trail behind a moving emitter), Relative ones follow the
//   emitter's parent, Grouped ones move with the emitter itself.
// - The simulation runs in the node's per-frame update while the node is in the running scene.
//   A finished system (emitter stopped, last particle dead) does nothing there until it is
//   reset, so idle members of effect pools cost a call each. With auto-remove on, a finished
//   system removes itself from its parent (with clean-up).
// - The blend function is the description's. With a premultiplied texture, a source factor of
//   GL_SRC_ALPHA is drawn as GL_ONE, because the renderer premultiplies the vertex colours: the
//   look the description was made for, without double-counting alpha.
// - The pool and the quad buffer are sized by maxParticles once; updates and draws allocate
//   nothing.
#pragma once

#include "glint/node.h"
#include "glint/particle_def.h"
#include "glint/particle_simulation.h"
#include "glint/texture.h"

#include <string>
#include <vector>

namespace glint {

// What emitted particles move with.
enum class ParticlePositionType { Free, Relative, Grouped };

class ParticleSystem : public Node {
  public:
    // ------------------------------------------------------------------ creation

    // A system from a description file (through the search paths); null (logged) when the file
    // cannot be read or is not a valid description.
    static ParticleSystem* create(const std::string& file);
    // A system with these settings and this texture (null: plain squares).
    static ParticleSystem* createWithDef(const ParticleDef& def, Texture* texture = nullptr);
    // A system of `count` particles with every other setting at its default, to be set up by
    // hand (the framework's field-by-field copy starts from one).
    static ParticleSystem* createWithTotalParticles(int count);
    // A new system with the same settings, texture and position; its own particles, emitter
    // state and seed (autoreleased).
    ParticleSystem* clone() const;

    ParticleSystem();
    bool initWithDef(const ParticleDef& def, Texture* texture);

    // ------------------------------------------------------------------ settings

    // Every setting (the description's keys).
    const ParticleDef& settings() const { return sim_.def(); }
    // Replaces the settings; the pool is emptied only when maxParticles changes.
    void setSettings(const ParticleDef& def);
    // Size of the pool.
    int totalParticles() const { return sim_.def().maxParticles; }
    // The texture particles show, or null.
    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    // The blend function of the settings.
    BlendFunc blendFunc() const;
    void setBlendFunc(BlendFunc blend);
    // What emitted particles move with (Free by default).
    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    ParticlePositionType positionType() const { return positionType_; }
    // Whether the system removes itself once finished (off by default).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Restarts the random sequence (systems get distinct seeds from a process-wide sequence).
    void setRandomSeed(uint64_t seed) { sim_.random().reseed(seed); }

    // ------------------------------------------------------------------ emitter control

    // Stops emitting; live particles run out.
    void stopSystem() { sim_.stop(); }
    // Kills every particle and starts emitting from the beginning.
    void resetSystem() { sim_.reset(); }
    // Whether the emitter still emits.
    bool isActive() const { return sim_.isActive(); }
    size_t particleCount() const { return sim_.particleCount(); }
    // The simulation (particles, elapsed time).
    const ParticleSimulation& simulation() const { return sim_; }
    // The box the live particles cover in the world, drawn with the node's world transform
    // `world`; an empty rectangle with none alive.
    Rect particleBounds(const AffineTransform& world) const;

    // ------------------------------------------------------------------ node

    void onEnter() override;
    void onExit() override;
    // Advances the simulation by dt; removes the system when finished and auto-remove is on.
    void update(float dt) override;
    void draw(RenderContext& ctx, const DrawState& self) override;

  private:
    // Where particles emitted now start, in the space the position type keeps them in.
    Vec2 emissionOrigin() const;

    ParticleSimulation sim_;
    RefPtr<Texture> texture_;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool autoRemove_ = false;
    std::vector<Quad> quads_;
};

}  // namespace glint
