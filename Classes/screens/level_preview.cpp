#include "level_preview.h"

#include "KXPositionsOfPlist.h"
#include "PageFush.h"
#include "board/game_frames.h"
#include "kexovo.h"
#include "level_entry.h"
#include "record/PageData.h"

#include "glint/director.h"

#include <algorithm>

namespace {

constexpr float kFrameInterval = float(1.0 / 60.0);

}  // namespace

LevelPreview::~LevelPreview() {
    if (board_) board_->setListener(nullptr);
    glint::Director::instance().reset();
}

void LevelPreview::boardDead() { kx_push_scene_from_normal(PageFush::__scene1()); }

bool LevelPreview::screenSpan(int& bottom, int& top) {
    // The game's sheets, as the launch registers them; their frames load on first use.
    kx_reg_plist("%d.plist", 1, 4);
    if (!gameFrame("p5-02.png") || !gameFrame("p5-03.png")) return false;
    const float topBar = kx_size_of("p5-02.png1").height,
                bottomBar = kx_size_of("p5-03.png1").height;
    const glint::Director& d = glint::Director::instance();
    // The bars' inner edges, with the margins the in-level screen keeps from them.
    const float T = d.visibleOrigin().y + d.visibleSize().height - topBar;
    const float B = d.visibleOrigin().y + bottomBar;
    top = static_cast<int>(T - 4 - 15);
    bottom = static_cast<int>(B + 2 - 15);
    return true;
}

bool LevelPreview::build(const LevelSetup& setup) {
    if (board_) board_->setListener(nullptr);
    glint::Director::instance().reset();
    // As at launch: the framework's one-time set-up swaps the director's scheduler, which must
    // happen before the board schedules anything (a later swap would drop the board's timers).
    kx_init();
    scene_ = nullptr;
    board_ = nullptr;

    PageData::useMemoryOnly();
    applyLevelSetup(setup);

    int bottom = 0, top = 0;
    bool layout = screenSpan(bottom, top);
    if (setup.rows > 0) {
        // The layout's span when it gives that many rows, else one of exactly that height.
        constexpr int kCell = BoardLimits::kCellSize;
        if (!layout) bottom = (1280 - setup.rows * kCell) / 2 - 60;
        if (!layout || std::max((top - bottom) / kCell, BoardLimits::kMinRows) != setup.rows)
            top = bottom + setup.rows * kCell;
    } else if (!layout) {
        return false;
    }
    mGame::setScopeY(bottom, top);

    board_ = mGame::create(setup);
    if (!board_) return false;
    board_->setLookOnly(setup.lookOnly);
    board_->setListener(this);
    // The board plays in the scene-stack entry of the in-level screen, so that the pages it
    // pushes (the reshuffle wheel) find their way back to it.
    KXScene* scene = KXScene::create("PageGame", board_, nullptr);
    scene_ = scene;
    kx_set_first_scene_stack_item(scene);
    scene_->addChild(board_);
    glint::Director::instance().runWithScene(scene_);
    return true;
}

void LevelPreview::runFrames(uint64_t n) {
    glint::Director& d = glint::Director::instance();
    for (uint64_t i = 0; i < n; ++i) d.mainLoop(kFrameInterval);
}

bool LevelPreview::start(const LevelSetup& setup, uint64_t maxFrames) {
    if (!build(setup)) return false;
    startFrames_ = 0;
    while (!board_->started()) {
        if (startFrames_ == maxFrames) return false;
        runFrames(1);
        ++startFrames_;
    }
    return true;
}
