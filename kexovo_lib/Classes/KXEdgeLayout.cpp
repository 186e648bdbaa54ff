#include "KXEdgeLayout.h"

#include "kx_geometry.h"

#include "glint/texture.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// More copies than this on one side means a window far beyond any screen (a band of a few
// texels still covers a 16:9 window's sides); the rest stays bare.
constexpr int kMaxTilesPerSide = 128;
// Texels of the picture that the continuation covers at least, at each side it continues.
constexpr float kEdgeOverlap = 0.5f;

// Moves the edges of `part` that lie on the edges of `frame` half a texel inwards (where the part
// is more than a texel across), along the axes asked for.
void shrinkAtEdges(glint::Rect& part, const glint::Rect& frame, bool acrossX, bool acrossY) {
    auto axis = [](float& origin, float& size, float lo, float hi) {
        if (size <= 1.f) return;
        float a = origin, b = origin + size;
        if (a <= lo + 0.25f) a = lo + 0.5f;
        if (b >= hi - 0.25f) b = hi - 0.5f;
        origin = a;
        size = b - a;
    };
    if (acrossX) axis(part.origin.x, part.size.width, frame.minX(), frame.maxX());
    if (acrossY) axis(part.origin.y, part.size.height, frame.minY(), frame.maxY());
}

// One axis of a stretched part: a sliver round the centre of texel `texel` (so no neighbour of
// the sheet blends in) drawn `length` points long, or else the picture's own texels under the
// `length` points that start `fromStart` points from the picture's first column (or top row).
void stretchAxis(bool sliver, float texel, float fromStart, float length, float texOrigin,
                 float texScale, float& origin, float& size, float& drawScale) {
    constexpr float kSliver = 1.f / 64.f;
    if (sliver) {
        origin = texOrigin + texel + 0.5f - kSliver * 0.5f;
        size = kSliver;
        drawScale = length / kSliver;
    } else {
        origin = texOrigin + fromStart / texScale;
        size = length / texScale;
        drawScale = texScale;
    }
}

}  // namespace

glint::Rect kx_view_rect_in(const glint::Node* node) {
    const glint::Rect view(kx_view_origin(), kx_view_size());
    if (!node) return view;
    const glint::Point a = node->convertToNodeSpace(glint::Point(view.minX(), view.minY()));
    const glint::Point b = node->convertToNodeSpace(glint::Point(view.maxX(), view.maxY()));
    return glint::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                       std::abs(b.y - a.y));
}

void kx_cover_view(glint::Node* node) {
    if (!node) return;
    const glint::Size content = node->contentSize();
    if (content.width <= 0 || content.height <= 0) return;
    const glint::Rect view(kx_view_origin(), kx_view_size());
    node->setScaleX(view.size.width / content.width);
    node->setScaleY(view.size.height / content.height);
    // The scale turns around the anchor: the anchor goes to its place on the stretched content,
    // less the anchor's own offset where the position names the bottom-left corner.
    const glint::Point a = node->anchorPoint();
    const glint::Point own = node->isPositionRelativeToAnchor()
                                 ? glint::Point()
                                 : glint::Point(a.x * content.width, a.y * content.height);
    node->setPosition(view.origin.x + a.x * view.size.width - own.x,
                      view.origin.y + a.y * view.size.height - own.y);
}

KXEdgeLayout* KXEdgeLayout::create(glint::Node* screen) {
    if (!screen) return nullptr;
    KXEdgeLayout* layout = glint::createNode<KXEdgeLayout>();
    layout->setVisible(false);
    layout->seen_ = glint::Rect(kx_view_origin(), kx_view_size());
    screen->addChild(layout);
    return layout;
}

void KXEdgeLayout::pin(glint::Node* node, float fx, float fy) {
    if (!node) return;
    const glint::Point world =
        node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
    pins_.push_back({glint::RefPtr<glint::Node>(node), fx, fy, world - kx_pos_at(fx, fy)});
    place(pins_.back());
}

void KXEdgeLayout::place(const Pin& p) {
    glint::Node* node = p.node.get();
    const glint::Point target = kx_edge_at(p.fx, p.fy) + p.offset;
    node->setPosition(node->parent() ? node->parent()->convertToNodeSpace(target) : target);
}

void KXEdgeLayout::follow(std::function<void()> place) {
    if (!place) return;
    place();
    follows_.push_back(std::move(place));
}

void KXEdgeLayout::cover(glint::Node* node) {
    if (!node) return;
    covers_.emplace_back(node);
    kx_cover_view(node);
}

void KXEdgeLayout::continueBackdrop(glint::Sprite* picture, std::function<glint::Rect()> area,
                                    KXBackdropEdge how) {
    if (!picture) return;
    backdrops_.push_back({glint::RefPtr<glint::Sprite>(picture), std::move(area), how, {}});
    fill(backdrops_.back());
}

