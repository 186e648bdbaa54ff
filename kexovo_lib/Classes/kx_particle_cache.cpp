/*
 * Keeps one loaded particle system per description name and makes new systems by copying its
 * settings field by field. Cloning by name goes through kx_particle_add(), a lookup and then the
 * clone of the system found; a missing entry or a failed creation falls back to emptySystem(). The
 * cache fills on demand and is emptied by an exit hook.
 */
#include "kx_particle_cache.h"

#include <map>
#include <string>

#include "glint/particle_system.h"
#include "kx_log.h"
#include "kx_runtime.h"

namespace {

using Systems = std::map<std::string, glint::RefPtr<glint::ParticleSystem>, std::less<>>;

Systems& cache() {
    static Systems systems;
    return systems;
}

bool g_hookRegistered = false;

void releaseAll(void*) {
    cache().clear();
    // Lowered together with the emptying, so that a load after this registers the hook again and
    // the refilled cache is released too.
    g_hookRegistered = false;
}

// What a clone of a description that cannot be loaded is: nothing to see, gone once started.
glint::ParticleSystem* emptySystem() {
    glint::ParticleSystem* system = glint::ParticleSystem::createWithTotalParticles(1);
    if (system) system->setAutoRemoveOnFinish(true);
    return system;
}

}  // namespace

void kx_particle_add(const char* name) {
    // The transparent comparator std::less<> lets the map be searched by string_view, without
    // building a std::string for each lookup.
    if (!name || cache().count(std::string_view(name))) return;
    glint::ParticleSystem* system = glint::ParticleSystem::create(name);
    if (!system) {
        __KXLOG(__FILE__, __LINE__)
        ("kx_particle_add: cannot load the particle description %s", name);
        return;
    }
    // Reached only after a successful load, so failed loads register nothing, and later loads find
    // the flag set and add no second hook.
    if (!g_hookRegistered) {
        kx_atexit(releaseAll, nullptr);
        g_hookRegistered = true;
    }
    cache().emplace(name, system);
}

glint::ParticleSystem* kx_particle_clone(const char* name) {
    // The result of the load is not reported; the lookup below finds out. A null name is ignored
    // here and ends up as an empty system.
    kx_particle_add(name);
    auto it = name ? cache().find(std::string_view(name)) : cache().end();
    return it == cache().end() ? emptySystem() : kx_particle_clone(it->second.get());
}

glint::ParticleSystem* kx_particle_clone(glint::ParticleSystem* system) {
    if (!system) return emptySystem();
    const glint::ParticleDef& from = system->settings();
    // The particle count is given at creation and is not among the fields assigned below.
    glint::ParticleSystem* copy =
        glint::ParticleSystem::createWithTotalParticles(from.maxParticles);
    if (!copy) return emptySystem();
    // Starts from the new system's own settings, so a field not listed here keeps the value it was
    // created with. A field added to ParticleDef must be added to this list to be cloned.
    glint::ParticleDef def = copy->settings();
    def.gravityMode = from.gravityMode;
    def.radiusMode = from.radiusMode;
    def.angle = from.angle;
    def.angleVariance = from.angleVariance;
    def.duration = from.duration;
    def.blendSource = from.blendSource;
    def.blendDestination = from.blendDestination;
    def.startColor = from.startColor;
    def.startColorVariance = from.startColorVariance;
    def.endColor = from.endColor;
    def.endColorVariance = from.endColorVariance;
    def.startSize = from.startSize;
    def.startSizeVariance = from.startSizeVariance;
    def.endSize = from.endSize;
    def.endSizeVariance = from.endSizeVariance;
    def.sourcePositionVariance = from.sourcePositionVariance;
    def.startSpin = from.startSpin;
    def.startSpinVariance = from.startSpinVariance;
    def.endSpin = from.endSpin;
    def.endSpinVariance = from.endSpinVariance;
    def.mode = from.mode;
    def.life = from.life;
    def.lifeVariance = from.lifeVariance;
    def.emissionRate = from.emissionRate;
    copy->setSettings(def);
    copy->setTexture(system->texture());
    copy->setPosition(system->position());
    return copy;
}
