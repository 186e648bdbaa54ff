/*
 * Builds a ParticleDef from a property list dictionary. KeyReader fetches values by key and notes
 * the first bad number in a string it shares with parseParticleDef, so most fields are read in one
 * run and that string is checked at a few points rather than after each key. Absent numbers mostly
 * read as 0, while maxParticles is required and a few keys keep the struct's own default. The
 * emission rate is worked out after the lifespan because it may depend on it. loadParticleDefFile
 * applies the same parse to a file found by name.
 */
#include "glint/particle_def.h"

#include "named_file.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <cmath>
#include <limits>

namespace glint {
namespace {

class KeyReader {
  public:
    // Keeps references only, so the dictionary and the error string must both outlive the reader.
    KeyReader(const PlistValue& root, std::string& error) : root_(root), error_(error) {}

    // Reads a number (absent: 0); records the first key that is present but not a finite number.
    float number(const char* key) {
        const PlistValue* v = root_.find(key);
        if (!v) return 0.f;
        // NaN is passed in so that a value which comes back as NaN is caught by the test below.
        double d = v->asDouble(std::nan(""));
        // The bound lies just under the largest float, about 3.4e38, so the cast to float cannot
        // overflow. 1e39 is finite as a double but is refused here.
        if (!std::isfinite(d) || std::fabs(d) > 3e38) {
            if (error_.empty()) error_ = std::string("\"") + key + "\" is not a finite number";
            return 0.f;
        }
        return static_cast<float>(d);
    }

    // Values in braces are evaluated left to right, so when both keys are bad the message names
    // the x key.
    Vec2 vec(const char* xKey, const char* yKey) { return {number(xKey), number(yKey)}; }

    // The prefix "startColor" reads startColorRed, startColorGreen, startColorBlue and
    // startColorAlpha. An absent channel is 0, and that includes alpha.
    Color4F color(const std::string& prefix) {
        return {number((prefix + "Red").c_str()), number((prefix + "Green").c_str()),
                number((prefix + "Blue").c_str()), number((prefix + "Alpha").c_str())};
    }

    std::string text(const char* key) {
        const PlistValue* v = root_.find(key);
        return v ? v->asString() : std::string();
    }

    bool has(const char* key) const { return root_.find(key) != nullptr; }

  private:
    const PlistValue& root_;
    std::string& error_;
};

}  // namespace

std::optional<ParticleDef> parseParticleDef(const PlistValue& root, std::string* error) {
    std::string why;
    auto failed = [&]() -> std::optional<ParticleDef> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!root.isDict()) {
        why = "the particle description is not a dictionary";
        return failed();
    }
    // Tested apart because number() cannot tell an absent key from 0. It also makes sure that the
    // find() in the range message below is not null.
    if (!root.find("maxParticles")) {
        why = "the particle description has no \"maxParticles\"";
        return failed();
    }
    KeyReader r(root, why);
    ParticleDef d;

    float count = r.number("maxParticles");
    float type = r.number("emitterType");
    // Must come before the range tests: a malformed number has been read as 0, and the caller
    // would be told of a wrong range instead of the real cause.
    if (!why.empty()) return failed();
    if (!(count >= 1.f && count <= static_cast<float>(kMaxParticles))) {
        why = "maxParticles " + root.find("maxParticles")->asString() + " is outside 1.." +
              std::to_string(kMaxParticles);
        return failed();
    }
    if (type != 0.f && type != 1.f) {
        // find() cannot be null here, since an absent emitterType reads as 0 and passes the test
        // above.
        why = "unknown emitterType " + root.find("emitterType")->asString();
        return failed();
    }
    // A fraction is cut off, so 12.7 gives 12; the range test above keeps the result at 1 or more.
    d.maxParticles = static_cast<int>(count);
    d.mode = type == 1.f ? EmitterMode::Radius : EmitterMode::Gravity;

