// Real pixels: a particle system drawn by the GL renderer into an offscreen surface.
#include "render_fixture.h"

#include "glint/color_layer.h"
#include "glint/particle_system.h"

namespace glint::test {
namespace {

TEST_F(RenderTest, ParticlesDrawWithTheirColourAndBlend) {
    open(Size(200, 100), Size(200, 100));
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B{100, 0, 0, 255}), -1);
    RefPtr<Texture> dot = Texture::createWithImage(Image(8, 8, {255, 255, 255, 255}), "dot");
    struct Emitter {
        Point at;
        Color4F colour;
        int dst;
    } emitters[] = {
        {{50, 50}, {0, 0, 1, 1}, kBlendOneMinusSrcAlpha},  // opaque blue over the red
        {{150, 50}, {0, 1, 0, 0.5f}, kBlendOne},           // half green added to the red
    };
    for (const auto& e : emitters) {
        ParticleDef d;
        d.maxParticles = 1;
        d.emissionRate = 60;
        d.duration = -1;
        d.life = 10;
        d.startSize = d.endSize = 20;
        d.startColor = d.endColor = e.colour;
        d.blendSource = kBlendSrcAlpha;
        d.blendDestination = e.dst;
        ParticleSystem* system = ParticleSystem::createWithDef(d, dot);
        system->setPosition(e.at);
        scene->addChild(system);
    }
    draw(scene);  // the first frame starts the scene; the particles appear in the next
    Image img = draw(scene);
    expectPixels(img, {{{50, 50}, kBlue, "normal blend"},
                       {{150, 50}, {100, 128, 0, 255}, "additive blend, half-transparent"},
                       {{50, 65}, {100, 0, 0, 255}, "outside the particle"}});
}

}  // namespace
}  // namespace glint::test
