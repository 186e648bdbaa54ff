// PageGame: the window's edges. The board keeps its rows and its place on the canvas on every
// window; the top bar moves to the window's top and the bottom bar to its bottom, and the
// backdrop between and beside them carries on to the window's edges: the background (with the
// board's frame) stretches its outer column, the two bars' plates repeat a narrow band of their
// outer columns, so the colours and the gold edges run on and the frame is not repeated. On the
// design's own window nothing moves and nothing is added.
#include "PageGame.h"

#include "board/game.h"
#include "kexovo.h"

#include "glint/sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// The bottom bar's plate has rounded top corners; its straight middle, from 24 columns in,
// carries it on, mirrored like the top panel's (a wide band: nothing is drawn on the plate, so
// a few copies cover a wide window's sides).
constexpr KXBackdropEdge kPlateEdge{.bandX = 200.f, .bandY = 4.f, .insetX = 24.f};
// The top panel carries on as a few of its outer columns, mirrored over and over: its dithered
// grain then runs on unbroken (a stretched column would draw it out into stripes). The eight
// columns from the eighth on its left hold only the bar's plain edge on every mode's panel,
// past its rounded lower corner (which would show as bumps along the gold edge); on the right
// the booster seat reaches almost to the edge (on the ice panel to the last four columns), so
// both sides repeat the left's.
constexpr KXBackdropEdge kPanelEdge{.bandX = 8.f, .bandY = 4.f, .insetX = 4.f, .bandFromX = 8.f};
// The top panel's gold edge fades out in its lowest rows of art (the eighth from the bottom half
// covered, the seven below it clear): the background stays under them, and under a row more that
// bilinear sampling of a panel at a fraction of a pixel reaches, or the window's clear colour
// shows through as a dark line under the edge.
constexpr float kPanelSoftRows = 9.f;
// The background carries on as one column stretched outwards: its sky is a smooth gradient
// with stars, and repeated columns would repeat the stars in rows. The outermost columns hold a
// few stars, which the stretch would draw out into lines; ten columns in, the sky is clear.
constexpr float kBackgroundSkyInset = 10.f;

}  // namespace

void PageGame::splitBottomPlate() {
    // The background's lowest rows are the bottom bar's plate (the bar's hidden anchor is the
    // same picture): the plate goes with the bar, the rest stays round the board.
    auto* bg = static_cast<glint::Sprite*>(background_);
    const glint::Rect r = bg->textureRect();
    const float h = bottomAnchor->contentSize().height;
    backgroundRect_ = r;
    backgroundCentre_ = bg->position();
    if (bg->isTextureRectRotated() || h <= 0 || h >= r.size.height) return;
    const glint::Point bottom(backgroundCentre_.x, backgroundCentre_.y - r.size.height * 0.5f);
    bottomPlate_ = glint::Sprite::createWithTexture(
        bg->texture(), glint::Rect(r.origin.x, r.origin.y + r.size.height - h, r.size.width, h));
    bottomPlate_->setPosition(bottomLayer->convertToNodeSpace(bottom) + glint::Vec2(0, h * 0.5f));
    // Under everything of the bar, and drawn right after the background (one draw call).
    bottomLayer->addChild(bottomPlate_, Z::kPlate);
    backgroundRect_.size.height -= h;
    backgroundCentre_.y += h * 0.5f;
    bg->setTextureRect(backgroundRect_);
    bg->setPosition(backgroundCentre_);
}

void PageGame::keepBarsToEdges() {
    edges_ = KXEdgeLayout::create(this);
    edges_->pin(topLayer, 0.5f, 1.f);
    edges_->pin(bottomLayer, 0.5f, 0.f);
    edges_->follow([this] { coverWithGuard(panelLayer); });
    edges_->follow([this] {
        const glint::Rect clip = between_->getVisibleRect();
        between_->setVisibleRect(kx_view_origin().x, clip.minY(), kx_view_size().width,
                                 clip.size.height);
    });
}

void PageGame::coverWithGuard(glint::Node* panel) {
    glint::Node* guard = panel ? panel->childByTag(kPanelGuardTag) : nullptr;
    if (!guard) return;
    // Scaled 1.2 round the canvas's middle the guard covers the design's windows; a window that
    // shows more gets it stretched over the whole of it.
    guard->setScale(1.2f);
    guard->setPosition(kx_pos_mm(0, 0));
    const glint::Size s = guard->contentSize() * 1.2f;
    const glint::Point c = guard->position();
    const glint::Rect box(c.x - s.width * 0.5f, c.y - s.height * 0.5f, s.width, s.height);
    const glint::Rect view(kx_view_origin(), kx_view_size());
    if (box.minX() > view.minX() || box.maxX() < view.maxX() || box.minY() > view.minY() ||
        box.maxY() < view.maxY())
        kx_cover_view(guard);
}

glint::Rect PageGame::beyondCanvas(const glint::Node* space, const glint::Rect& box) const {
    const glint::Rect view = kx_view_rect_in(space);
    const glint::Point c0 = space->convertToNodeSpace(kx_pos_at(0, 0));
    const glint::Point c1 = space->convertToNodeSpace(kx_pos_at(1, 1));
    const float x0 = view.minX() < c0.x - 0.5f ? view.minX() : box.minX();
    const float x1 = view.maxX() > c1.x + 0.5f ? view.maxX() : box.maxX();
    return glint::Rect(x0, box.minY(), x1 - x0, box.size.height);
}

