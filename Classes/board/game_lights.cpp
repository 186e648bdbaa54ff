// mGame: the selection lights — a chain of small lights running along the outline of the
// playable board while the upgrade waits for its target and while the shuffle runs.
//
// Index: the light path (edges, shrink, tighten, sides) · prop_ptp · colours · the lights made
// before play · prop_xz_b · prop_xz_e.
//
// The path and its lights are made before play (warmPools), so that showing them allocates
// nothing; the path is made again only when the board's shape changed since. To build it, four
// edge lists round the board's rectangle shrink past edges that are all holes, join into one
// loop and tighten round holes, and every side of a loop cell that faces out gives four points,
// counter-clockwise.
#include "game.h"

#include "game_frames.h"
#include "game_fx.h"
#include "kexovo.h"

#include "glint/sprite_frame.h"

#include <vector>

namespace {

// The keypad directions round a cell, counter-clockwise from below-left.
constexpr int kRing[8] = {1, 2, 3, 6, 9, 8, 7, 4};

int ringIndex(int direction) {
    for (int i = 0; i < 8; ++i)
        if (kRing[i] == direction) return i;
    return 0;
}

// The palette of the lights; three colours occur twice.
constexpr glint::Color3B kPalette[19] = {
    {255, 0, 0},     {0, 255, 255},   {0, 255, 0},     {255, 0, 255},   {0, 0, 255},
    {255, 255, 0},   {255, 255, 255}, {255, 128, 0},   {128, 255, 255}, {128, 255, 0},
    {255, 128, 255}, {128, 0, 255},   {255, 255, 128}, {255, 0, 128},   {0, 255, 128},
    {0, 255, 128},   {255, 0, 128},   {0, 128, 255},   {255, 128, 0}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The light path

void mGame::buildLightPath() {
    const int w = gwith, h = ghigh;
    auto hole = [this](const POS& p) { return !board[p].playable(); };
    // bottom, right, top, left; each list shares its last cell with the next list's first.
    std::vector<POS> edge[4];
    for (int x = 0; x < w; ++x) edge[0].push_back(POS(x, 0));
    for (int y = 0; y < h; ++y) edge[1].push_back(POS(w - 1, y));
    for (int x = 0; x < w; ++x) edge[2].push_back(POS(w - 1 - x, h - 1));
    for (int y = 0; y < h; ++y) edge[3].push_back(POS(0, h - 1 - y));
    static constexpr int kInX[4] = {0, -1, 0, 1}, kInY[4] = {1, 0, -1, 0};

    // An edge of holes moves inward, its neighbours giving up the corner they shared with it.
    // A board has playable cells, so this ends; the count of passes only guards the loop.
    for (int pass = 0, changed = 1; changed && pass < w + h; ++pass) {
        changed = 0;
        for (int e = 0; e < 4; ++e) {
            std::vector<POS>& list = edge[e];
            if (list.empty()) continue;
            bool allHoles = true;
            for (const POS& p : list) allHoles = allHoles && hole(p);
            if (!allHoles) continue;
            std::vector<POS>& previous = edge[(e + 3) % 4];
            std::vector<POS>& next = edge[(e + 1) % 4];
            if (!previous.empty()) previous.pop_back();
            if (!next.empty()) next.erase(next.begin());
            for (POS& p : list) p = POS(p.x + kInX[e], p.y + kInY[e]);
            changed = 1;
        }
    }
    std::vector<POS> loop;
    for (const std::vector<POS>& list : edge)
        for (size_t i = 1; i < list.size(); ++i) loop.push_back(list[i]);
    if (loop.empty()) return;

    // Tighten round holes: a hole at a spike goes, a hole in a corner that can step inward does,
    // and a hole that only cuts a corner of the outline goes; until a lap changes nothing.
    auto at = [&loop](long i) {
        const long n = static_cast<long>(loop.size());
        return loop[static_cast<size_t>(((i % n) + n) % n)];
    };
    size_t quiet = 0, i = 0;
    for (int guard = 0; quiet < loop.size() && loop.size() > 2 && guard < 100000; ++guard) {
        i %= loop.size();
        POS& c = loop[i];
        const int f = prop_dire(c, at(static_cast<long>(i) - 1));
        const int g = prop_dire(c, at(static_cast<long>(i) + 1));
        if (!hole(c)) {
            ++quiet;
            ++i;
            continue;
        }
        if (f == g) {
            loop.erase(loop.begin() + static_cast<long>(i));
            quiet = 0;
            continue;
        }
        bool moved = true;
        if (g == 4 && (f == 3 || f == 6) && c.y > h / 2) --c.y;
        else if (g == 2 && (f == 8 || f == 9) && c.x < w / 2) ++c.x;
        else if (g == 6 && (f == 7 || f == 4) && c.y < h / 2) ++c.y;
        else if (g == 8 && (f == 1 || f == 2) && c.x > w / 2) --c.x;
        else moved = false;
        if (moved) {
            quiet = 0;
            ++i;
            continue;
        }
        const int after = (ringIndex(f) - ringIndex(g) + 8) % 8;
        if (after == 1 || after == 2) {
            loop.erase(loop.begin() + static_cast<long>(i));
            quiet = 0;
            continue;
        }
        ++quiet;
        ++i;
    }

    // The sides of each loop cell between the way in and the way out face out of the board.
    for (size_t k = 0; k < loop.size(); ++k) {
        const POS& c = loop[k];
        const int d = prop_dire(c, at(static_cast<long>(k) - 1));
        const int e = prop_dire(c, at(static_cast<long>(k) + 1));
        for (int step = 1, r = ringIndex(d); step < 8; ++step) {
            const int direction = kRing[(r + step) % 8];
            if (direction == e) break;
            if (direction % 2 == 0) prop_ptp(c, direction);
        }
    }
}

void mGame::prop_ptp(const POS& cell, int side) {
    static constexpr float kSide[4][4][2] = {
        {{-40, -40}, {-20, -40}, {0, -40}, {20, -40}},  // 2 below
        {{40, -40}, {40, -20}, {40, 0}, {40, 20}},      // 6 right
        {{40, 40}, {20, 40}, {0, 40}, {-20, 40}},       // 8 above
        {{-40, 40}, {-40, 20}, {-40, 0}, {-40, -20}}};  // 4 left
    const int s = side == 2 ? 0 : side == 6 ? 1 : side == 8 ? 2 : side == 4 ? 3 : -1;
    if (s < 0) return;
    const glint::Point centre = ptp(cell);
    for (const auto& d : kSide[s]) {
        // A path round a frayed board could outgrow the queue; the lights then stop short.
        if (points.full()) return;
        points.push_back(glint::Point(centre.x + d[0], centre.y + d[1]));
    }
}

// ---------------------------------------------------------------------------------------------
// Colours

void mGame::shufflePalette() {
    for (int i = 0; i < 19; ++i) {
        int a;
        do a = static_cast<int>(kx_rand() % 19);
        while (a == i);
        std::swap(paletteOrder[i], paletteOrder[a]);
    }
}

// ---------------------------------------------------------------------------------------------
// The lights made before play

bool mGame::prepareLights() {
    // The path follows the playable cells as they are when the lights are first needed; a board
    // whose shape changed since then gets its path again.
    const PosSet shape = playableCells();
    if (points.empty() || shape != lightShape) {
        points.clear();
        buildLightPath();
        lightShape = shape;
    }
    glint::SpriteFrame* frame = gameFrame("spr/p34-08.png");
    if (!lightBatch) {
        lightBatch =
            glint::SpriteBatchNode::createWithTexture(frame ? frame->texture() : nullptr, 1000);
        if (!lightBatch) return false;
        lightBatch->setTag(kLightBatchTag);
        lightBatch->setPosition(glint::Point(0.f, 0.f));
    }
    // The effect layer is emptied on a restart; the batch and its lights come back with it.
    if (!lightBatch->parent()) fxLayer->addChild(lightBatch.get());
    for (int n = points.size(); lightsMade < n; ++lightsMade) {
        lights[lightsMade] = BoosterLight::create(frame);
        lights[lightsMade]->setTag(kFirstLightTag + lightsMade);
        lightBatch->addChild(lights[lightsMade]);
    }
    return points.size() > 0;
}

PosSet mGame::playableCells() {
    PosSet cells;
    for (int y = 0; y < ghigh; ++y)
        for (int x = 0; x < gwith; ++x)
            if (board[POS(x, y)].playable()) cells.insert(POS(x, y));
    return cells;
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding

void mGame::prop_xz_b() {
    if (!prepareLights()) return;
    const int n = points.size();
    for (int i = 0; i < n; ++i) {
        shufflePalette();
        glint::Color3B colours[8];
        for (int k = 0; k < 8; ++k) colours[k] = kPalette[paletteOrder[k]];
        lights[i]->aim(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        lights[i]->start(colours);
    }
}

void mGame::prop_xz_e() {
    for (int i = 0; i < lightsMade; ++i) lights[i]->rest();
    boosterArmed = 0;
}
