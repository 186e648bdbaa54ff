/*
 * Checks that a particle description in property-list form ends up in the right fields, gets
 * sensible defaults and is refused when a value makes no sense. Each test builds XML text, mostly
 * from one complete description with a few keys overridden, and sends it through the property-list
 * parser and then the particle parser. Both stages report through the same error string, so a test
 * sees the message of whichever stage failed.
 */
#include "glint/particle_def.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using glint::Color4F;
using glint::EmitterMode;
using glint::ParticleDef;
using glint::Vec2;

namespace {

// A description with a distinct value under every key, so a key read into the wrong field shows.
std::string description(const std::map<std::string, std::string>& overrides = {}) {
    // The values are whole XML elements rather than bare numbers, so that an override can also
    // change the element type, for instance from an integer to a string.
    std::map<std::string, std::string> keys = {
        {"maxParticles", "<integer>40</integer>"},
        {"duration", "<real>0.3</real>"},
        {"emitterType", "<integer>1</integer>"},
        {"angle", "<real>90</real>"},
        {"angleVariance", "<real>360</real>"},
        {"particleLifespan", "<real>0.8</real>"},
        {"particleLifespanVariance", "<real>0.1</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>0.9</real>"},
        {"startColorBlue", "<real>0.2</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"startColorVarianceRed", "<real>0.01</real>"},
        {"startColorVarianceGreen", "<real>0.02</real>"},
        {"startColorVarianceBlue", "<real>0.03</real>"},
        {"startColorVarianceAlpha", "<real>0.04</real>"},
        {"finishColorRed", "<real>0.5</real>"},
        {"finishColorGreen", "<real>0.4</real>"},
        {"finishColorBlue", "<real>0.3</real>"},
        {"finishColorAlpha", "<real>0</real>"},
        {"finishColorVarianceRed", "<real>0.05</real>"},
        {"finishColorVarianceGreen", "<real>0.06</real>"},
        {"finishColorVarianceBlue", "<real>0.07</real>"},
        {"finishColorVarianceAlpha", "<real>0.08</real>"},
        {"startParticleSize", "<real>30</real>"},
        {"startParticleSizeVariance", "<real>3</real>"},
        {"finishParticleSize", "<real>8</real>"},
        {"finishParticleSizeVariance", "<real>2</real>"},
        {"rotationStart", "<real>10</real>"},
        {"rotationStartVariance", "<real>11</real>"},
        {"rotationEnd", "<real>12</real>"},
        {"rotationEndVariance", "<real>13</real>"},
        {"sourcePositionx", "<real>0</real>"},
        {"sourcePositiony", "<real>1</real>"},
        {"sourcePositionVariancex", "<real>50</real>"},
        {"sourcePositionVariancey", "<real>25</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"gravityx", "<real>0</real>"},
        {"gravityy", "<real>-300</real>"},
        {"speed", "<real>160</real>"},
        {"speedVariance", "<real>20</real>"},
        {"radialAcceleration", "<real>4</real>"},
        {"radialAccelVariance", "<real>5</real>"},
        {"tangentialAcceleration", "<real>6</real>"},
        {"tangentialAccelVariance", "<real>7</real>"},
        {"rotationIsDir", "<true/>"},
        {"maxRadius", "<real>120</real>"},
        {"maxRadiusVariance", "<real>12</real>"},
        {"minRadius", "<real>14</real>"},
        {"minRadiusVariance", "<real>1.5</real>"},
        {"rotatePerSecond", "<real>180</real>"},
        {"rotatePerSecondVariance", "<real>18</real>"},
        {"textureFileName", "<string>ptx.png</string>"},
        {"textureImageData", "<string>H4sI</string>"},
    };
    // An empty override removes the key, and any other replaces or adds it. That is how a test can
    // supply emissionRate, which the complete description leaves out on purpose so that the rate
    // has to be derived.
    for (const auto& [k, v] : overrides) {
        if (v.empty()) keys.erase(k);
        else keys[k] = v;
    }
    std::string xml = "<plist version=\"1.0\"><dict>";
    // Keys and values are inserted without escaping, so overrides must be valid XML themselves.
    for (const auto& [k, v] : keys) xml += "<key>" + k + "</key>" + v;
    return xml + "</dict></plist>";
}

// The second stage runs only if the first gave a root value; otherwise the result is empty and the
// error is the one from the XML.
std::optional<ParticleDef> parse(const std::string& xml, std::string* error) {
    auto root = glint::parsePropertyList(xml, error);
    return root ? glint::parseParticleDef(*root, error) : std::nullopt;
}

TEST(ParticleDef, ReadsEveryKeyOfBothEmitterModes) {
    std::string error;
    auto d = parse(description(), &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->maxParticles, 40);
    EXPECT_FLOAT_EQ(d->duration, 0.3f);
    EXPECT_EQ(d->mode, EmitterMode::Radius);
    // Without an emissionRate key the rate is the pool divided by the life, 40 / 0.8 = 50
    // particles per second, which refills the pool once per average life.
    EXPECT_FLOAT_EQ(d->emissionRate, 40 / 0.8f);
    EXPECT_EQ(d->angle, 90);
    EXPECT_EQ(d->angleVariance, 360);
    EXPECT_FLOAT_EQ(d->life, 0.8f);
    EXPECT_FLOAT_EQ(d->lifeVariance, 0.1f);
    // Colours are compared exactly, so the decimal text must narrow to the very float that the
    // literal gives.
    EXPECT_EQ(d->startColor, (Color4F{1, 0.9f, 0.2f, 1}));
    EXPECT_EQ(d->startColorVariance, (Color4F{0.01f, 0.02f, 0.03f, 0.04f}));
    EXPECT_EQ(d->endColor, (Color4F{0.5f, 0.4f, 0.3f, 0}));
    EXPECT_EQ(d->endColorVariance, (Color4F{0.05f, 0.06f, 0.07f, 0.08f}));
    // Several fields are named differently from their keys: finish becomes end, and rotationStart
    // and rotationEnd become the start and end spin.
    EXPECT_EQ(d->startSize, 30);
    EXPECT_EQ(d->startSizeVariance, 3);
    EXPECT_EQ(d->endSize, 8);
    EXPECT_EQ(d->endSizeVariance, 2);
    EXPECT_EQ(d->startSpin, 10);
    EXPECT_EQ(d->startSpinVariance, 11);
    EXPECT_EQ(d->endSpin, 12);
    EXPECT_EQ(d->endSpinVariance, 13);
    EXPECT_EQ(d->sourcePosition, Vec2(0, 1));
    EXPECT_EQ(d->sourcePositionVariance, Vec2(50, 25));
    EXPECT_EQ(d->blendSource, glint::kBlendSrcAlpha);
    EXPECT_EQ(d->blendDestination, glint::kBlendOne);
    // The emitter is in radius mode, yet the gravity values are expected too: both groups are
    // filled whatever the mode.
    EXPECT_EQ(d->gravityMode.gravity, Vec2(0, -300));
    EXPECT_EQ(d->gravityMode.speed, 160);
    EXPECT_EQ(d->gravityMode.speedVariance, 20);
    EXPECT_EQ(d->gravityMode.radialAccel, 4);
    EXPECT_EQ(d->gravityMode.radialAccelVariance, 5);
    EXPECT_EQ(d->gravityMode.tangentialAccel, 6);
    EXPECT_EQ(d->gravityMode.tangentialAccelVariance, 7);
    EXPECT_TRUE(d->gravityMode.rotationIsDir);
    // maxRadius is where a particle starts and minRadius where it ends, so swapping the two would
    // reverse the motion.
    EXPECT_EQ(d->radiusMode.startRadius, 120);
    EXPECT_EQ(d->radiusMode.startRadiusVariance, 12);
    EXPECT_EQ(d->radiusMode.endRadius, 14);
    EXPECT_EQ(d->radiusMode.endRadiusVariance, 1.5f);
    EXPECT_EQ(d->radiusMode.rotatePerSecond, 180);
    EXPECT_EQ(d->radiusMode.rotatePerSecondVariance, 18);
    EXPECT_EQ(d->textureFileName, "ptx.png");
    // The embedded image stays as the text found in the file; this parser doesn't decode it.
    EXPECT_EQ(d->textureImageData, "H4sI");
}

TEST(ParticleDef, DefaultsForOptionalKeys) {
    std::string error;
    // maxParticles is the one key that can't be left out, and a number written as a string is
    // accepted for it.
    auto minimal =
        parse("<plist><dict><key>maxParticles</key><string>12</string></dict></plist>", &error);
    ASSERT_TRUE(minimal) << error;
    EXPECT_EQ(minimal->maxParticles, 12);
    EXPECT_EQ(minimal->mode, EmitterMode::Gravity);
    EXPECT_EQ(minimal->emissionRate, 12);  // no life given: the whole pool at once
    EXPECT_EQ(minimal->blendSource, glint::kBlendSrcAlpha);
    EXPECT_EQ(minimal->blendDestination, glint::kBlendOneMinusSrcAlpha);

    // A given rate takes precedence over the derived 50, and a negative duration is passed on
    // rather than refused.
    auto explicitRate =
        parse(description({{"emissionRate", "<real>60</real>"}, {"duration", "<real>-1</real>"}}),
              &error);
    ASSERT_TRUE(explicitRate) << error;
    EXPECT_EQ(explicitRate->emissionRate, 60);
    EXPECT_EQ(explicitRate->duration, -1);

    // A life so short that the pool's worth of it per second is beyond any float: the largest
    // rate there is, not an infinite one.
    auto instant = parse(description({{"particleLifespan", "<real>1e-40</real>"}}), &error);
    ASSERT_TRUE(instant) << error;
    EXPECT_TRUE(std::isfinite(instant->emissionRate));
    EXPECT_GT(instant->emissionRate, 1e30f);
}

TEST(ParticleDef, InvalidDescriptionsAreRefused) {
    // Each case changes one key of a description that is otherwise valid, so the refusal can only
    // come from that key. 2000000000 still fits a 32-bit integer and must fail on the range
    // instead, while 1e300 is finite as a double but not as a float.
    struct Case {
        std::map<std::string, std::string> overrides;
        const char* expected;
    } cases[] = {
        {{{"maxParticles", ""}}, "no \"maxParticles\""},
        {{{"maxParticles", "<integer>0</integer>"}}, "outside 1..100000"},
        {{{"maxParticles", "<integer>2000000000</integer>"}}, "outside 1..100000"},
        {{{"maxParticles", "<string>many</string>"}}, "\"maxParticles\" is not a finite number"},
        {{{"emitterType", "<integer>2</integer>"}}, "unknown emitterType 2"},
        {{{"speed", "<real>nan</real>"}}, "\"speed\" is not a finite number"},
        {{{"gravityy", "<real>1e300</real>"}}, "\"gravityy\" is not a finite number"},
        {{{"blendFuncSource", "<integer>-5</integer>"}}, "not a blend factor"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(description(c.overrides), &error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    // Valid as a property list, so it passes the first stage and is refused by the second for
    // having an array at its root.
    EXPECT_FALSE(parse("<plist><array/></plist>", &error));
    EXPECT_NE(error.find("not a dictionary"), std::string::npos);
}

}  // namespace
