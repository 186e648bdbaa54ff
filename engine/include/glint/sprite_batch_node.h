// Glint sprite batch: a parent for many sprites of one texture.
//
// Depends on: node.h, sprite.h, texture_cache.h.
//
// Design decisions:
// - The renderer already draws consecutive quads of one texture and blend function with one
//   call, so a batch needs no drawing of its own: it guarantees the condition by accepting only
//   sprites of its texture as children (anything else is refused with a logged error), and its
//   children then draw as one run.
// - The capacity is a hint kept for callers that size batches; children are stored like any
//   node's.
#pragma once

#include <cstddef>
#include <string>

#include "glint/node.h"
#include "glint/sprite.h"
#include "glint/texture.h"

namespace glint {

class SpriteBatchNode : public Node {
  public:
    static constexpr size_t kDefaultCapacity = 29;

    // A batch for the texture of an image file (through the texture cache); null when the
    // image cannot be loaded.
    static SpriteBatchNode* create(const std::string& imageFile,
                                   size_t capacity = kDefaultCapacity);
    // A batch for `texture`; null for a null texture.
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);

    SpriteBatchNode(Texture* texture, size_t capacity);
    ~SpriteBatchNode() override;

    Texture* texture() const { return texture_.get(); }
    size_t capacity() const { return capacity_; }

    // Accepts sprites of the batch's texture only.
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

  private:
    RefPtr<Texture> texture_;
    size_t capacity_;
};

}  // namespace glint
