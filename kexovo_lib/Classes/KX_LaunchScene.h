// KX_LaunchScene: a "Loading..." screen that hands over to the real first screen on the next
// frame. The game starts through kx_get_launch_scene instead; this is for hosts that want a
// frame on screen before the first page is built.
#pragma once

#include "KXScene.h"
#include "glint/layer.h"

class KX_LaunchScene : public glint::Layer {
  public:
    // A plain scene showing the loading layer; on the next frame the running scene is replaced
    // by the scene factory builds (autoreleased).
    static glint::Scene* scene(KXSceneCloneFunc factory);
    // The loading layer alone (autoreleased).
    static KX_LaunchScene* create(KXSceneCloneFunc factory);

    explicit KX_LaunchScene(KXSceneCloneFunc factory) : factory_(factory) {}
    bool init() override;
    void keyBackClicked() override;

  private:
    void launch(float dt);

    KXSceneCloneFunc factory_;
};
