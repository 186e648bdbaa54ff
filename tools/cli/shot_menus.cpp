// The screens around the level for `shot --screen title|map|panel|shop|lives|help`: the game
// launched as the application launches it, on a record kept in memory (--record, or a new
// player's), and led to the screen the way a player gets there. --page CODE names the shop's
// first page (default: the record's shopPage). The lives page of a new player shows a player
// who has just lost the last life; with --record it shows that record's lives (and, with a life
// in stock, leaves for the map as the game does).
#include "KXScene.h"
#include "game_args.h"
#include "kexovo.h"
#include "level_session.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/PageHelp.h"
#include "screens/PageLives.h"
#include "screens/PageMain.h"
#include "screens/PageShop.h"
#include "screens/screen_launch.h"
#include "shell/AppDelegate.h"
#include "shot_screens.h"

#include "glint/clock.h"
#include "glint/director.h"
#include "glint/touch_dispatcher.h"

#include <memory>
#include <string>

namespace {

// The game's wall clock follows the frames from a fixed date, so a picture is the same every time.
constexpr int64_t kClockStart = 1767225600LL * 1000000;
uint64_t g_frames = 0;
int64_t frameClock() { return kClockStart + static_cast<int64_t>(g_frames * 1000000 / 60); }

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        glint::Director::instance().mainLoop(float(1.0 / 60.0));
        ++g_frames;
    }
}

// A tap on the middle of a node, as a finger gives it.
void tap(const glint::Node* node) {
    if (!node) throw cli::CliError("the screen did not show what the picture needs");
    const glint::Rect box =
        node->nodeToWorldTransform().applyRect(glint::Rect(glint::Point(), node->contentSize()));
    const glint::Point at(box.midX(), box.midY());
    glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
    touches.touchDown(0, at);
    frames(1);
    touches.touchUp(0, at);
    frames(1);
}

template <class T>
T* running() {
    auto* scene = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    return scene ? dynamic_cast<T*>(scene->getSceneLayer()) : nullptr;
}

// Launches the game on the request's window and record; the application is kept with the shot.
void launch(cli::ShotRequest& request) {
    prepareWindow(request.window);
    g_frames = 0;
    glint::setWallClockSource(&frameClock);
    PageData::useMemoryOnly();
    if (request.record) *PageData::shareData() = *request.record;
    auto app = std::make_shared<AppDelegate>();
    if (!app->didFinishLaunching()) throw cli::CliError("the game did not launch");
    request.keep = app;
    frames(2);
}

// The map, entered from the title page's play button; its entrance has played.
PageMain* toMap(cli::ShotRequest& request) {
    launch(request);
    frames(40);
    tap(running<PageFirst>() ? running<PageFirst>()->buttonAt(0) : nullptr);
    frames(2);
    PageMain* map = running<PageMain>();
    if (!map) throw cli::CliError("the map did not open");
    frames(150);
    return map;
}

void buildTitle(cli::ShotRequest& request) {
    launch(request);
    // The buttons have popped in and the jewel is on the logo.
    frames(100);
}

void buildMap(cli::ShotRequest& request) { toMap(request); }

void buildPanel(cli::ShotRequest& request) {
    PageMain* map = toMap(request);
    // The levels pop in one after the other (a twentieth of a second apart): a high level's
    // button has its full size only seconds after the map opened.
    glint::Node* level = map->map()->childByTag(PageData::shareData()->level);
    for (int i = 0; i < 600 && level && level->runningActionCount() > 0; ++i) frames(1);
    tap(level);
    frames(45 + 30);
    if (!map->levelPanel()) throw cli::CliError("the level-start panel did not open");
}

void buildShop(cli::ShotRequest& request) {
    toMap(request);
    PlayerRecord& r = *PageData::shareData();
    r.shopPage =
        static_cast<int>(cli::optionalInteger(*request.args, "--page", 0, 265, r.shopPage));
    r.shopReturn = 0;
    pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
    frames(2);
    if (!running<PageShop>()) throw cli::CliError("the shop did not open");
}

void buildLives(cli::ShotRequest& request) {
    const bool ownRecord = request.record.has_value();
    toMap(request);
    if (!ownRecord) {
        PlayerRecord& r = *PageData::shareData();
        r.lives = 0;
        r.lifeTimer = static_cast<int32_t>(frameClock() / 1000000 - 60);
    }
    pushScreen(__FILE__, __LINE__, &PageLives::kx_clone);
    frames(2);
    if (!ownRecord && !running<PageLives>()) throw cli::CliError("the lives page did not open");
}

void buildHelp(cli::ShotRequest& request) {
    toMap(request);
    pushScreen(__FILE__, __LINE__, &PageHelp::kx_clone);
    frames(2);
    if (!running<PageHelp>()) throw cli::CliError("the help page did not open");
}

}  // namespace

ORVANTA_SHOT_SCREEN(title, (cli::ShotScreen{"title", {}, &buildTitle}));
ORVANTA_SHOT_SCREEN(map, (cli::ShotScreen{"map", {}, &buildMap}));
ORVANTA_SHOT_SCREEN(panel, (cli::ShotScreen{"panel", {}, &buildPanel}));
ORVANTA_SHOT_SCREEN(shop, (cli::ShotScreen{"shop", {{"--page", 1}}, &buildShop}));
ORVANTA_SHOT_SCREEN(lives, (cli::ShotScreen{"lives", {}, &buildLives}));
ORVANTA_SHOT_SCREEN(help, (cli::ShotScreen{"help", {}, &buildHelp}));
