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
//                             at each edge so the picture flows on without a seam (or its edge
//                             rows and columns stretched, for pictures with a frame drawn near
//                             the edge), fill the area `a` gives (by default the visible area),
//                             clipped to it;
//   cover(node)             - a full-screen layer (a dimming veil, a touch guard) stretched over
//                             the whole visible area.
//
// Design decisions:
// - The layout compares the visible area once a frame and when its screen comes back on the
//   stage, and re-places only when it changed: a frame costs one comparison and no allocation.
//   A change makes the backdrop copies anew (sprites of the picture's own texture, drawn in
//   its batch); the design's own window needs none.
// - Pins are kept in world terms: a pinned node may sit in any unrotated parent.
// - Pinned nodes and continued pictures are retained by the layout until the screen goes, so a
//   node removed meanwhile is still a valid (if useless) thing to move.
// - After a change, pins run first, then covers, follows and backdrops, each in the order they
//   were added.
#pragma once

#include "glint/geometry.h"
#include "glint/node.h"
#include "glint/sprite.h"

#include <functional>
#include <vector>

// How a backdrop carries on past its edges.
struct KXBackdropEdge {
    // Mirrored copies of the picture; false: its edge columns and rows stretched outwards.
    bool mirror = true;
    // Mirrored: how many texture pixels of the picture's outer part each copy repeats, across
    // (bandX) and up and down (bandY); 0 repeats the whole picture. A band keeps what stands
    // in the middle of a picture (a sign, a path) from showing again, mirrored, at the side.
    float bandX = 0.f, bandY = 0.f;
    // How many texture pixels in from each edge the continuation starts (the stretched column
    // or row, or the mirror's axis); it then also covers that much of the picture (past a
    // rounded corner, or an edge line of the art, say).
    float insetX = 0.f, insetY = 0.f;
    // Mirrored, across: the first texture column of the band, counted from the picture's left,
    // for both sides; negative: each side repeats its own outer columns (insetX in). For a
    // picture whose art reaches one of its sides, so that side carries on as the other's plain
    // columns.
    float bandFromX = -1.f;
};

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
    // `picture` with its continuation, now and after every change (after the follows, so a
    // follow may move or trim the picture first). The picture must be unrotated, centred on its
    // position and drawn from an untrimmed, unrotated texture rectangle.
    void continueBackdrop(glint::Sprite* picture, std::function<glint::Rect()> area = {},
                          KXBackdropEdge how = {});
    // kx_cover_view(node) now and after every change.
    void cover(glint::Node* node);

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
        KXBackdropEdge how;
        std::vector<glint::RefPtr<glint::Sprite>> copies;
    };
    void place(const Pin& p);
    void fill(Backdrop& b);
    template <class Add>
    static void mirror(const glint::Rect& area, const glint::Rect& box, const glint::Rect& tex,
                       glint::Vec2 scale, const KXBackdropEdge& how, Add&& add);

    std::vector<Pin> pins_;
    std::vector<glint::RefPtr<glint::Node>> covers_;
    std::vector<std::function<void()>> follows_;
    std::vector<Backdrop> backdrops_;
    glint::Rect seen_;
    bool scheduled_ = false;
};

// The visible area in `node`'s own coordinates (for an unrotated node).
glint::Rect kx_view_rect_in(const glint::Node* node);

// Stretches `node` (by its scale) and places it so that its content covers the visible area,
// for a node whose parent stands at the screen's origin unscaled, as a screen's layers do at
// rest (a panel that pops in from scale 0 included). A node without content is left alone.
void kx_cover_view(glint::Node* node);
