// The particle cache: one load per description, independent clones, every setting copied, and
// descriptions that cannot be loaded.
#include <gtest/gtest.h>

#include <string>

#include "glint/director.h"
#include "glint/particle_system.h"
#include "glint/property_list.h"
#include "glint/texture.h"
#include "kx_particle_cache.h"
#include "sheets_fixture.h"

namespace {

using glint::PlistValue;

// The tests tell one version of a description from another by its particle count, so a clone's
// total shows which contents of the file it was made from.
class ParticleCacheTest : public SheetsTest {
  protected:
    // A gravity-mode description of `count` particles with a texture beside it.
    void writeDescription(const std::string& name, int count) {
        PlistValue d = PlistValue::makeDict();
        // The count is the only setting that varies between calls. Rewriting a file under the same
        // name with another count is how a test detects whether it was read again.
        d.set("maxParticles", PlistValue::makeInteger(count));
        d.set("duration", PlistValue::makeReal(0.5));
        d.set("particleLifespan", PlistValue::makeReal(0.4));
        // At 100 particles a second one is due every hundredth of a second, so a system on stage
        // has something to show after a few frames.
        d.set("emissionRate", PlistValue::makeReal(100));
        d.set("speed", PlistValue::makeReal(50));
        d.set("startParticleSize", PlistValue::makeReal(8));
        d.set("startColorAlpha", PlistValue::makeReal(1));
        d.set("textureFileName", PlistValue::makeString("spark.png"));
        writeFile(name, glint::writePropertyList(d));
        // The texture has to exist under the name given in the description, so both files are
        // written together.
        writePng("spark.png", 8, 8);
    }
};

// Every setting a different value, so a setting left out of the copy shows.
glint::ParticleDef distinctDef() {
    glint::ParticleDef d;
    float v = 1.f;
    // The values run 1.25, 1.5, 1.75 and so on. Steps of a quarter are exact in a float, so no two
    // calls return the same number and two swapped settings would show as well.
    auto next = [&v] { return v += 0.25f; };
    d.maxParticles = 37;
    d.duration = next();
    // Only one mode can be in force, but the settings of both are filled in below, so a copy that
    // carried over just the active group would fail the comparison.
    d.mode = glint::EmitterMode::Radius;
    d.emissionRate = next();
    d.angle = next(), d.angleVariance = next();
    d.life = next(), d.lifeVariance = next();
    // The four colours take the values from 2.75 to 6.5. Divided by ten they stay between 0.275
    // and 0.65, inside the 0 to 1 range of a colour component.
    d.startColor = {next() / 10, next() / 10, next() / 10, next() / 10};
    d.startColorVariance = {next() / 10, next() / 10, next() / 10, next() / 10};
    d.endColor = {next() / 10, next() / 10, next() / 10, next() / 10};
    d.endColorVariance = {next() / 10, next() / 10, next() / 10, next() / 10};
    d.startSize = next(), d.startSizeVariance = next();
    d.endSize = next(), d.endSizeVariance = next();
    d.startSpin = next(), d.startSpinVariance = next();
    d.endSpin = next(), d.endSpinVariance = next();
    d.sourcePosition = {next(), next()};
    d.sourcePositionVariance = {next(), next()};
    d.blendSource = glint::kBlendOne;
    d.blendDestination = glint::kBlendSrcAlpha;
    d.gravityMode.gravity = {next(), next()};
    d.gravityMode.speed = next(), d.gravityMode.speedVariance = next();
    d.gravityMode.radialAccel = next(), d.gravityMode.radialAccelVariance = next();
    d.gravityMode.tangentialAccel = next(), d.gravityMode.tangentialAccelVariance = next();
    d.gravityMode.rotationIsDir = true;
    d.radiusMode.startRadius = next(), d.radiusMode.startRadiusVariance = next();
    d.radiusMode.endRadius = next(), d.radiusMode.endRadiusVariance = next();
    d.radiusMode.rotatePerSecond = next(), d.radiusMode.rotatePerSecondVariance = next();
    return d;
}

TEST_F(ParticleCacheTest, CloneCopiesEverySettingTheTextureAndThePosition) {
    glint::ParticleDef def = distinctDef();
    glint::RefPtr<glint::Texture> texture = glint::Texture::create(4, 4, "spark");
    glint::RefPtr<glint::ParticleSystem> source =
        glint::ParticleSystem::createWithDef(def, texture);
    // This is the position of the node itself, which is separate from the sourcePosition inside
    // the settings. The copy keeps the first and drops the second.
    source->setPosition(120, 340);
    glint::RefPtr<glint::ParticleSystem> copy = kx_particle_clone(source.get());
    ASSERT_NE(copy, nullptr);
    // A function that simply returned its argument would pass most of the comparisons below, so
    // the copy must first be shown to be another object.
    ASSERT_NE(copy.get(), source.get());
    // The emitter's own offset is not among what is copied: the copy is placed by its position.
    glint::ParticleDef expected = def;
    expected.sourcePosition = {};
    EXPECT_EQ(copy->settings(), expected);
    // The texture is shared, not duplicated: both systems point at the same one.
    EXPECT_EQ(copy->texture(), texture.get());
    EXPECT_EQ(copy->position(), glint::Point(120, 340));
    EXPECT_EQ(copy->totalParticles(), 37);
}

TEST_F(ParticleCacheTest, DescriptionIsLoadedOnceAndEveryCloneIsItsOwnSystem) {
    writeDescription("x.plist", 20);
    glint::Director::instance().runWithScene(glint::Scene::create());
    runner.runFrame();
    glint::ParticleSystem* a = kx_particle_clone("x.plist");
    writeDescription("x.plist", 50);  // the cache does not read the file again
    // The second clone never gets a parent, so a reference is held here to keep it alive through
    // the frames that run below. The first one is kept by the scene it is added to.
    glint::RefPtr<glint::ParticleSystem> b = kx_particle_clone("x.plist");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b.get());
    EXPECT_EQ(a->totalParticles(), 20);
    EXPECT_EQ(b->totalParticles(), 20);
    ASSERT_NE(a->texture(), nullptr);
    // Clones are separate systems, but the texture was loaded once and is the same object in both.
    EXPECT_EQ(a->texture(), b->texture());

