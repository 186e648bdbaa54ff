// kexovo edge layout: a screen's furniture kept against the window's edges and its backdrops
// carried on to them, now and whenever the window changes shape (a resized window, a turned
// phone).
//
// Depends on: the engine's nodes and sprites, the screen geometry (kx_geometry.h).
//
// A screen is designed on the 768 x 1280 canvas; the window may show more than that (a taller
// phone, a tablet, a desktop). A screen adds one KXEdgeLayout to itself and hands it:
//   pin(node, fx, fy)       - a node that belongs against an edge or a corner: it keeps the
//                             distance the design gave it from the named point (fx, fy) of the
//                             pos area, but measured from the same point of the edge rect. On the
//                             design's own window shape the two points coincide and nothing moves;
//   follow(place)           - a placement of the screen's own that depends on the edges; it runs
//                             now and again after every change;
//   continueBackdrop(p, a)  - a picture that must cover more than itself: copies of it, mirrored
//                             at each edge so the picture flows on without a seam, fill the area
//                             `a` gives (by default the visible area), clipped to it.
//
// Design decisions:
// - The layout compares the visible area once a frame and when its screen comes back on the
//   stage, and re-places only when it changed: a frame costs one comparison and no allocation.
// - Pins are kept in world terms: a pinned node may sit in any unrotated parent.
// - Pinned nodes and continued pictures are retained by the layout until the screen goes, so a
//   node removed meanwhile is still a valid (if useless) thing to move.
// - Pins and follows run in the order they were added, pins first.
#pragma once

#include "glint/geometry.h"
#include "glint/node.h"
#include "glint/sprite.h"

#include <functional>
#include <vector>

class KXEdgeLayout : public glint::Node {
  public:
    // A layout added to `screen` as a hidden child (null when screen is null).
    static KXEdgeLayout* create(glint::Node* screen);

    // Keeps `node` against the point (fx, fy) of the edge rect (0 left/bottom, 1 right/top);
    // moves it now. The node's current position is taken as its designed place.
    void pin(glint::Node* node, float fx, float fy);
    // Runs `place` now and after every change of the visible area.
    void follow(std::function<void()> place);
    // Fills `area` (in the picture's parent's coordinates; the visible area when empty) around
    // `picture` with mirrored copies of it, now and after every change. The picture must be
    // unrotated, centred on its position and drawn from an untrimmed, unrotated frame.
    void continueBackdrop(glint::Sprite* picture, std::function<glint::Rect()> area = {});

    // Places everything again now.
    void relayout();

    void onEnter() override;
    void update(float dt) override;

    // The copies made for the backdrop pictures (tests and benchmarks count them).
    size_t backdropCopies() const;

  private:
    struct Pin {
        glint::RefPtr<glint::Node> node;
        float fx, fy;
        glint::Vec2 offset;  // from the pos area's point, in world points
    };
    struct Backdrop {
        glint::RefPtr<glint::Sprite> picture;
        std::function<glint::Rect()> area;
        std::vector<glint::RefPtr<glint::Sprite>> copies;
    };
    void fill(Backdrop& b);

    std::vector<Pin> pins_;
    std::vector<std::function<void()>> follows_;
    std::vector<Backdrop> backdrops_;
    glint::Rect seen_;
};

// The visible area in `node`'s own coordinates (for an unrotated node).
glint::Rect kx_view_rect_in(const glint::Node* node);
