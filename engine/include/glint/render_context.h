// Glint render context: the seam between the scene graph and whatever draws it.
//
// Depends on: geometry.h, texture.h.
//
// Design decisions:
// - Nodes describe what they look like as textured, coloured quads in world coordinates; a
//   renderer implements RenderContext and batches or rasterises them. The core never includes a
//   renderer, so it builds and runs with none: without a context the director skips drawing.
// - A visit computes each node's node-to-world transform and its displayed colour once per
//   frame and hands them down in a DrawState, so draw() never walks up the tree.
// - Vertex colours carry the node's displayed colour and opacity as they are (not multiplied by
//   alpha); the renderer applies the texture's alpha convention.
// - A node that knows its picture has no transparency and draws it fully opaque says so with
//   BlendFunc::opaque(): a renderer may then draw it without blending, and skip whatever it
//   covers entirely.
#pragma once

#include <cstddef>
#include <cstdint>

#include "glint/geometry.h"
#include "glint/texture.h"

namespace glint {

// How source and destination colours combine, as OpenGL blend factor values so a GL renderer
// can pass them straight through.
struct BlendFunc {
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;

    // Normal blending for premultiplied-alpha textures (the default).
    static constexpr BlendFunc premultiplied() { return {1, 0x0303}; }
    // Normal blending for straight-alpha textures and untextured colour.
    static constexpr BlendFunc straightAlpha() { return {0x0302, 0x0303}; }
    // Additive blending (glows, sparkles).
    static constexpr BlendFunc additive() { return {0x0302, 1}; }
    // No blending: what is drawn covers what is below. Nodes choose it for pictures without
    // transparency drawn fully opaque, where it gives the pixels normal blending would.
    static constexpr BlendFunc opaque() { return {1, 0}; }
    // Whether drawing a fully opaque source this way leaves just the source (the two normal
    // blends and opaque()): such a draw may go without blending.
    constexpr bool coversWhenOpaque() const {
        return *this == premultiplied() || *this == straightAlpha() || *this == opaque();
    }
};

// One corner of a quad: world position, colour, texture coordinates (0..1, top-left origin).
struct Vertex {
    Vec2 pos;
    Color4B color;
    float u = 0.f;
    float v = 0.f;
};

// Four corners; two triangles bl-br-tl and br-tr-tl.
struct Quad {
    Vertex bl, br, tl, tr;
};

// What a visit knows about the node being drawn and hands on to its children.
struct DrawState {
    AffineTransform world;     // node-to-world transform of the node
    Color3B color;             // the node's displayed colour (after cascading)
    uint8_t opacity = 255;     // the node's displayed opacity (after cascading)
    Color3B childTint;         // what the children's colours are multiplied by (white: none)
    uint8_t childAlpha = 255;  // what the children's opacities are multiplied by
};

// Implemented by renderers; receives everything the scene graph draws in one frame.
class RenderContext {
  public:
    virtual ~RenderContext() = default;
    // Called by the director before the running scene is visited.
    virtual void beginFrame() {}
    // Called by the director after the visit.
    virtual void endFrame() {}
    // Draws quads in world coordinates; `texture` null means solid colour.
    virtual void drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads,
                           size_t count) = 0;
    // Limits what is drawn from now on to a rectangle in world points (null: no limit). Quads
    // submitted earlier keep the clip they were submitted under, so a batching renderer
    // flushes here. Clipping nodes call it from their visit().
    virtual void setClipRect(const Rect* worldRect) { (void)worldRect; }
};

}  // namespace glint