void PageGame::continueBackdrop(glint::Sprite* panel) {
    topPanel_ = panel;
    edges_->follow([this] { trimBackground(); });
    // Score effects fly to the score label, wherever the bar and the board are.
    edges_->follow([this] {
        mGame::m_mtp_osocre =
            board->convertToNodeSpace(topLayer->convertToWorldSpace(scoreLabel->position()));
    });

    auto boxOf = [](const glint::Node* n) {
        const glint::Size s(n->contentSize().width * n->scaleX(),
                            n->contentSize().height * n->scaleY());
        return glint::Rect(n->position().x - s.width * 0.5f, n->position().y - s.height * 0.5f,
                           s.width, s.height);
    };
    // The top panel: beside it, and above it where the window is taller than the bars reach.
    edges_->continueBackdrop(
        panel,
        [this, boxOf] {
            glint::Rect r = beyondCanvas(topLayer, boxOf(topPanel_));
            const glint::Rect view = kx_view_rect_in(topLayer);
            float x0 = r.minX(), x1 = r.maxX();
            // Raised above the canvas, the panel has no background beside it where its offset
            // leaves a strip: it reaches the window's sides itself.
            if (view.maxY() > topLayer->convertToNodeSpace(kx_pos_at(0, 1)).y + 0.5f) {
                x0 = std::min(x0, view.minX());
                x1 = std::max(x1, view.maxX());
            }
            const float top = std::max(r.maxY(), view.maxY());
            return glint::Rect(x0, r.minY(), x1 - x0, top - r.minY());
        },
        kPanelEdge);
    // The background: beside the board, and down to the bottom bar's plate.
    auto* bg = static_cast<glint::Sprite*>(background_);
    edges_->continueBackdrop(
        bg,
        [this, bg, boxOf] {
            glint::Rect r = beyondCanvas(this, boxOf(bg));
            const float plateTop =
                bottomPlate_ ? bottomLayer
                                   ->convertToWorldSpace(
                                       bottomPlate_->position() +
                                       glint::Vec2(0, bottomPlate_->contentSize().height * 0.5f))
                                   .y
                             : r.minY();
            const float low = std::min(r.minY(), plateTop);
            return glint::Rect(r.minX(), low, r.size.width, r.maxY() - low);
        },
        KXBackdropEdge{.mirror = false, .insetX = kBackgroundSkyInset});
    // The bottom plate: beside it (past its rounded corners), and below it where the window is
    // taller than the bars reach.
    if (bottomPlate_) {
        edges_->continueBackdrop(
            bottomPlate_,
            [this, boxOf] {
                glint::Rect r = beyondCanvas(bottomLayer, boxOf(bottomPlate_));
                const float low = std::min(r.minY(), kx_view_rect_in(bottomLayer).minY());
                return glint::Rect(r.minX(), low, r.size.width, r.maxY() - low);
            },
            kPlateEdge);
    }
}

void PageGame::trimBackground() {
    // The top bar's panel is opaque: the background's rows under it are not drawn (a quarter of
    // a screen of pixels every frame), only the strips its offset leaves at the sides.
    auto* bg = static_cast<glint::Sprite*>(background_);
    for (glint::Sprite*& strip : besidePanel_) {
        if (strip) strip->removeFromParent();
        strip = nullptr;
    }
    bg->setTextureRect(backgroundRect_);
    bg->setPosition(backgroundCentre_);
    const glint::Rect r = backgroundRect_;
    if (bg->isTextureRectRotated() || r.size.height <= 0 || !topPanel_) return;
    const glint::Point p = topLayer->convertToWorldSpace(topPanel_->position());
    const glint::Size ps = topPanel_->contentSize();
    const float panelLeft = p.x - ps.width * 0.5f, panelRight = p.x + ps.width * 0.5f;
    const float panelBottom = p.y - ps.height * 0.5f + kPanelSoftRows;
    const glint::Point c = backgroundCentre_;
    const float left = c.x - r.size.width * 0.5f, right = c.x + r.size.width * 0.5f;
    const float top = c.y + r.size.height * 0.5f;
    const float cut = std::floor(top - panelBottom);
    if (cut <= 0 || cut >= r.size.height) return;
    bg->setTextureRect(
        glint::Rect(r.origin.x, r.origin.y + cut, r.size.width, r.size.height - cut));
    bg->setPosition(c.x, c.y - cut * 0.5f);
    // Strips of the same texture join the background's draw call.
    auto strip = [&](float x0, float x1) -> glint::Sprite* {
        if (x1 - x0 < 1) return nullptr;
        glint::Sprite* s = glint::Sprite::createWithTexture(
            bg->texture(), glint::Rect(r.origin.x + (x0 - left), r.origin.y, x1 - x0, cut));
        s->setPosition((x0 + x1) * 0.5f, top - cut * 0.5f);
        addChild(s, Z::kBackground);
        return s;
    };
    besidePanel_[0] = strip(left, std::min(right, std::ceil(panelLeft)));
    besidePanel_[1] = strip(std::max(left, std::floor(panelRight)), right);
}
