#include "glint/baked_layer.h"

#include "glint/log.h"
#include "glint/renderer.h"
#include "glint/view.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace glint {

// Writes down what the sources draw instead of drawing it.
class BakedLayer::Recorder final : public RenderContext {
  public:
    explicit Recorder(BakedLayer& layer) : layer_(layer) {}
    void drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads,
                   size_t count) override {
        if (count == 0 || !quads) return;
        std::vector<Quad>& q = layer_.quads_;
        layer_.draws_.push_back({texture, texture ? texture->version() : 0, blend,
                                 uint32_t(q.size()), uint32_t(count), clip_});
        q.insert(q.end(), quads, quads + count);
    }
    void setClipRect(const Rect* worldRect) override {
        if (!worldRect) {
            clip_ = -1;
            return;
        }
        clip_ = int(layer_.clips_.size());
        layer_.clips_.push_back(*worldRect);
    }

  private:
    BakedLayer& layer_;
    int clip_ = -1;
};

namespace {

// The state `node` hands its children, built down from `top` (whose own state that is) through
// the nodes between; nullopt when any of them hides the node.
std::optional<DrawState> stateBelow(const Node* top, const DrawState& topState, const Node* node) {
    // Few levels lie between a screen and what it bakes.
    constexpr int kMaxDepth = 32;
    const Node* path[kMaxDepth];
    int depth = 0;
    for (const Node* n = node; n != top; n = n->parent()) {
        if (!n || depth == kMaxDepth) return std::nullopt;
        path[depth++] = n;
    }
    DrawState s = topState;
    while (depth > 0) {
        const Node* n = path[--depth];
        if (!n->isVisible() || n->isDrawnElsewhere()) return std::nullopt;
        s = n->drawStateFrom(s);
        if (!s.world.isInvertible()) return std::nullopt;
    }
    return s;
}

bool sameQuads(const std::vector<Quad>& a, const std::vector<Quad>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Quad)) == 0);
}

}  // namespace

BakedLayer* BakedLayer::create() { return createNode<BakedLayer>(); }

BakedLayer::BakedLayer() = default;

BakedLayer::~BakedLayer() { removeAllSources(); }

// ---------------------------------------------------------------------------------------------
// Sources

void BakedLayer::takeOver(const Source& s) {
    if (s.children) s.node->setChildrenDrawnElsewhereBelow(s.zBelow);
    else s.node->setDrawnElsewhere(true);
}

void BakedLayer::giveBack(const Source& s) {
    if (s.children) s.node->setChildrenDrawnElsewhereBelow(INT_MIN);
    else s.node->setDrawnElsewhere(false);
}

void BakedLayer::addNode(Node* node, std::optional<Rect> clip) {
    if (!node) return;
    sources_.push_back({node, false, 0, clip});
    if (enabled_) takeOver(sources_.back());
}

void BakedLayer::addChildrenOf(Node* parent, int zBelow, std::optional<Rect> clip) {
    if (!parent) return;
    sources_.push_back({parent, true, zBelow, clip});
    if (enabled_) takeOver(sources_.back());
}

void BakedLayer::removeAllSources() {
    for (const Source& s : sources_) giveBack(s);
    sources_.clear();
    picture_ = nullptr;
}

void BakedLayer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (const Source& s : sources_) enabled ? takeOver(s) : giveBack(s);
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool BakedLayer::recordSource(const Source& s, const DrawState& parentState) {
    Recorder recorder(*this);
    const Node* holder = s.children ? s.node.get() : s.node->parent();
    bool below = false;
    for (const Node* n = holder; n && !below; n = n->parent()) below = n == parent();
    if (!below) return false;
    const std::optional<DrawState> state = stateBelow(parent(), parentState, holder);
    if (!state) return true;  // hidden: draws nothing
    if (s.clip) recorder.setClipRect(&*s.clip);
    if (s.children) {
        for (Node* child : s.node->children()) {
            if (child->zOrder() >= s.zBelow) break;
            child->visit(recorder, *state);
        }
    } else {
        s.node->setDrawnElsewhere(false);
        s.node->visit(recorder, *state);
        s.node->setDrawnElsewhere(true);
    }
    return true;
}

