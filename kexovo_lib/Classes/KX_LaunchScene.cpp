#include "KX_LaunchScene.h"

#include "KXMenu.h"
#include "glint/director.h"
#include "glint/label_ttf.h"
#include "kx_geometry.h"
#include "kx_scene_stack.h"

glint::Scene* KX_LaunchScene::scene(KXSceneCloneFunc factory) {
    glint::Scene* scene = glint::Scene::create();
    if (KX_LaunchScene* layer = create(factory)) scene->addChild(layer);
    return scene;
}

KX_LaunchScene* KX_LaunchScene::create(KXSceneCloneFunc factory) {
    return glint::createNode<KX_LaunchScene>(factory);
}

bool KX_LaunchScene::init() {
    if (!glint::Layer::init()) return false;
    if (glint::LabelTTF* label = glint::LabelTTF::create("Loading...", "Arial", 60.f)) {
        label->setPosition(kx_pos_at(0.5, 0.3));
        addChild(label);
    }
    setKeypadEnabled(true);
    scheduleOnce(&KX_LaunchScene::launch, 0.f);
    return true;
}

void KX_LaunchScene::launch(float) {
    KXScene* next = factory_ ? factory_() : nullptr;
    if (!next) return;
    // Not through the stack's replacement: this scene is not one of its entries; the new
    // screen registered itself as the first one when it was built.
    glint::Director::instance().replaceScene(next);
    kx_setNewestSceneForMenu(next);
}

void KX_LaunchScene::keyBackClicked() { kx_try_pop_scene(this); }
