// Glint particle descriptions: a particle-description property list read into plain parameters
// from which particle systems are made (and cloned: a clone copies every field of this struct).
//
// Depends on: property lists, file utilities.
//
// Keys read (all numbers, every one optional except maxParticles):
//   maxParticles, duration (-1 = forever), emitterType (0 gravity, 1 radius), emissionRate
//   (default maxParticles / particleLifespan), angle, angleVariance, particleLifespan,
//   particleLifespanVariance, startParticleSize, startParticleSizeVariance, finishParticleSize,
//   finishParticleSizeVariance, rotationStart, rotationStartVariance, rotationEnd,
//   rotationEndVariance, sourcePositionx/y, sourcePositionVariancex/y,
//   start/finish Color and ColorVariance Red/Green/Blue/Alpha (0..1), blendFuncSource,
//   blendFuncDestination (GL blend factors), textureFileName, textureImageData (Base64);
//   gravity mode: gravityx, gravityy, speed, speedVariance, radialAcceleration,
//   radialAccelVariance, tangentialAcceleration, tangentialAccelVariance, rotationIsDir;
//   radius mode: maxRadius, maxRadiusVariance, minRadius, minRadiusVariance, rotatePerSecond,
//   rotatePerSecondVariance.
// Both mode blocks are always read, whatever the emitter type, because a clone carries both.
// Missing keys read as 0; values that are not finite numbers, a particle count outside
// 1..kMaxParticles and an unknown emitter type are errors.
#pragma once

#include "glint/geometry.h"
#include "glint/property_list.h"

#include <optional>
#include <string>

namespace glint {

inline constexpr int kMaxParticles = 100000;
// GL blend factors, as the description files store them.
inline constexpr int kBlendOne = 1;
inline constexpr int kBlendSrcAlpha = 0x0302;
inline constexpr int kBlendOneMinusSrcAlpha = 0x0303;

enum class EmitterMode { Gravity = 0, Radius = 1 };

struct ParticleDef {
    int maxParticles = 0;
    float duration = 0.f;  // seconds; negative means the emitter never stops
    EmitterMode mode = EmitterMode::Gravity;
    float emissionRate = 0.f;                // particles per second
    float angle = 0.f, angleVariance = 0.f;  // degrees
    float life = 0.f, lifeVariance = 0.f;    // seconds
    Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVariance{0, 0, 0, 0};
    float startSize = 0.f, startSizeVariance = 0.f;
    float endSize = 0.f, endSizeVariance = 0.f;  // endSize -1: keep the start size
    float startSpin = 0.f, startSpinVariance = 0.f;
    float endSpin = 0.f, endSpinVariance = 0.f;
    Vec2 sourcePosition, sourcePositionVariance;
    int blendSource = kBlendSrcAlpha;
    int blendDestination = kBlendOneMinusSrcAlpha;

    struct GravityMode {
        Vec2 gravity;
        float speed = 0.f, speedVariance = 0.f;
        float radialAccel = 0.f, radialAccelVariance = 0.f;
        float tangentialAccel = 0.f, tangentialAccelVariance = 0.f;
        bool rotationIsDir = false;
        bool operator==(const GravityMode&) const = default;
    } gravityMode;

    struct RadiusMode {
        float startRadius = 0.f, startRadiusVariance = 0.f;  // maxRadius, maxRadiusVariance
        float endRadius = 0.f, endRadiusVariance = 0.f;      // minRadius, minRadiusVariance
        float rotatePerSecond = 0.f, rotatePerSecondVariance = 0.f;
        bool operator==(const RadiusMode&) const = default;
    } radiusMode;

    std::string textureFileName;   // as written, relative to the description's directory
    std::string textureImageData;  // Base64 text of an embedded image, when present

    bool operator==(const ParticleDef&) const = default;
};

std::optional<ParticleDef> parseParticleDef(const PlistValue& root, std::string* error = nullptr);
// Reads a description through the search paths; failures are logged with the path.
std::optional<ParticleDef> loadParticleDefFile(const std::string& name,
                                               std::string* error = nullptr);

}  // namespace glint
