// PageGame: the scene factory, the screen's life and the back key.
#include "PageGame.h"

#include "board/game.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "level_exits.h"
#include "record/PageData.h"

PageGame::PageGame(const LevelSetup& setup)
    : PageGameData{}, setup_(setup.inRange()), attempt_(setup_) {}

KXScene* PageGame::__scene1() { return sceneFor(LevelSetup::ofRecord(*PageData::shareData())); }

KXScene* PageGame::sceneFor(const LevelSetup& setup) {
    PageGame* page = new PageGame(setup);
    glint::autoreleased(page);
    kx_plist_remove_unused_png1(page);
    ++m_count;
    pgame = page;
    KXScene* scene = KXScene::create("PageGame", page, &PageGame::kx_clone);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(page);
    page->init();
    // The layer keeps the back key: it leaves the level the way the map button does (the
    // engine's own delivery is what the page's handler listens to).
    page->setKeypadEnabled(true);
    return scene;
}

KXScene* PageGame::kx_clone() { return __scene1(); }

KXScene* PageGame::__scene2(const char* file, int line) {
    kx_init();
    g_last_scene_created_file = file;
    g_last_scene_created_fileline = line;
    kx_show_version(kKXVersionMajor, kKXVersionMinor);
    return kx_get_launch_scene(&PageGame::kx_clone);
}

PageGame::~PageGame() {
    // A board kept alive elsewhere must not report to a screen that is gone.
    if (board) board->setListener(nullptr);
    if (--m_count <= 0) {
        m_count = 0;
        pgame = nullptr;
    } else if (pgame == this) {
        // An older screen outlives this one: pgame never points at a screen that is gone.
        pgame = nullptr;
    }
}

bool PageGame::init() {
    if (!Layer::init()) return false;
    hNode::s_soundOn = PageData::shareData()->sound != 0;
    schedule(&PageGame::blinkBadge, 0.6f);
    buildBars();
    if (!board) return false;
    buildTexts();
    buildWallet();
    buildBoosterBar();
    buildFeedback();
    buildStars();
    buildBottomRow();
    // At the bottom of the stack the back key has nowhere to pop to: it goes to the map.
    kx_reg_back_to_scene(this, &mapScene, SLIDE_NORMAL, nullptr);
    _setGameData(0, 0, 0, 0);
    return true;
}

void PageGame::onEnter() {
    Layer::onEnter();
    kx_show_ad_or_moreapps(-1);
    up_myts();
}

void PageGame::keyBackClicked() { kx_try_pop_scene(this); }