void BakedLayer::record(const DrawState& parentState) {
    quads_.clear();
    draws_.clear();
    clips_.clear();
    for (size_t i = 0; i < sources_.size();) {
        if (recordSource(sources_[i], parentState)) {
            ++i;
            continue;
        }
        logError("BakedLayer: a source is no longer below the layer's parent; given back");
        giveBack(sources_[i]);
        sources_.erase(sources_.begin() + std::ptrdiff_t(i));
    }
}

void BakedLayer::replay(RenderContext& ctx) const {
    int clip = -1;
    for (const Draw& d : draws_) {
        if (d.clip != clip) {
            clip = d.clip;
            ctx.setClipRect(clip < 0 ? nullptr : &clips_[size_t(clip)]);
        }
        ctx.drawQuads(d.texture, d.blend, &quads_[d.firstQuad], d.quadCount);
    }
    if (clip >= 0) ctx.setClipRect(nullptr);
}

void BakedLayer::visit(RenderContext& ctx, const DrawState& parentState) {
    showed_ = false;
    if (!enabled_ || !isVisible() || sources_.empty()) return;
    record(parentState);

    auto* renderer = dynamic_cast<Renderer*>(&ctx);
    if (!renderer || !renderer->atFreshScreen() || renderer->clearColor().a < 1.f) {
        replay(ctx);
        return;
    }
    const View& view = renderer->view();
    Size window = view.frameSize();
    if (window.width <= 0 || window.height <= 0) window = view.designResolution();
    const int w = int(window.width), h = int(window.height);
    const bool current = picture_ && picture_->pixelsWide() == w && picture_->pixelsHigh() == h &&
                         bakedViewport_ == view.viewport() && sameQuads(quads_, bakedQuads_) &&
                         draws_ == bakedDraws_ && clips_ == bakedClips_;
    if (!current) {
        if (!picture_ || picture_->pixelsWide() != w || picture_->pixelsHigh() != h) {
            picture_ = Texture::createRenderTarget(w, h, false, "baked layer");
            // Shown pixel for pixel: nearest sampling copies it exactly.
            if (picture_) picture_->setSmooth(false);
        }
        if (!picture_ || !renderer->beginScreenTarget(picture_.get())) {
            picture_ = nullptr;
            replay(ctx);
            return;
        }
        replay(*renderer);
        renderer->endTarget();
        // Made on the opaque clear colour, blended "over": opaque everywhere.
        picture_->setOpaqueContent(true);
        std::swap(quads_, bakedQuads_);
        std::swap(draws_, bakedDraws_);
        std::swap(clips_, bakedClips_);
        bakedViewport_ = view.viewport();
        ++bakes_;
    }
    // The whole window, corner for corner (pixels count from the top-left).
    const Color4B white{255, 255, 255, 255};
    Quad q;
    q.tl = {view.windowToPoint(Vec2(0, 0)), white, 0.f, 0.f};
    q.tr = {view.windowToPoint(Vec2(window.width, 0)), white, 1.f, 0.f};
    q.bl = {view.windowToPoint(Vec2(0, window.height)), white, 0.f, 1.f};
    q.br = {view.windowToPoint(Vec2(window.width, window.height)), white, 1.f, 1.f};
    renderer->drawQuads(picture_.get(), BlendFunc::opaque(), &q, 1);
    showed_ = true;
}

void BakedLayer::onExit() {
    // The picture is the window's; a screen that comes back makes it again.
    picture_ = nullptr;
    bakedQuads_.clear();
    bakedDraws_.clear();
    bakedClips_.clear();
    Node::onExit();
}

}  // namespace glint
