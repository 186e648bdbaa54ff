/*
 * Draws a set of nodes once into a window-sized texture and shows that texture for as long as
 * their drawing stays the same. Sources are marked as drawn elsewhere, and on each visit the layer
 * has them draw into a recorder instead of the screen. The recorded quads, draws and clips are
 * compared with those behind the current picture, and only a difference makes it anew. Where a
 * picture can't be used, the recording is replayed directly. When guarded content overlaps a
 * source, the sources go back to drawing themselves for that frame.
 */
#include "glint/baked_layer.h"

#include "glint/log.h"
#include "glint/particle_system.h"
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
        // The version is stored beside the pointer, so a texture with new content, or another at
        // the same address, makes the recording differ. The first index is taken before the quads
        // are appended.
        layer_.draws_.push_back({texture, texture ? texture->version() : 0, blend,
                                 uint32_t(q.size()), uint32_t(count), clip_});
        q.insert(q.end(), quads, quads + count);
    }
    void setClipRect(const Rect* worldRect) override {
        if (!worldRect) {
            clip_ = -1;
            return;
        }
        // Draws refer to a clip by its index, with -1 for none. The rectangle itself is copied, so
        // the caller's need not outlive the call.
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
    // Climbs from node to top, noting the way, then walks back down to build the state. Meeting
    // the root first means that top is no ancestor; that gives nullopt, as does a path of more
    // than 32 levels.
    for (const Node* n = node; n != top; n = n->parent()) {
        if (!n || depth == kMaxDepth) return std::nullopt;
        path[depth++] = n;
    }
    DrawState s = topState;
    while (depth > 0) {
        const Node* n = path[--depth];
        if (!n->isVisible() || n->isDrawnElsewhere()) return std::nullopt;
        s = n->drawStateFrom(s);
        // A transform without an inverse, such as a scale of zero, flattens everything below it,
        // so nothing would show.
        if (!s.world.isInvertible()) return std::nullopt;
    }
    return s;
}

// Compares bytes, so values that are equal but stored differently, like 0 and -0, count as a
// change. That costs a new picture but never shows a stale one.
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
    if (s.children) s.node->setChildrenDrawnElsewhere(s.fromZ, s.belowZ);
    else s.node->setDrawnElsewhere(true);
}

void BakedLayer::giveBack(const Source& s) {
    // The empty range from 0 to 0 takes in no child, which undoes the earlier range.
    if (s.children) s.node->setChildrenDrawnElsewhere(0, 0);
    else s.node->setDrawnElsewhere(false);
}

void BakedLayer::addNode(Node* node, Clip clip) {
    if (!node) return;
    sources_.push_back({.node = node, .held = node, .clip = std::move(clip)});
    holdNoAncestor();
    if (enabled_) takeOver(sources_.back());
}

void BakedLayer::addChildrenOf(Node* parent, int fromZ, int belowZ, Clip clip) {
    // The range includes fromZ and excludes belowZ: 2 and 5 take the children at 2, 3 and 4. An
    // empty range is ignored.
    if (!parent || fromZ >= belowZ) return;
    sources_.push_back({.node = parent,
                        .held = parent,
                        .children = true,
                        .fromZ = fromZ,
                        .belowZ = belowZ,
                        .clip = std::move(clip)});
    holdNoAncestor();
    if (enabled_) takeOver(sources_.back());
}

// An ancestor keeps the layer alive through its children, so a strong hold on it from here would
// close a ring. The node pointer itself stays set, and the source keeps working.
void BakedLayer::holdNoAncestor() {
    for (Source& s : sources_)
        for (const Node* n = parent(); n && s.held; n = n->parent())
            if (n == s.node) s.held = nullptr;
}

void BakedLayer::cleanup() {
    removeAllSources();
    Node::cleanup();
}

void BakedLayer::onEnter() {
    // Repeated here because the layer may have been given a parent after its sources were added.
    holdNoAncestor();
    Node::onEnter();
}

