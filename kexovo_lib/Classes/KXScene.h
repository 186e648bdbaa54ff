// KXScene: the scene every screen of the game lives in.
//
// A KXScene wraps one screen layer and knows its name and a factory that builds a fresh copy of
// the screen, so the scene stack (kx_scene_stack.h) can pop back to it by name, rebuild it on
// the way back, or replace it with another screen when the back key is pressed at the bottom.
//
// How a screen makes its scene: build the page layer, KXScene::create(name, layer, factory),
// kx_set_first_scene_stack_item(scene), add the layer to the scene, return the scene. The
// factory is usually the page's own static function that does exactly this.
#pragma once

#include "glint/layer.h"
#include "glint/scene.h"

class KXScene;

// How a scene enters the screen (and, reversed, how the scene below comes back).
enum SLIDE_ARRAY {
    SLIDE_NORMAL = 0,       // shown at once
    SLIDE_FROM_LEFT = 1,    // slides in from the left, goes back to the right
    SLIDE_FROM_RIGHT = 2,   // slides in from the right, goes back to the left
    SLIDE_FROM_TOP = 3,     // slides in from the top, goes back to the bottom
    SLIDE_FROM_BOTTOM = 4,  // slides in from the bottom, goes back to the top
};

// A function that builds a new screen scene (autoreleased).
typedef KXScene* (*KXSceneCloneFunc)();

class KXScene : public glint::Scene {
  public:
    // A new scene named name (a literal: the text is not copied) for layer (autoreleased). The
    // layer is not added here; the caller adds it after registering the scene with the stack.
    static KXScene* create(const char* name, glint::Layer* layer, KXSceneCloneFunc clone);

    KXScene(const char* name, glint::Layer* layer, KXSceneCloneFunc clone);
    ~KXScene() override;

    // The scene's name, as given at construction.
    const char* getSceneName() const { return name_; }
    // The screen layer.
    glint::Layer* getSceneLayer() const { return layer_; }
    // A fresh copy of this scene from its factory; null without a factory.
    KXScene* cloneScene() const;

    // When true, popping back to this scene shows a fresh copy instead of this instance.
    void needReCreateWhenPop(bool recreate) { recreate_ = recreate; }
    bool isNeedReCreateWhenPop() const { return recreate_; }

    // The scene the back key replaces this one with at the bottom of the stack, how it enters,
    // and whether the registration was made for any scene (global) rather than for this one.
    void setBackSceneClone(KXSceneCloneFunc factory, SLIDE_ARRAY slide, bool global);
    KXSceneCloneFunc getBackSceneCloneSelector() const { return backTo_; }
    SLIDE_ARRAY getBackSceneCloneArray() const { return backSlide_; }
    bool isGlobalBackTo() const { return globalBackTo_; }
    bool isNeedBackToNewSceneWhenBackKey() const { return backTo_ != nullptr; }
    // A new back-to scene from the registered factory; null when none is registered.
    KXScene* getBackToScene() const;

  private:
    const char* name_;
    glint::Layer* layer_;  // a child once added; not owned separately
    KXSceneCloneFunc clone_;
    bool recreate_ = false;
    KXSceneCloneFunc backTo_ = nullptr;
    SLIDE_ARRAY backSlide_ = SLIDE_NORMAL;
    bool globalBackTo_ = false;
};