    // From here a bad number does not stop the reading. It yields 0 and leaves its message in why,
    // which is checked at the end.
    d.duration = r.number("duration");
    d.angle = r.number("angle");
    d.angleVariance = r.number("angleVariance");
    d.life = r.number("particleLifespan");
    d.lifeVariance = r.number("particleLifespanVariance");
    d.startColor = r.color("startColor");
    d.startColorVariance = r.color("startColorVariance");
    d.endColor = r.color("finishColor");
    d.endColorVariance = r.color("finishColorVariance");
    d.startSize = r.number("startParticleSize");
    d.startSizeVariance = r.number("startParticleSizeVariance");
    d.endSize = r.number("finishParticleSize");
    d.endSizeVariance = r.number("finishParticleSizeVariance");
    d.startSpin = r.number("rotationStart");
    d.startSpinVariance = r.number("rotationStartVariance");
    d.endSpin = r.number("rotationEnd");
    d.endSpinVariance = r.number("rotationEndVariance");
    d.sourcePosition = r.vec("sourcePositionx", "sourcePositiony");
    d.sourcePositionVariance = r.vec("sourcePositionVariancex", "sourcePositionVariancey");
    // Each pair ties a key to the field it fills, so both blend factors go through the same
    // checks.
    for (auto [key, out] : {std::pair{"blendFuncSource", &d.blendSource},
                            std::pair{"blendFuncDestination", &d.blendDestination}}) {
        // An absent key keeps the default from ParticleDef; number() would turn it into 0.
        if (!r.has(key)) continue;
        float factor = r.number(key);
        if (!(factor >= 0.f && factor <= 65535.f)) {
            // Keeps an earlier message, so the caller hears of the first problem found.
            if (why.empty()) why = std::string("\"") + key + "\" is not a blend factor";
            continue;
        }
        *out = static_cast<int>(factor);
    }

    // The fields of both modes are read whatever d.mode is, so a bad number in the unused mode
    // also fails the parse.
    auto& g = d.gravityMode;
    g.gravity = r.vec("gravityx", "gravityy");
    g.speed = r.number("speed");
    g.speedVariance = r.number("speedVariance");
    g.radialAccel = r.number("radialAcceleration");
    g.radialAccelVariance = r.number("radialAccelVariance");
    g.tangentialAccel = r.number("tangentialAcceleration");
    g.tangentialAccelVariance = r.number("tangentialAccelVariance");
    if (const PlistValue* dir = root.find("rotationIsDir")) g.rotationIsDir = dir->asBool();

    // maxRadius feeds the start and minRadius the end. The two are not compared, so the start may
    // also be the smaller.
    auto& rad = d.radiusMode;
    rad.startRadius = r.number("maxRadius");
    rad.startRadiusVariance = r.number("maxRadiusVariance");
    rad.endRadius = r.number("minRadius");
    rad.endRadiusVariance = r.number("minRadiusVariance");
    rad.rotatePerSecond = r.number("rotatePerSecond");
    rad.rotatePerSecondVariance = r.number("rotatePerSecondVariance");

    // Without an explicit rate the emitter keeps the pool full: one life's worth of particles.
    if (r.has("emissionRate")) d.emissionRate = r.number("emissionRate");
    else
        d.emissionRate = d.life > 0.f ? static_cast<float>(d.maxParticles) / d.life
                                      : static_cast<float>(d.maxParticles);
    // Only an explicit rate can be negative, and it is raised to 0 rather than refused. The
    // derived rate is positive: 100 particles with a life of 2 give 50, and a life of 0 or less
    // gives 100.
    if (d.emissionRate < 0.f) d.emissionRate = 0.f;
    // A tiny life makes the pool's rate overflow; the emitter cannot go faster than its pool
    // anyway, so the largest finite rate does the same.
    if (!std::isfinite(d.emissionRate)) d.emissionRate = std::numeric_limits<float>::max();

    // Both texture entries are copied as they stand, and an absent one becomes an empty string.
    // Neither is decoded or checked here.
    d.textureFileName = r.text("textureFileName");
    d.textureImageData = r.text("textureImageData");
    // Catches whatever the reads since the first check have recorded, so a definition with a bad
    // number is never returned.
    if (!why.empty()) return failed();
    return d;
}

std::optional<ParticleDef> loadParticleDefFile(const std::string& name, std::string* error) {
    return loadNamedPropertyList<ParticleDef>(name, "particle description", error,
                                              &parseParticleDef);
}

}  // namespace glint
