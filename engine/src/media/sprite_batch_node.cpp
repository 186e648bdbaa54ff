/*
 * Keeps sprites of one texture together under a single node and gives each accepted sprite a back
 * pointer to it. Creation from a file name gets the texture from the shared cache and then takes
 * the same path as creation from a texture. Removing sprites or destroying the node clears the
 * pointer, so a sprite that lives on does not refer to a dead batch.
 */
#include "glint/sprite_batch_node.h"

#include "glint/log.h"
#include "glint/texture_cache.h"

namespace glint {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, size_t capacity) {
    Texture* texture = TextureCache::shared().addImage(imageFile);
    if (!texture) {
        logError("sprite batch: the image %s cannot be loaded", imageFile.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    if (!texture) {
        logError("sprite batch: null texture");
        return nullptr;
    }
    return createNode<SpriteBatchNode>(texture, capacity);
}

SpriteBatchNode::SpriteBatchNode(Texture* texture, size_t capacity)
    : texture_(texture), capacity_(capacity) {}

SpriteBatchNode::~SpriteBatchNode() {
    for (Node* child : children())
        if (auto* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
}

void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A null child passes both checks and is left to Node::addChild.
    if (child && !sprite) {
        logError("sprite batch of %s: only sprites can be added", texture_->debugName().c_str());
        return;
    }
    if (sprite && sprite->texture() != texture_.get()) {
        logError("sprite batch of %s: a sprite of another texture (%s) cannot be added",
                 texture_->debugName().c_str(),
                 sprite->texture() ? sprite->texture()->debugName().c_str() : "none");
        return;
    }
    // The base class may refuse the child, so the pointer is set only if the count grew.
    size_t before = childCount();
    Node::addChild(child, z, tag);
    if (sprite && childCount() > before) sprite->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A sprite of another parent keeps its batch pointer.
    bool mine = child && child->parent() == this;
    if (sprite && mine) sprite->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildren(bool cleanup) {
    // Must run before the base call, while the children can still be listed.
    for (Node* child : children())
        if (auto* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
    Node::removeAllChildren(cleanup);
}

}  // namespace glint
