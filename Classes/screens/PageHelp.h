// PageHelp: the help page reached from the map — two tall pictures of instructions in a vertical
// scroll view, and a button at their foot back to the map.
//
// Depends on: the framework's scroll view, scene stack, geometry and buttons; the click guard.
#pragma once

#include "KXScrollView.h"

#include "glint/layer.h"

class KXEdgeLayout;
class KXMenu;
class KXScene;
class hNode;

class PageHelp : public glint::Layer, public KXScrollViewDelegate {
  public:
    // The page in a scene-stack entry named "PageHelp" (autoreleased).
    static KXScene* __scene1();
    static KXScene* kx_clone();

    bool init() override;
    void keyBackClicked() override;
    // The back button: to the map, as it was.
    void CallBack(KXMenu* button);

    void scrollViewDidScroll(KXScrollView*) override {}
    void scrollViewDidZoom(KXScrollView*) override {}

    KXScrollView* scrollView() const { return scroll; }
    KXMenu* backButton() const { return back_; }
    glint::Node* backFooter() const { return footer_; }

  private:
    // The scroll view from the window's top to its foot (again after a change of the window).
    void fitScrollToEdges();

    KXScrollView* scroll = nullptr;
    KXEdgeLayout* edges_ = nullptr;
    KXMenu* back_ = nullptr;
    glint::Node* footer_ = nullptr;  // the paper under the button
    hNode* guard = nullptr;
};