void KXEdgeLayout::relayout() {
    seen_ = glint::Rect(kx_view_origin(), kx_view_size());
    for (const Pin& p : pins_) place(p);
    for (const auto& node : covers_) kx_cover_view(node.get());
    for (const auto& place : follows_) place();
    for (Backdrop& b : backdrops_) fill(b);
}

void KXEdgeLayout::onEnter() {
    Node::onEnter();
    if (!scheduled_) scheduleUpdate();
    scheduled_ = true;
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
    if (!parent || !picture->texture() || picture->isTextureRectRotated()) return;
    const glint::Rect tex = picture->textureRect();
    const float w = picture->contentSize().width * std::abs(picture->scaleX());
    const float h = picture->contentSize().height * std::abs(picture->scaleY());
    if (w <= 0 || h <= 0 || tex.size.width <= 0 || tex.size.height <= 0) return;
    const glint::Rect area = b.area ? b.area() : kx_view_rect_in(parent);
    const glint::Rect box(picture->position().x - w * 0.5f, picture->position().y - h * 0.5f, w, h);
    const float sx = w / tex.size.width, sy = h / tex.size.height;
    auto add = [&](glint::Rect part, glint::Point centre, glint::Vec2 scale, bool flipX, bool flipY,
                   bool besideX, bool besideY) {
        // A part beside the picture that reaches the picture's own edge stops half a texel short
        // of it, so the filtering never blends in the sheet's neighbouring pixels (a seam where
        // copies meet); it is drawn the same size all the same. Along the other axis it keeps
        // the picture's rows (or columns) exactly, lined up with them.
        const glint::Size onScreen(part.size.width * scale.x, part.size.height * scale.y);
        shrinkAtEdges(part, tex, besideX, besideY);
        glint::Sprite* copy = glint::Sprite::createWithTexture(picture->texture(), part);
        if (!copy) return;
        copy->setScaleX(onScreen.width / part.size.width);
        copy->setScaleY(onScreen.height / part.size.height);
        copy->setFlipX(flipX);
        copy->setFlipY(flipY);
        copy->setColor(picture->color());
        copy->setOpacity(picture->opacity());
        copy->setPosition(centre);
        parent->addChild(copy, picture->zOrder());
        b.copies.emplace_back(copy);
    };
    if (b.how.mirror) return mirror(area, box, tex, glint::Vec2(sx, sy), b.how, add);

    // Stretched: the regions beside the picture take one texel column or row each (a sliver
    // round the texel's centre, so no neighbour of the sheet blends in), the corners one texel.
    const bool left = area.minX()<box.minX(), right = area.maxX()> box.maxX();
    const bool below = area.minY()<box.minY(), above = area.maxY()> box.maxY();
    const float ix = std::clamp(b.how.insetX, 0.f, tex.size.width * 0.5f - 1.f);
    const float iy = std::clamp(b.how.insetY, 0.f, tex.size.height * 0.5f - 1.f);
    // The stretch reaches over the inset, and at least over the picture's outermost half texel
    // (which blends in the sheet's neighbouring pixels).
    const float ox = std::max(ix, kEdgeOverlap) * sx, oy = std::max(iy, kEdgeOverlap) * sy;
    const float xs[4] = {area.minX(), box.minX() + (left ? ox : 0.f),
                         box.maxX() - (right ? ox : 0.f), area.maxX()};
    const float ys[4] = {area.minY(), box.minY() + (below ? oy : 0.f),
                         box.maxY() - (above ? oy : 0.f), area.maxY()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
            if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) continue;
            // Texture columns count from the left, rows from the top.
            glint::Rect part = tex;
            glint::Vec2 scale(sx, sy);
            stretchAxis(i != 1, i == 0 ? ix : tex.size.width - 1.f - ix, x0 - box.minX(), x1 - x0,
                        tex.origin.x, sx, part.origin.x, part.size.width, scale.x);
            stretchAxis(j != 1, j == 2 ? iy : tex.size.height - 1.f - iy, box.maxY() - y1, y1 - y0,
                        tex.origin.y, sy, part.origin.y, part.size.height, scale.y);
            add(part, glint::Point((x0 + x1) * 0.5f, (y0 + y1) * 0.5f), scale, false, false, i != 1,
                j != 1);
        }
    }
}

