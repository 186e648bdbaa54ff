// A started board in play, drawn as a grid (see board_fixture.h), with the means to play it:
// touches on cells, frames, special pieces put in place, and a way to wait until it is still.
//
//   PlayFixture f({"112311...", ...});
//   f.drag(POS(2, 8), POS(3, 8));
//   f.frames(5);                       // the swap's match is cleared on the next clearing frame
#pragma once

#include "board_bot.h"
#include "board_fixture.h"

#include "glint/audio.h"
#include "glint/director.h"

#include <algorithm>
#include <string>
#include <vector>

// A board of colours 1-4 without a match: "123412341" and "341234123" row by row, with one
// move kept in the top right corner (the 6 at (8, rows - 2) swapped up makes 6 6 6) so that the
// board is not dead. `drawing` (top row first) is laid over it: a space keeps the background,
// any other character replaces it.
inline std::vector<std::string> calm(std::vector<std::string> drawing, int rows = 9) {
    std::vector<std::string> grid;
    for (int t = 0; t < rows; ++t) {
        std::string row = t % 2 ? "341234123" : "123412341";
        if (t == 0) row = "123412661";
        if (t == 1) row = "341234126";
        if (t < static_cast<int>(drawing.size()))
            for (size_t x = 0; x < drawing[t].size() && x < 9; ++x)
                if (drawing[t][x] != ' ') row[x] = drawing[t][x];
        grid.push_back(row);
    }
    return grid;
}

class PlayFixture : public BoardFixture {
  public:
    using BoardFixture::BoardFixture;

    // Replaces the piece of a cell by a new one of that kind and flag.
    void piece(const POS& p, int kind, int flag) {
        _gData& c = board->cell(p);
        mSaga* fresh = mSaga::create(kind, flag, p);
        c.add_b(fresh);
        c.reset_b(true);
        c.state = 0;
    }
    mSaga* at(const POS& p) { return board->cell(p).piece; }
    int kind(const POS& p) { return at(p) ? at(p)->type : -1; }

    void frames(int n) { preview.runFrames(static_cast<uint64_t>(n)); }
    // Runs frames until the board is still (nothing falls, clears or waits to fire).
    bool settle(int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (BoardBot::boardStill(*board)) return true;
        }
        return false;
    }

    // Runs frames until done() holds (checked after each frame); false after maxFrames.
    template <class F>
    bool until(F done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
    // Runs up to and through the next clearing frame (frame mod 4 = 1).
    void throughClearing() {
        do frames(1);
        while (board->frameOf() % 4 != 1);
    }

    glint::TouchDispatcher& touches() { return glint::Director::instance().touchDispatcher(); }
    void down(const POS& p) { touches().touchDown(0, mGame::ptp(p)); }
    void move(const POS& p) { touches().touchMove(0, mGame::ptp(p)); }
    void moveTo(const glint::Point& p) { touches().touchMove(0, p); }
    void up(const POS& p) { touches().touchUp(0, mGame::ptp(p)); }
    void drag(const POS& a, const POS& b) {
        down(a);
        move(b);
        up(b);
    }
    void tap(const POS& p) {
        down(p);
        up(p);
    }

    // Effects played since the last call, by number ("music/fs_24.wav" is 24).
    std::vector<int> sounds() {
        std::vector<int> played;
        for (const std::string& call : glint::AudioEngine::shared().calls()) {
            const std::string prefix = "playEffect music/fs_";
            if (call.rfind(prefix, 0) == 0)
                played.push_back(std::stoi(call.substr(prefix.size(), 2)));
        }
        glint::AudioEngine::shared().clearCalls();
        return played;
    }
    static bool has(const std::vector<int>& v, int n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    }
};
