// A render context that keeps what nodes submit, so tests can look at the quads a node draws
// (positions, colours, texture coordinates, textures and blend functions) without a GPU.
#pragma once

#include "glint/render_context.h"

#include <vector>

namespace glint_test {

class QuadRecorder : public glint::RenderContext {
  public:
    struct Call {
        const glint::Texture* texture;
        glint::BlendFunc blend;
        std::vector<glint::Quad> quads;
    };
    std::vector<Call> calls;

    void drawQuads(const glint::Texture* texture, glint::BlendFunc blend, const glint::Quad* quads,
                   size_t count) override {
        calls.push_back({texture, blend, std::vector<glint::Quad>(quads, quads + count)});
    }
    // Every quad of every call, in order.
    std::vector<glint::Quad> allQuads() const {
        std::vector<glint::Quad> all;
        for (const auto& c : calls) all.insert(all.end(), c.quads.begin(), c.quads.end());
        return all;
    }
};

}  // namespace glint_test