    glint::Director::instance().runningScene()->addChild(a);
    runner.runFrames(5);
    EXPECT_GT(a->particleCount(), 0u);
    EXPECT_EQ(b->particleCount(), 0u) << "only the one on stage runs";

    // The director's end empties the cache: the next clone reads the file as it is now.
    glint::Director::instance().reset();
    // The file has held 50 since it was rewritten above, so an answer of 20 would mean the old
    // entry had survived the reset.
    EXPECT_EQ(kx_particle_clone("x.plist")->totalParticles(), 50);
}

TEST_F(ParticleCacheTest, DescriptionThatCannotBeLoadedGivesASystemThatShowsNothing) {
    const char* names[] = {"missing.plist", nullptr};
    for (const char* name : names) {
        glint::ParticleSystem* none = kx_particle_clone(name);
        // A failed load still gives a system, so a caller can add the result to the stage without
        // testing for null. It emits nothing, and it is set to remove itself when it finishes.
        ASSERT_NE(none, nullptr);
        EXPECT_TRUE(none->isAutoRemoveOnFinish());
        EXPECT_EQ(none->settings().emissionRate, 0.f);
    }
    // This file exists and is well-formed, but a limit of 0 particles makes it unusable, and it is
    // treated like a missing one.
    writeFile("broken.plist",
              "<plist><dict><key>maxParticles</key><integer>0</integer></dict></plist>");
    EXPECT_EQ(kx_particle_clone("broken.plist")->settings().emissionRate, 0.f);
    // Not cached: a description that appears later is loaded.
    writeDescription("missing.plist", 12);
    // The same name failed in the loop above. Had that failure been remembered, the clone would
    // still be the empty system instead of one with 12 particles.
    EXPECT_EQ(kx_particle_clone("missing.plist")->totalParticles(), 12);
    // The cast selects the overload that takes a system; a bare nullptr would fit the one that
    // takes a name equally well.
    EXPECT_EQ(
        kx_particle_clone(static_cast<glint::ParticleSystem*>(nullptr))->settings().emissionRate,
        0.f);
}

}  // namespace
