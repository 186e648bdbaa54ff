/*
 * Holds a screen's name, its layer and plain factory functions, and runs a factory only on
 * request: cloneScene for this screen, getBackToScene for the one registered through
 * setBackSceneClone.
 */
#include "KXScene.h"

#include "kx_ad.h"

namespace {

bool g_firstSceneLogged = false;

}  // namespace

KXScene* KXScene::create(const char* name, glint::Layer* layer, KXSceneCloneFunc clone) {
    return glint::createNode<KXScene>(name, layer, clone);
}

KXScene::KXScene(const char* name, glint::Layer* layer, KXSceneCloneFunc clone)
    : name_(name ? name : ""), layer_(layer), clone_(clone) {
    // The flag is process-wide, so only the first scene constructed is reported to the platform
    // log.
    if (!g_firstSceneLogged) {
        g_firstSceneLogged = true;
        kx_platform_log_scene_event(name_);
    }
}

KXScene::~KXScene() = default;

KXScene* KXScene::cloneScene() const { return clone_ ? clone_() : nullptr; }

void KXScene::setBackSceneClone(KXSceneCloneFunc factory, SLIDE_ARRAY slide, bool global) {
    backTo_ = factory;
    backSlide_ = slide;
    globalBackTo_ = global;
}

KXScene* KXScene::getBackToScene() const { return backTo_ ? backTo_() : nullptr; }