// Applies to the source added last, so it must follow that addNode or addChildrenOf call. With no
// sources it does nothing.
void BakedLayer::guardAgainst(Node* layer) {
    if (layer && !sources_.empty()) sources_.back().guards.push_back(layer);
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

bool BakedLayer::recordSource(Source& s, const DrawState& parentState) {
    Recorder recorder(*this);
    s.firstQuad = uint32_t(quads_.size());
    struct Count {
        Source& s;
        const std::vector<Quad>& q;
        // Runs on every way out of recordSource, so a hidden or rejected source ends with its true
        // count, zero, instead of that of the last frame.
        ~Count() { s.quadCount = uint32_t(q.size()) - s.firstQuad; }
    } count{s, quads_};
    // The holder is the node whose state the recorded nodes inherit: the source itself when its
    // children are baked, otherwise its parent. It must be the layer's parent or lie below it,
    // because parentState is the only state known here.
    const Node* holder = s.children ? s.node : s.node->parent();
    bool below = false;
    for (const Node* n = holder; n && !below; n = n->parent()) below = n == parent();
    if (!below) return false;
    const std::optional<DrawState> state = stateBelow(parent(), parentState, holder);
    if (!state) return true;  // hidden: draws nothing
    const std::optional<Rect> clip = s.clip ? s.clip() : std::nullopt;
    if (clip) recorder.setClipRect(&*clip);
    if (s.children) {
        for (Node* child : s.node->children()) {
            // Stopping at the first child past the range relies on the children being sorted by z
            // order. The layer skips itself below, or it would visit itself without end when it
            // sits among the children it bakes.
            if (child->zOrder() >= s.belowZ) break;
            if (child->zOrder() >= s.fromZ && child != this) child->visit(recorder, *state);
        }
    } else {
        // The mark is lifted for this one visit so that the node draws into the recorder, then set
        // again so that the ordinary pass leaves it out.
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
    // The index moves on only when a source is kept, since erasing one brings the next into its
    // place.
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

namespace {

// The box a node and what it holds cover in the world (with its world transform `world`).
void reach(const Node& n, const AffineTransform& world, Rect& box, bool& any) {
    // A hidden node leaves out its whole subtree. The flag any says whether box holds something
    // yet; the first box replaces it, so the empty start value doesn't stretch the union to the
    // origin.
    if (!n.isVisible()) return;
    Rect own;
    if (auto* particles = dynamic_cast<const ParticleSystem*>(&n))
        own = particles->particleBounds(world);
    else own = world.applyRect(Rect(Point(), n.contentSize()));
    if (own.size.width > 0 && own.size.height > 0) {
        box = any ? box.unionWith(own) : own;
        any = true;
    }
    for (const Node* child : n.children())
        reach(*child, world.concat(child->nodeToParentTransform()), box, any);
}

}  // namespace

// Tests bounding boxes, so it may report an overlap where the shapes themselves don't meet. Only
// sources that have guards and drew something this time are tested, which is why record must run
// first.
bool BakedLayer::overlapped() const {
    for (const Source& s : sources_) {
        if (s.guards.empty() || s.quadCount == 0) continue;
        Rect drawn;
        for (uint32_t i = 0; i < s.quadCount; ++i) {
            const Quad& q = quads_[s.firstQuad + i];
            const Rect b = Rect(q.bl.pos, Size())
                               .unionWith(Rect(q.br.pos, Size()))
                               .unionWith(Rect(q.tl.pos, Size()))
                               .unionWith(Rect(q.tr.pos, Size()));
            drawn = i == 0 ? b : drawn.unionWith(b);
        }
        for (const RefPtr<Node>& layer : s.guards) {
            if (!layer->isVisible()) continue;
            const AffineTransform world = layer->nodeToWorldTransform();
            for (const Node* child : layer->children()) {
                // Children drawn elsewhere are not painted in this layer's place, so they can't
                // cover the source from here.
                if (layer->isChildDrawnElsewhere(child)) continue;
                Rect box;
                bool any = false;
                reach(*child, world.concat(child->nodeToParentTransform()), box, any);
                // Boxes that merely share an edge have an intersection without area and don't
                // count.
                if (any && box.intersects(drawn) && box.intersection(drawn).size.width > 0 &&
                    box.intersection(drawn).size.height > 0)
                    return true;
            }
        }
    }
    return false;
}

// Sets the clip only where it changes between draws and clears it at the end. It takes for granted
// that no clip is set when it starts.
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
    // After a yielded frame the sources are taken over again, so each visit tests the overlap
    // afresh and baking resumes once the way is clear.
    if (yielded_) {
        for (const Source& s : sources_) takeOver(s);
        yielded_ = false;
    }
    record(parentState);
    if (overlapped()) {
        // Drawn where they stand, under what reaches over them, as without the layer.
        for (const Source& s : sources_) giveBack(s);
        yielded_ = true;
        return;
    }

    auto* renderer = dynamic_cast<Renderer*>(&ctx);
    // The picture covers the whole window, so it may only go onto a screen where nothing has been
    // drawn yet. An opaque clear colour is needed for the picture to be opaque too.
    if (!renderer || !renderer->atFreshScreen() || renderer->clearColor().a < 1.f) {
        replay(ctx);
        return;
    }
    const View& view = renderer->view();
    Size window = view.frameSize();
    if (window.width <= 0 || window.height <= 0) window = view.designResolution();
    const int w = int(window.width), h = int(window.height);
    // The viewport and drawn area belong to the test because the same quads land on other pixels
    // when either changes.
    const bool current = picture_ && picture_->pixelsWide() == w && picture_->pixelsHigh() == h &&
                         bakedViewport_ == view.drawnViewport() && bakedArea_ == view.drawnArea() &&
                         sameQuads(quads_, bakedQuads_) && draws_ == bakedDraws_ &&
                         clips_ == bakedClips_;
    if (!current) {
        if (!picture_ || picture_->pixelsWide() != w || picture_->pixelsHigh() != h) {
            picture_ = Texture::createRenderTarget(w, h, false, "baked layer");
            // Shown pixel for pixel: nearest sampling copies it exactly.
            if (picture_) picture_->setSmooth(false);
        }
        // If no target can be made or begun, the frame is drawn directly and the dropped picture
        // is tried again on the next visit.
        if (!picture_ || !renderer->beginScreenTarget(picture_.get())) {
            picture_ = nullptr;
            replay(ctx);
            return;
        }
        replay(*renderer);
        renderer->endTarget();
        // Made on the opaque clear colour, blended "over": opaque everywhere.
        picture_->setOpaqueContent(true);
        // Swapping keeps both sets of buffers allocated. What is left in quads_, draws_ and clips_
        // is the older recording, which the next record clears.
        std::swap(quads_, bakedQuads_);
        std::swap(draws_, bakedDraws_);
        std::swap(clips_, bakedClips_);
        bakedViewport_ = view.drawnViewport();
        bakedArea_ = view.drawnArea();
        ++bakes_;
    }
    // The whole window, corner for corner (pixels count from the top-left).
    const Color4B white{255, 255, 255, 255};
    Quad q;
    // The corners go from window pixels back to points because the renderer maps points to pixels
    // again. In texture coordinates v = 0 is the top row, matching the window's top edge.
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
