// The in-level screen for `shot --screen game`: the level opened as the game opens it, after
// its start-up; with --panel, played through touches until that result panel is up.
#include "KXMenu.h"
#include "kexovo.h"
#include "level_session.h"
#include "screen_player.h"
#include "screens/PageFush.h"
#include "screens/PageGame.h"
#include "shot_screens.h"

#include "glint/director.h"

#include <memory>
#include <string>

namespace {

void idleUntil(LevelSession& s, int kind, uint64_t limit) {
    for (uint64_t f = 0; f < limit; ++f) {
        PageGame* page = s.page();
        if (page && page->panel() && page->isPanelOpen() && page->panelKindOf() == kind) return;
        s.frames(1);
    }
    throw cli::CliError("the panel did not open");
}

void buildGame(cli::ShotRequest& request) {
    auto session = std::make_shared<LevelSession>();
    ScreenDef def;
    def.level = request.level;
    def.window = request.window;
    def.record = request.record;
    def.virtualClockStart = 1767225600;
    std::string error;
    if (!session->open(def, &error)) throw cli::CliError(error);
    request.keep = session;
    // The start-up sequence: pieces drop in and the "Go!" banner has gone.
    session->frames(200);

    const std::string panel = request.args->value("--panel").value_or("");
    if (panel.empty()) return;
    PageGame& page = *session->page();
    if (panel == "pause") {
        glint::Node* pause = page.hudBottom()->childByTag(PageGame::kPauseTag);
        const glint::Point at = ScreenPlayer::onScreen(pause);
        glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
        touches.touchDown(0, at);
        touches.touchUp(0, at);
        idleUntil(*session, 0, 60);
    } else if (panel == "won") {
        AttemptDef attempt;
        attempt.seed = request.level.seed;
        if (playAttempt(*session, attempt).panel != "won")
            throw cli::CliError("the bot did not win this level (try another --seed)");
        session->frames(60);
    } else if (panel == "offer" || panel == "lost") {
        const bool lost = panel == "lost";
        if (page.gameBoard()->modeOf() != LevelMode::kItems) {
            // The clock runs out while nobody plays.
            idleUntil(*session, 2, 200000);
        } else {
            AttemptDef attempt;
            attempt.style = BoardBot::Style::Random;
            attempt.seed = request.level.seed;
            attempt.stopAt = PanelKind::kOffer;
            if (playAttempt(*session, attempt).panel != "offer")
                throw cli::CliError("the level ended before its budget (try another --seed)");
        }
        if (lost) {
            session->frames(40);
            const glint::Point at =
                ScreenPlayer::onScreen(page.panel()->childByTag(PageGame::kDeclineTag));
            glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
            touches.touchDown(0, at);
            touches.touchUp(0, at);
            idleUntil(*session, 3, 60);
        }
    } else {
        throw cli::CliError("--panel must be pause, won, offer or lost, not '" + panel + "'");
    }
}

}  // namespace

ORVANTA_SHOT_SCREEN(game, (cli::ShotScreen{"game", {{"--panel", 1}}, &buildGame}));

namespace {

// The reshuffle wheel over the level, as a dead board brings it up (--frames into its spin).
void buildWheel(cli::ShotRequest& request) {
    buildGame(request);
    // Pushed in the first drawn frame, so that its backdrop is a picture of the level.
    glint::Director& d = glint::Director::instance();
    auto pushed = std::make_shared<glint::PumpId>(0);
    *pushed = d.addFramePump(glint::PumpPhase::BeforeUpdate, [pushed] {
        glint::Director::instance().removeFramePump(*pushed);
        kx_push_scene_from_normal(PageFush::__scene1());
    });
}

}  // namespace

ORVANTA_SHOT_SCREEN(wheel, (cli::ShotScreen{"wheel", {}, &buildWheel}));
