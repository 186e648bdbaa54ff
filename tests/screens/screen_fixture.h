// The in-level screen in a test: a level opened through the game's entry on a headless director
// (a record in memory, a virtual wall clock), touched where its buttons and cells show, and run
// frame by frame.
//
//   ScreenTest: open({.level = 10, .mode = 0, .seed = 7});  frames(130);
//               tap(hudButton(PageGame::kPauseTag));
#pragma once

#include "KXLabelBMFont.h"
#include "board/game.h"
#include "level_session.h"
#include "record/PageData.h"
#include "screen_player.h"
#include "screens/PageGame.h"

#include "glint/audio.h"
#include "glint/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

class ScreenTest : public ::testing::Test {
  protected:
    static constexpr int64_t kClockStart = 1767225600;

    // Opens the level (window in pixels); the record is a new player's unless one is given.
    void open(const LevelSetup& level, std::optional<PlayerRecord> record = std::nullopt,
              glint::Size window = glint::Size(720.f, 1280.f)) {
        ScreenDef def;
        def.level = level;
        def.window = window;
        def.record = record;
        def.virtualClockStart = kClockStart;
        def.decodeOnLoad = decodeOnLoad;
        std::string error;
        ASSERT_TRUE(session.open(def, &error)) << error;
        glint::AudioEngine::shared().clearCalls();
    }
    // Opens the level and runs its start-up until play (or its introduction) begins.
    void start(const LevelSetup& level, std::optional<PlayerRecord> record = std::nullopt,
               glint::Size window = glint::Size(720.f, 1280.f)) {
        open(level, record, window);
        ASSERT_TRUE(until([&] { return board().started(); }, 400));
        // The "Go!" banner and the pieces' drop settle.
        frames(60);
    }

    // Pictures decoded as they load, as the window has them (for screens that are drawn).
    bool decodeOnLoad = false;

    PageGame& page() { return *session.page(); }
    mGame& board() { return *session.board(); }
    PlayerRecord& record() { return *PageData::shareData(); }
    void frames(int n) { session.frames(static_cast<uint64_t>(n)); }
    template <class F>
    bool until(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // ------------------------------------------------------------------ touches

    void tapAt(glint::Point at) {
        glint::TouchDispatcher& t = glint::Director::instance().touchDispatcher();
        t.touchDown(0, at);
        t.touchUp(0, at);
    }
    void tap(glint::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(ScreenPlayer::onScreen(node));
    }
    glint::Node* hudButton(int tag) {
        glint::Node* n = page().hudTop()->childByTag(tag);
        return n ? n : page().hudBottom()->childByTag(tag);
    }
    glint::Node* panelButton(int tag) {
        return page().panel() ? page().panel()->childByTag(tag) : nullptr;
    }
    // Taps a panel button once the panel has popped in, and lets the menu guard pass again.
    void press(int tag) {
        frames(30);
        tap(panelButton(tag));
        frames(20);
    }
    void back() { glint::Director::instance().keypadDispatcher().dispatchBack(); }

    // ------------------------------------------------------------------ waiting for panels

    bool panelUp(int kind) {
        return page().panel() && page().isPanelOpen() && page().panelKindOf() == kind;
    }
    // Runs frames without touching anything until that panel opens.
    bool idleUntilPanel(int kind, int maxFrames) {
        return until([&] { return panelUp(kind); }, maxFrames);
    }
    // The screen bot plays until that panel opens (it declines offers unless told otherwise).
    std::string playUntil(int kind, AttemptDef def = AttemptDef{}) {
        def.stopAt = kind;
        return playAttempt(session, def).panel;
    }

    // ------------------------------------------------------------------ what the screen shows

    static std::string text(KXLabelBMFont* label) { return label ? label->getString() : "?"; }
    // Effects played since the last call, by number (0 is the click).
    std::vector<int> sounds() {
        std::vector<int> played;
        for (const std::string& call : glint::AudioEngine::shared().calls()) {
            if (call.rfind("playEffect music/fs_", 0) == 0)
                played.push_back(std::stoi(call.substr(20, 2)));
            else if (call == "playEffect music/menu.wav") played.push_back(0);
        }
        glint::AudioEngine::shared().clearCalls();
        return played;
    }
    static int count(const std::vector<int>& v, int n) {
        return static_cast<int>(std::count(v.begin(), v.end(), n));
    }

    LevelSession session;
};
