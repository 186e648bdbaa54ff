// Glint baked layer: nodes that rarely change (a screen's backdrop, its plates, a board's tiles)
// drawn once into a picture of the window and shown from it, frame after frame, as one opaque
// quad, until what they would draw changes.
//
// Depends on: node.h, texture.h, view.h; renderer.h (render targets) behind it.
//
// Index: sources · drawing · switches.
//
// Design decisions:
// - Its sources stay where they are in the tree (their parents keep them for transforms, touches
//   and actions); their parents skip them when drawing (Node::setDrawnElsewhere,
//   setChildrenDrawnElsewhere), and the layer draws them in its own place in the draw order,
//   in the order they were added. Use it for nodes drawn first, or where nothing drawn in
//   between overlaps them: the picture is then the same to the pixel.
// - Every frame the layer visits its sources as their parents would (the transforms, colours
//   and visibility of the ancestors between them and the layer's parent), recording the quads
//   they would draw instead of drawing them. Only when the record differs from the one the
//   picture was made from (a source moved, changed, appeared or went; the window changed) is the
//   picture drawn anew; so the picture never shows a stale frame, and a frame costs the visit of
//   the sources and one quad.
// - The picture replaces the window's clear colour: it is made on the clear colour, opaque, and
//   used only when nothing was drawn before it in a pass that shows the canvas as the window
//   does (Renderer::atFreshScreen). Elsewhere (a transition drawing the screen over another, a
//   context that is no renderer) the layer draws the recorded quads in place, as they are.
// - A parent's own effects on drawing besides transforms, colours and visibility (a clipping
//   layer) are not seen: give such a clip with the source. Sources must draw plain quads; their
//   parents must draw children through Node::visit (a node, a layer, a sprite).
// - The picture lives on the GPU, a texture of the window's size; it goes when the layer leaves
//   the running scene.
#pragma once

#include "glint/node.h"
#include "glint/texture.h"
#include "glint/view.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace glint {

class BakedLayer : public Node {
  public:
    static BakedLayer* create();
    BakedLayer();
    ~BakedLayer() override;

    // ------------------------------------------------------------------ sources

    // The clip (world points) a source is drawn under, asked every frame as its clipping
    // ancestors would have it; nullopt for none.
    using Clip = std::function<std::optional<Rect>()>;
    // Draws `node` and its subtree into the picture, after the sources added before it. The
    // node must lie below this layer's parent. Add the layer to its parent first: a source that
    // is one of its ancestors is then not held (which would keep the screen alive).
    void addNode(Node* node, Clip clip = {});
    // Draws the children of `parent` with draw order from `fromZ` up to below `belowZ` into the
    // picture (children that come and go are followed), after the sources added before.
    void addChildrenOf(Node* parent, int fromZ, int belowZ, Clip clip = {});
    // The children of `layer` are drawn before the sources added last, where they stand, and
    // after the picture: in a frame where one of them reaches over what those sources draw (an
    // effect flying over), the picture is not used and every source is drawn in place.
    void guardAgainst(Node* layer);
    // Gives every source back to its parent.
    void removeAllSources();

    // ------------------------------------------------------------------ drawing

    void visit(RenderContext& ctx, const DrawState& parent) override;
    void onEnter() override;
    void onExit() override;
    // Gives every source back, and lets go of them (the screen is going).
    void cleanup() override;

    // ------------------------------------------------------------------ switches

    // Off, the sources are drawn by their parents again and the layer draws nothing: the screen
    // as it would be without it (for comparing pictures). On by default.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Pictures made so far (each change of the sources makes one).
    uint64_t bakeCount() const { return bakes_; }
    // Whether the last frame showed the picture (rather than the sources in place).
    bool showedPicture() const { return showed_; }

  private:
    struct Source {
        Node* node;
        // Kept alive by the layer, unless it is one of the layer's ancestors (which outlive it;
        // holding one would keep the whole screen alive for ever).
        RefPtr<Node> held;
        bool children = false;  // the children of node in [fromZ, belowZ), not node itself
        int fromZ = 0, belowZ = 0;
        Clip clip;
        std::vector<RefPtr<Node>> guards{};     // layers drawn before it that may reach over it
        uint32_t firstQuad = 0, quadCount = 0;  // what it drew this frame, in quads_
    };
    // One drawQuads() of a source as it was recorded.
    struct Draw {
        const Texture* texture;
        uint64_t version;  // of the texture's pixels
        BlendFunc blend;
        uint32_t firstQuad, quadCount;
        int clip;  // index into clips_, -1 for none
        bool operator==(const Draw&) const = default;
    };
    class Recorder;

    void giveBack(const Source& s);
    // Lets go of the sources that are this layer's ancestors.
    void holdNoAncestor();
    void takeOver(const Source& s);
    // Records what the sources would draw, given the state of this layer's parent.
    void record(const DrawState& parentState);
    bool recordSource(Source& s, const DrawState& parentState);
    // Draws the recorded quads into ctx (into the picture, or in place).
    void replay(RenderContext& ctx) const;
    // Whether a guarded layer's child reaches over its source this frame.
    bool overlapped() const;

    std::vector<Source> sources_;
    bool enabled_ = true;
    // What the sources draw this frame, and what the picture was made from.
    std::vector<Quad> quads_, bakedQuads_;
    std::vector<Draw> draws_, bakedDraws_;
    std::vector<Rect> clips_, bakedClips_;
    PixelRect bakedViewport_;  // how the view showed the canvas when the picture was made
    Rect bakedArea_;
    RefPtr<Texture> picture_;
    uint64_t bakes_ = 0;
    bool showed_ = false;
    bool yielded_ = false;  // the sources were given back for this frame
};

}  // namespace glint
