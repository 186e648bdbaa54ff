/*
 * Creates a window-sized node that is placed by its origin corner but scales and rotates about its
 * middle.
 */
#include "glint/scene.h"

#include "glint/director.h"

namespace glint {

Scene* Scene::create() { return createNode<Scene>(); }

Scene::Scene() {
    setPositionRelativeToAnchor(false);
    setAnchorPoint(Point(0.5f, 0.5f));
}

bool Scene::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

}  // namespace glint
