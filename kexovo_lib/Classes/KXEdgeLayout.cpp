#include "KXEdgeLayout.h"

#include "kx_geometry.h"

#include "glint/sprite_frame.h"
#include "glint/texture.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// More copies than this on one side means a window far beyond any screen; the rest stays bare.
constexpr int kMaxTilesPerSide = 8;

}  // namespace

glint::Rect kx_view_rect_in(const glint::Node* node) {
    const glint::Rect view(kx_view_origin(), kx_view_size());
    if (!node) return view;
    const glint::Point a = node->convertToNodeSpace(glint::Point(view.minX(), view.minY()));
    const glint::Point b = node->convertToNodeSpace(glint::Point(view.maxX(), view.maxY()));
    return glint::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                       std::abs(b.y - a.y));
}

KXEdgeLayout* KXEdgeLayout::create(glint::Node* screen) {
    if (!screen) return nullptr;
    KXEdgeLayout* layout = glint::createNode<KXEdgeLayout>();
    layout->setVisible(false);
    screen->addChild(layout);
    return layout;
}

void KXEdgeLayout::pin(glint::Node* node, float fx, float fy) {
    if (!node) return;
    const glint::Point world =
        node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
    pins_.push_back({glint::RefPtr<glint::Node>(node), fx, fy, world - kx_pos_at(fx, fy)});
    const Pin& p = pins_.back();
    const glint::Point target = kx_edge_at(p.fx, p.fy) + p.offset;
    node->setPosition(node->parent() ? node->parent()->convertToNodeSpace(target) : target);
}

void KXEdgeLayout::follow(std::function<void()> place) {
    if (!place) return;
    place();
    follows_.push_back(std::move(place));
}

void KXEdgeLayout::continueBackdrop(glint::Sprite* picture, std::function<glint::Rect()> area) {
    if (!picture) return;
    backdrops_.push_back({glint::RefPtr<glint::Sprite>(picture), std::move(area), {}});
    fill(backdrops_.back());
}

void KXEdgeLayout::relayout() {
    seen_ = glint::Rect(kx_view_origin(), kx_view_size());
    for (const Pin& p : pins_) {
        glint::Node* node = p.node.get();
        const glint::Point target = kx_edge_at(p.fx, p.fy) + p.offset;
        node->setPosition(node->parent() ? node->parent()->convertToNodeSpace(target) : target);
    }
    for (const auto& place : follows_) place();
    for (Backdrop& b : backdrops_) fill(b);
}

void KXEdgeLayout::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // Back from a screen pushed over this one: the window may have changed meanwhile.
    update(0.f);
}

void KXEdgeLayout::update(float) {
    if (glint::Rect(kx_view_origin(), kx_view_size()) != seen_) relayout();
}

size_t KXEdgeLayout::backdropCopies() const {
    size_t n = 0;
    for (const Backdrop& b : backdrops_) n += b.copies.size();
    return n;
}

void KXEdgeLayout::fill(Backdrop& b) {
    for (auto& copy : b.copies) copy->removeFromParent();
    b.copies.clear();
    glint::Sprite* picture = b.picture.get();
    glint::Node* parent = picture->parent();
    glint::SpriteFrame* frame = picture->frame();
    if (!parent || !frame || frame->isRotated() || picture->isTextureRectRotated()) return;
    const glint::Rect tex = picture->textureRect();
    const float w = picture->contentSize().width * std::abs(picture->scaleX());
    const float h = picture->contentSize().height * std::abs(picture->scaleY());
    if (w <= 0 || h <= 0 || tex.size.width <= 0 || tex.size.height <= 0) return;
    const glint::Rect area = b.area ? b.area() : kx_view_rect_in(parent);
    const glint::Rect box(picture->position().x - w * 0.5f, picture->position().y - h * 0.5f, w,
                          h);
    auto tiles = [](float lo, float hi, float start, float size) {
        const int first = std::max(-kMaxTilesPerSide, int(std::floor((lo - start) / size)));
        const int last = std::min(kMaxTilesPerSide, int(std::ceil((hi - start) / size)) - 1);
        return std::pair<int, int>(first, last);
    };
    const auto [i0, i1] = tiles(area.minX(), area.maxX(), box.minX(), w);
    const auto [j0, j1] = tiles(area.minY(), area.maxY(), box.minY(), h);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            if (i == 0 && j == 0) continue;
            const glint::Rect tile(box.minX() + i * w, box.minY() + j * h, w, h);
            const float x0 = std::max(tile.minX(), area.minX()),
                        x1 = std::min(tile.maxX(), area.maxX());
            const float y0 = std::max(tile.minY(), area.minY()),
                        y1 = std::min(tile.maxY(), area.maxY());
            if (x1 <= x0 || y1 <= y0) continue;
            const bool flipX = (i % 2) != 0, flipY = (j % 2) != 0;
            // The part of the tile on screen, as fractions of the picture from its left and
            // from its top (texture rows run downwards), mirrored where the tile is.
            float u0 = (x0 - tile.minX()) / w, u1 = (x1 - tile.minX()) / w;
            float t0 = (tile.maxY() - y1) / h, t1 = (tile.maxY() - y0) / h;
            if (flipX) std::tie(u0, u1) = std::pair(1.f - u1, 1.f - u0);
            if (flipY) std::tie(t0, t1) = std::pair(1.f - t1, 1.f - t0);
            // Whole texture pixels, widened outwards: a fraction would blend in the sheet's
            // neighbouring frame.
            const float px0 = std::floor(u0 * tex.size.width),
                        px1 = std::ceil(u1 * tex.size.width);
            const float py0 = std::floor(t0 * tex.size.height),
                        py1 = std::ceil(t1 * tex.size.height);
            const glint::Rect part(tex.origin.x + px0, tex.origin.y + py0, px1 - px0, py1 - py0);
            glint::Sprite* copy = glint::Sprite::createWithTexture(picture->texture(), part);
            if (!copy) continue;
            const float sx = w / tex.size.width, sy = h / tex.size.height;
            copy->setScaleX(sx);
            copy->setScaleY(sy);
            copy->setFlipX(flipX);
            copy->setFlipY(flipY);
            copy->setColor(picture->color());
            copy->setOpacity(picture->opacity());
            // The middle of the widened part on screen: texture columns run from the tile's left
            // (its right when mirrored), rows from its top (its bottom when mirrored).
            const float cx = (px0 + px1) * 0.5f * sx, cy = (py0 + py1) * 0.5f * sy;
            copy->setPosition(flipX ? tile.maxX() - cx : tile.minX() + cx,
                              flipY ? tile.minY() + cy : tile.maxY() - cy);
            parent->addChild(copy, picture->zOrder());
            b.copies.emplace_back(copy);
        }
    }
}