namespace {

// One stretch of a mirrored continuation along an axis: where it lies on screen (s0..s1), the
// texels it shows (t0..t1, counted from the picture's left, or its top for rows) and whether it
// shows them mirrored. Texel t lies at s0 + (t - t0) * scale unmirrored, s1 - (t - t0) * scale
// mirrored; rows run downwards, which the caller turns round.
struct Span {
    float s0, s1, t0, t1;
    bool flip;
};

// The picture's own span, then bands of its outer `band` texels (`inset` texels in from its
// edges, or from texel `from` on both sides when that is not negative) repeated outwards on both
// sides, mirrored and plain in turn, until [lo, hi] is covered; the first band on each side
// covers the inset part of the picture.
int spansOf(float lo, float hi, float start, float size, float texels, float band, float inset,
            float from, Span (&out)[2 * kMaxTilesPerSide + 1]) {
    // Half a texel at least: the picture's own outermost half texel blends in the sheet's
    // neighbouring pixels, so the copy next to it covers that much.
    const float in = std::clamp(inset, kEdgeOverlap, std::max(kEdgeOverlap, texels * 0.25f));
    const float room = texels - 2.f * in;
    const float b = band > 0.f && band < room ? band : room;
    const float scale = size / texels, bw = b * scale;
    const float first = start + in * scale, last = start + size - in * scale;
    const bool fixed = from >= 0.f;
    const float f = std::clamp(from, in, texels - in - b);
    const float lowBand = fixed ? f : in, highBand = fixed ? f : texels - in - b;
    int n = 0;
    out[n++] = {start, start + size, 0.f, texels, false};
    // Only a side the area reaches past gets bands.
    for (int k = 1; k <= kMaxTilesPerSide && lo < start && first - (k - 1) * bw > lo; ++k)
        out[n++] = {first - k * bw, first - (k - 1) * bw, lowBand, lowBand + b, k % 2 == 1};
    for (int k = 1; k <= kMaxTilesPerSide && hi > start + size && last + (k - 1) * bw < hi; ++k)
        out[n++] = {last + (k - 1) * bw, last + k * bw, highBand, highBand + b, k % 2 == 1};
    return n;
}

// The texels of `span` that cover [a, b] of the screen, widened to whole texels (a fraction would
// blend in the sheet's neighbouring frame), and the middle of what they cover on screen.
void partOf(const Span& span, float a, float b, bool rowsDown, float& t0, float& t1,
            float& middle) {
    const float scale = (span.s1 - span.s0) / (span.t1 - span.t0);
    // Mirrored (or, for rows, plain), texels count from the span's far end.
    const bool fromFar = span.flip != rowsDown;
    float f0 = (a - span.s0) / scale, f1 = (b - span.s0) / scale;
    if (fromFar) std::tie(f0, f1) = std::pair((span.s1 - b) / scale, (span.s1 - a) / scale);
    t0 = std::floor(span.t0 + f0);
    t1 = std::min(span.t1, std::ceil(span.t0 + f1));
    t0 = std::max(span.t0, t0);
    const float m = ((t0 + t1) * 0.5f - span.t0) * scale;
    middle = fromFar ? span.s1 - m : span.s0 + m;
}

}  // namespace

template <class Add>
void KXEdgeLayout::mirror(const glint::Rect& area, const glint::Rect& box, const glint::Rect& tex,
                          glint::Vec2 scale, const KXBackdropEdge& how, Add&& add) {
    Span xs[2 * kMaxTilesPerSide + 1], ys[2 * kMaxTilesPerSide + 1];
    const int nx = spansOf(area.minX(), area.maxX(), box.minX(), box.size.width, tex.size.width,
                           how.bandX, how.insetX, how.bandFromX, xs);
    // Rows: the band above the picture is its top rows, the one below its bottom rows; spansOf
    // counts texels upwards, so its ends are swapped round here.
    const int ny = spansOf(area.minY(), area.maxY(), box.minY(), box.size.height, tex.size.height,
                           how.bandY, how.insetY, -1.f, ys);
    for (int j = 0; j < ny; ++j) {
        Span y = ys[j];
        // spansOf gave texels counted from the bottom; rows count from the top.
        std::tie(y.t0, y.t1) = std::pair(tex.size.height - y.t1, tex.size.height - y.t0);
        for (int i = 0; i < nx; ++i) {
            if (i == 0 && j == 0) continue;
            const Span& x = xs[i];
            const float x0 = std::max(x.s0, area.minX()), x1 = std::min(x.s1, area.maxX());
            const float y0 = std::max(y.s0, area.minY()), y1 = std::min(y.s1, area.maxY());
            if (x1 <= x0 || y1 <= y0) continue;
            float u0, u1, cx, v0, v1, cy;
            partOf(x, x0, x1, false, u0, u1, cx);
            partOf(y, y0, y1, true, v0, v1, cy);
            add(glint::Rect(tex.origin.x + u0, tex.origin.y + v0, u1 - u0, v1 - v0),
                glint::Point(cx, cy), scale, x.flip, y.flip, i != 0, j != 0);
        }
    }
}
