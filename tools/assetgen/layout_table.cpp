// The layout table: every frame of the pack, screen by screen.
//
// Reading a line: frame key, picture size, and where the element sits. For layout frames
// ("canvas" frames, shown by key + "1") the point is the element's centre on the 768 x 1280
// reference screen, y up from the bottom edge, as a player sees it:
//   screen(...)            placed by the framework at the registry position of its point
//   follows(anchor, ...)   placed at the anchor's live position plus the designed distance
//   by_code(...)           the code places it; the point is where the code puts it
// Plain sprites (own size) have no point: the code places them. Level medallions sit at their
// level's point on the 1128 x 4000 map layer (map_path.cpp).
//
// Screens, top to bottom of this file: board (1.plist), in-level HUD (2), panels (3), lives and
// shop (4), map (map1-3), help (map3), title (map4).
#include <cstdio>
#include <string>

#include "art.h"
#include "layout.h"
#include "map_path.h"

namespace assetgen {

namespace {

using namespace art;

std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

struct Table {
    std::vector<FrameDef> frames;
    Sheet sheet = Sheet::S1;

    FrameDef& add(FrameDef f) {
        f.sheet = sheet;
        frames.push_back(std::move(f));
        return frames.back();
    }
    FrameDef& add(const std::string& name, Export kind, int w, int h, Place place, Point at,
                  Art art) {
        FrameDef f;
        f.name = name;
        f.kind = kind;
        f.w = w;
        f.h = h;
        f.place = place;
        f.at = at;
        f.art = std::move(art);
        return add(std::move(f));
    }
    // A plain sprite exported at its own size.
    FrameDef& own(const std::string& name, int w, int h, Art art) {
        return add(name, Export::Own, w, h, Place::None, {}, std::move(art));
    }
    FrameDef& full(const std::string& name, Art art) {
        return add(name, Export::Full, k_canvas_w, k_canvas_h, Place::None, {}, std::move(art));
    }
    FrameDef& screen(const std::string& name, int w, int h, Point at, Art art) {
        return add(name, Export::Canvas, w, h, Place::Auto, at, std::move(art));
    }
    FrameDef& follows(const std::string& anchor, const std::string& name, int w, int h, Point at,
                      Art art, Point code_shift = {}) {
        FrameDef& f = add(name, Export::Canvas, w, h, Place::Relative, at, std::move(art));
        f.anchor = anchor;
        f.code_shift = code_shift;
        return f;
    }
    FrameDef& by_code(const std::string& name, int w, int h, Point at, Art art) {
        return add(name, Export::Canvas, w, h, Place::Explicit, at, std::move(art));
    }
    FrameDef& on_map(const std::string& name, int w, int h, Point at, Art art) {
        return add(name, Export::CanvasMap, w, h, Place::Auto, at, std::move(art));
    }
};

FrameDef& alias(FrameDef& f, const std::string& of, int x = 0, int y = 0) {
    f.alias = of;
    f.alias_x = x;
    f.alias_y = y;
    f.art = nullptr;
    return f;
}

Art btn(const std::string& text, Tone tone) {
    return [text, tone](cairo_t* c, int w, int h) { button(c, w, h, text, tone); };
}
Art disc(Icon i, Tone tone) {
    return [i, tone](cairo_t* c, int w, int h) { round_button(c, w, h, i, tone); };
}
Art banner(const std::string& text, Tone tone) {
    return [text, tone](cairo_t* c, int w, int h) { ribbon(c, w, h, text, tone); };
}

// ---------------------------------------------------------------------------------------------
// 1.plist: the board. Pieces and effects are plain sprites placed by the board code.

void board(Table& t) {
    t.sheet = Sheet::S1;
    t.own("spr/p7-01.png", 80, 80, tile);
    for (int c = 1; c <= 7; ++c)
        t.own("spr/p7-" + two(c + 1) + ".png", 80, 80,
              [c](cairo_t* x, int w, int h) { piece(x, w, h, c, 0); });
    for (int k = 0; k <= 4; ++k)
        t.own("spr/p7-" + two(k + 9) + ".png", 80, 80,
              [k](cairo_t* x, int w, int h) { drop_item(x, w, h, k); });
    t.own("spr/p7-14.png", 80, 80, [](cairo_t* x, int w, int h) { ice(x, w, h, true); });
    t.own("spr/p7-15.png", 80, 80, [](cairo_t* x, int w, int h) { ice(x, w, h, false); });
    for (int m = 0; m <= 2; ++m)
        t.own("spr/p7-01-" + two(m + 2) + ".png", 80, 80,
              [m](cairo_t* x, int w, int h) { marker(x, w, h, m); });

    // Special pieces: p31 area bomb, p32 cross bomb, p33 colour bomb, p30 super piece.
    const char* family[5] = {nullptr, "p31", "p32", "p33", "p30"};
    for (int flag = 1; flag <= 4; ++flag)
        for (int c = 1; c <= 7; ++c)
            t.own(std::string("spr/") + family[flag] + "-" + two(c) + ".png", 80, 80,
                  [c, flag](cairo_t* x, int w, int h) { piece(x, w, h, c, flag); });
    // The super piece's pulsing overlay is also the left half of its clearing burst.
    for (int c = 1; c <= 7; ++c)
        t.own("spr/p30-" + two(c) + "-01.png", 80, 80,
              [c](cairo_t* x, int w, int h) { super_overlay(x, w, h, c); });

    // Clearing-burst halves, same 80 x 80 box as the piece: "-01" left, "-02" right.
    for (int c = 1; c <= 7; ++c)
        for (int side = 0; side < 2; ++side)
            t.own("spr/p7-" + two(c + 1) + "-" + two(side + 1) + ".png", 80, 80,
                  [c, side](cairo_t* x, int w, int h) { piece_half(x, w, h, c, 0, side); });
    for (int flag = 1; flag <= 3; ++flag)
        for (int c = 1; c <= 7; ++c)
            for (int side = 0; side < 2; ++side)
                t.own(std::string("spr/") + family[flag] + "-" + two(c) + "-" + two(side + 1) +
                          ".png",
                      80, 80, [c, flag, side](cairo_t* x, int w, int h) {
                          piece_half(x, w, h, c, flag, side);
                      });
    for (int c = 1; c <= 7; ++c)
        t.own("spr/p30-" + two(c) + "-02.png", 80, 80,
              [c](cairo_t* x, int w, int h) { piece_half(x, w, h, c, 4, 1); });

    // Booster pieces (board kind 8), drawn at 0.65 by the board: the art keeps to the middle
    // 100 pixels so it also reads at full scale.
    t.own("spr/p8-08.png", 120, 120, [](cairo_t* x, int w, int h) { booster_piece(x, w, h, 0); });
    t.own("spr/p8-09.png", 120, 120, [](cairo_t* x, int w, int h) { booster_piece(x, w, h, 1); });
    t.own("spr/p8-10.png", 120, 120, [](cairo_t* x, int w, int h) { booster_piece(x, w, h, 2); });

    t.own("spr/p34-07.png", 96, 96, spinner);
    t.own("spr/p34-08.png", 16, 16, light_dot);  // white: tinted at run time
    t.own("p7-01-01.png", 120, 120, [](cairo_t* x, int w, int h) { flash(x, w, h, 0); });
    t.own("p7-01-01a.png", 120, 120, [](cairo_t* x, int w, int h) { flash(x, w, h, 1); });
    for (int f = 0; f < 3; ++f) {
        t.own("p34-" + two(f + 1) + ".png", 160, 80,
              [f](cairo_t* x, int w, int h) { beam(x, w, h, false, f); });
        t.own("p34-" + two(f + 4) + ".png", 80, 160,
              [f](cairo_t* x, int w, int h) { beam(x, w, h, true, f); });
    }
    t.own("p34-14.png", 80, 100, hand);  // fingertip at the top centre: the anchor
    t.own("p34-15.png", 80, 140, sunburst);

    // Tips: 0-3 small praise, 4-5 big praise, 6 running out of budget, then the start banner.
    const char* tips[7] = {"Good!",      "Great!",   "Nice!",    "Cool!",
                           "Excellent!", "Amazing!", "Hurry up!"};
    for (int i = 0; i < 7; ++i)
        t.own("p9-" + two(i + 1) + ".png", 420, 120,
              [i, s = std::string(tips[i])](cairo_t* x, int w, int h) {
                  praise(x, w, h, s, i < 4 ? 0 : (i < 6 ? 1 : 2));
              });
    t.own("p9-08.png", 360, 180, [](cairo_t* x, int w, int h) { praise(x, w, h, "Go!", 3); });
}

// ---------------------------------------------------------------------------------------------
// 2.plist: the in-level HUD. The hidden bar anchors p5-02 (top, 344 high) and p5-03 (bottom,
// 170 high) fix the board between them: 9 rows from y 197 to 917, x 24 to 744.

void hud(Table& t) {
    t.sheet = Sheet::S2;
    t.full("p5-01.png", game_background);
    for (int mode = 0; mode < 3; ++mode)
        t.own("p5-" + two(mode + 4) + ".png", 768, 344,
              [mode](cairo_t* x, int w, int h) { hud_panel(x, w, h, mode); });
    // The anchors are never shown: they borrow pixels of the frames they stand for.
    alias(t.by_code("p5-02.png", 768, 344, {384, 1108}, nullptr), "p5-04.png");
    alias(t.by_code("p5-03.png", 768, 170, {384, 85}, nullptr), "p5-01.png", 0, 1110);

    // Top bar, right side: wallet plates in a row, the booster tray below them.
    t.follows("p5-02.png", "p5-07.png", 108, 52, {474, 1244},
              [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Heart, true); });
    t.follows("p5-02.png", "p5-08.png", 108, 52, {582, 1244},
              [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Coin, true); });
    t.follows("p5-02.png", "p5-09.png", 108, 52, {690, 1244},
              [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Gem, true); });
    const Point nudge{5, 0};  // the HUD moves the tray and its buttons 5 to the right
    t.follows("p5-02.png", "p8-01.png", 316, 224, {582, 1104}, booster_tray, nudge);
    const Point booster_at[6] = {{474, 1160}, {582, 1160}, {690, 1160},
                                 {474, 1050}, {582, 1050}, {690, 1050}};
    for (int k = 0; k < 6; ++k)
        t.follows(
            "p5-02.png", "p8-" + two(k + 2) + ".png", 92, 92, booster_at[k],
            [k](cairo_t* x, int w, int h) { booster_button(x, w, h, k); }, nudge);

    // Bottom bar: star progress above a row of five buttons (sound on and off share a spot).
    t.follows("p5-03.png", "p5-10.png", 320, 60, {384, 140}, star_bar);
    for (int s = 0; s < 3; ++s)
        t.follows("p5-03.png", "p5-" + two(s + 11) + ".png", 52, 52, {300.0 + 84 * s, 140},
                  [](cairo_t* x, int w, int h) { star(x, w / 2.0, h / 2.0, w * 0.48, true); });
    t.follows("p5-03.png", "p5-14.png", 88, 88, {96, 56}, disc(Icon::Map, Tone::Blue));
    t.follows("p5-03.png", "p5-15.png", 88, 88, {240, 56}, disc(Icon::SoundOn, Tone::Teal));
    t.follows("p5-03.png", "p5-16.png", 88, 88, {240, 56}, disc(Icon::SoundOff, Tone::Grey));
    t.follows("p5-03.png", "p5-17.png", 88, 88, {384, 56}, disc(Icon::Share, Tone::Purple));
    t.follows("p5-03.png", "p5-18.png", 88, 88, {528, 56}, disc(Icon::More, Tone::Orange));
    t.follows("p5-03.png", "p5-19.png", 88, 88, {672, 56}, disc(Icon::Pause, Tone::Green));

    // The plate under texts drawn over the level (the booster bar's answers, the wheel's title).
    t.own("p5-20.png", 300, 80, text_plate);

    // Goal pictures of the item mode (the label goes at 0.4 of their width: at most 64 wide).
    for (int k = 0; k <= 4; ++k)
        t.own("p6-" + two(k + 1) + ".png", 64, 64,
              [k](cairo_t* x, int w, int h) { drop_item(x, w, h, k); });
}

// ---------------------------------------------------------------------------------------------
// 3.plist: result panels and the level-start panel, all against the panel p10-02 at the
// middle of the screen (its frame spans x 54..714, y 210..1070).

void panels(Table& t) {
    t.sheet = Sheet::S3;
    const std::string bg = "p10-02.png";
    t.screen(bg, 660, 860, {384, 640}, panel);
    // The close button's plain name is also the full-screen touch guard behind every panel: it
    // must stay a canvas frame.
    t.follows(bg, "p10-01.png", 84, 84, {676, 1032}, disc(Icon::Close, Tone::Red));

    // Level-start panel (on the map). The overlays are centred on the panel; the code draws the
    // level number at +(80,274), target +(55,94), best +(55,23), boosters from +(-35,-125).
    for (int mode = 0; mode < 3; ++mode)
        t.screen("p11-" + two(mode + 1) + ".png", 560, 640, {384, 640},
                 [mode](cairo_t* x, int w, int h) { start_overlay(x, w, h, mode); });
    for (int k = 0; k < 6; ++k)
        t.own("p11-" + two(k + 4) + ".png", 100, 100,
              [k](cairo_t* x, int w, int h) { booster_button(x, w, h, k); });
    t.screen("p11-10.png", 300, 110, {384, 340}, btn("PLAY", Tone::Green));
    t.follows(bg, "p11-11.png", 400, 120, {384, 810}, star_slots);
    t.follows(bg, "p11-12.png", 100, 100, {254, 805}, big_star);
    t.follows(bg, "p11-13.png", 100, 100, {384, 820}, big_star);
    t.follows(bg, "p11-14.png", 100, 100, {514, 805}, big_star);
    t.own("p11-15.png", 48, 60, padlock);  // swings about the top of its shackle (anchor 0.5, 0.9)
    t.own("p11-16.png", 44, 44, stock_badge);
    t.own("p11-17.png", 400, 400, wheel_face);

    // Pause.
    t.follows(bg, "p12-01.png", 420, 120, {384, 960}, banner("PAUSED", Tone::Blue));
    t.follows(bg, "p12-02.png", 360, 110, {384, 720}, btn("RESUME", Tone::Green));
    t.follows(bg, "p12-03.png", 360, 110, {384, 570}, btn("RESTART", Tone::Orange));
    t.follows(bg, "p12-04.png", 360, 110, {384, 420}, btn("MAP", Tone::Blue));

    // Won: title, stars, level plate (number at +155), statistics, two buttons.
    t.follows(bg, "p14-01.png", 480, 130, {384, 990}, banner("WELL DONE!", Tone::Green));
    t.follows(bg, "p14-02.png", 440, 80, {384, 705},
              [](cairo_t* x, int w, int h) { level_plate(x, w, h, 155); });
    t.follows(bg, "p14-03.png", 520, 260, {384, 520},
              [](cairo_t* x, int w, int h) { won_stats(x, w, h, false); });
    t.follows(bg, "p14-04.png", 520, 260, {384, 520},
              [](cairo_t* x, int w, int h) { won_stats(x, w, h, true); });
    t.follows(bg, "p14-05.png", 250, 100, {244, 310}, btn("RETRY", Tone::Orange));
    t.follows(bg, "p14-06.png", 250, 100, {524, 310}, btn("NEXT", Tone::Green));

    // Out of budget: title by mode, play on (price at +58), decline.
    t.follows(bg, "p15-01.png", 480, 300, {384, 870},
              [](cairo_t* x, int w, int h) { offer_title(x, w, h, false); });
    t.follows(bg, "p15-02.png", 480, 300, {384, 870},
              [](cairo_t* x, int w, int h) { offer_title(x, w, h, true); });
    t.follows(bg, "p15-03.png", 340, 120, {384, 550}, [](cairo_t* x, int w, int h) {
        price_button(x, w, h, "PLAY ON", 58, Icon::Gem, Tone::Green);
    });
    t.follows(bg, "p15-04.png", 300, 100, {384, 390}, btn("NO THANKS", Tone::Red));

    // Lost: title, the sad jewel (its hidden twin on the same spot), level plate (number at +170),
    // skip (price at +(25,-27)), try again.
    t.follows(bg, "p16-01.png", 480, 130, {384, 980}, banner("LEVEL FAILED", Tone::Red));
    t.follows(bg, "p16-02.png", 220, 200, {384, 810},
              [](cairo_t* x, int w, int h) { sad_jewel(x, w, h, 0); });
    t.follows(bg, "p16-03.png", 220, 200, {384, 810},
              [](cairo_t* x, int w, int h) { sad_jewel(x, w, h, 1); });
    t.follows(bg, "p16-06.png", 440, 90, {384, 660},
              [](cairo_t* x, int w, int h) { level_plate(x, w, h, 170); });
    t.follows(bg, "p16-04.png", 360, 140, {384, 510}, skip_button);
    t.follows(bg, "p16-05.png", 300, 110, {384, 340}, btn("TRY AGAIN", Tone::Orange));

    t.own("p34-16.png", 48, 48,
          [](cairo_t* x, int w, int h) { icon(x, Icon::IceBlock, w / 2.0, h / 2.0, w); });
}

// ---------------------------------------------------------------------------------------------
// 4.plist: the lives page (against p17-01) and the shop pages (against p10-02 of 3.plist, or
// the small page p28-02).

void shop(Table& t) {
    t.sheet = Sheet::S4;
    t.screen("p17-01.png", 660, 860, {384, 640}, lives_panel);
    // The countdown ("04:37", 64 px digits at 1.1) is centred on the plate: wide enough that the
    // clock at its left end stays clear of the digits.
    t.follows("p17-01.png", "p17-02.png", 400, 100, {384, 600}, countdown_plate);
    t.follows("p17-01.png", "p17-03.png", 340, 110, {384, 390}, btn("GET LIVES", Tone::Green));

    const std::string bg = "p10-02.png";
    t.follows(bg, "p18-01.png", 200, 60, {234, 970},
              [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Coin, false); });
    t.follows(bg, "p18-02.png", 200, 60, {504, 970},
              [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Gem, false); });
    // The booster overview: a title under the wallet, the six tiles below it; a stock badge
    // (shown behind the number only once the booster is unlocked).
    t.follows(bg, "p19-07.png", 400, 110, {384, 862}, banner("BOOSTERS", Tone::Purple));
    for (int k = 0; k < 6; ++k)
        t.follows(bg, "p19-" + two(k + 1) + ".png", 180, 180,
                  {184.0 + 200 * (k % 3), k < 3 ? 692.0 : 452.0},
                  [k](cairo_t* x, int w, int h) { booster_tile(x, w, h, k); });
    t.own("p19-08.png", 40, 40, stock_disc);
    t.follows(bg, "p20-01.png", 480, 240, {384, 810},
              [](cairo_t* x, int w, int h) { shop_header(x, w, h, -1); });
    t.own("p20-04.png", 56, 52, [](cairo_t* x, int w, int h) { life_slot(x, w, h, true); });
    t.own("p20-05.png", 56, 52, [](cairo_t* x, int w, int h) { life_slot(x, w, h, false); });
    t.follows(bg, "p20-02.png", 480, 120, {384, 580},
              [](cairo_t* x, int w, int h) { buy_bar(x, w, h, Icon::Heart, Icon::Gem, -178, 22); });
    t.follows(bg, "p20-03.png", 480, 120, {384, 430},
              [](cairo_t* x, int w, int h) { buy_bar(x, w, h, Icon::Heart, Icon::Gem, -178, 22); });
    // Booster pages k = 0..5 share one spot for their header (there is no p25).
    const char* header[6] = {"p21-01.png", "p22-01.png", "p23-01.png",
                             "p24-01.png", "p26-01.png", "p27-01.png"};
    for (int k = 0; k < 6; ++k)
        t.follows(bg, header[k], 480, 240, {384, 810},
                  [k](cairo_t* x, int w, int h) { shop_header(x, w, h, k); });
    for (int p = 0; p < 3; ++p)
        t.follows(
            bg, "p21-" + two(p + 2) + ".png", 480, 110, {384, 620.0 - 130 * p},
            [](cairo_t* x, int w, int h) { buy_bar(x, w, h, Icon::Gift, Icon::Coin, -185, 25); });

    const std::string small = "p28-02.png";
    t.screen(small, 560, 480, {384, 640}, panel);
    t.follows(small, "p28-01.png", 72, 72, {629, 845}, disc(Icon::Close, Tone::Red));
    t.follows(small, "p28-03.png", 400, 220, {384, 690}, unlock_offer);
    t.follows(small, "p28-04.png", 300, 100, {384, 490}, [](cairo_t* x, int w, int h) {
        price_button(x, w, h, "UNLOCK", 50, Icon::Coin, Tone::Orange);
    });
    t.follows(small, "p28-05.png", 440, 320, {384, 700}, new_booster);  // icon slot at its centre
    t.follows(small, "p28-06.png", 220, 90, {384, 475}, btn("OK", Tone::Green));
    // The game's dialogs (the host's promotion, rating and share dialogs): a page in three
    // pieces (the middle one repeats for a longer text) and blank buttons, which the dialog
    // writes its captions on: the first choice green, the others orange.
    t.own("p28-09.png", 560, 120, [](cairo_t* x, int w, int h) { dialog_piece(x, w, h, 0); });
    t.own("p28-10.png", 560, 80, [](cairo_t* x, int w, int h) { dialog_piece(x, w, h, 1); });
    t.own("p28-11.png", 560, 120, [](cairo_t* x, int w, int h) { dialog_piece(x, w, h, 2); });
    // The plate under the shop's answer to a purchase (the level's is on 2.plist).
    t.own("p28-12.png", 300, 80, text_plate);
    t.own("p28-07.png", 240, 90,
          [](cairo_t* x, int w, int h) { button_body(x, 2, 2, w - 4, h - 4, Tone::Green); });
    t.own("p28-08.png", 240, 90,
          [](cairo_t* x, int w, int h) { button_body(x, 2, 2, w - 4, h - 4, Tone::Orange); });
}

// ---------------------------------------------------------------------------------------------
// map1-3: the map. Every level point must be in the sheet of the backgrounds p2-01, p2-06 and
// p2-10, which together are loaded for every stage of progress before the points are read.

void map(Table& t) {
    // Background halves by progress r: (upper, lower) = r0 (01,02), r1 (01,03), r2 (01,04),
    // r3 (05,06), r4 (07,10), r5 (08,10), r6 (09,10).
    struct Half {
        int number;
        Sheet sheet;
        bool upper;
        int revealed;
        bool completed;
    };
    const Half halves[10] = {{1, Sheet::Map1, true, 2, false},  {2, Sheet::Map2, false, 0, false},
                             {3, Sheet::Map2, false, 1, false}, {4, Sheet::Map2, false, 2, false},
                             {5, Sheet::Map2, true, 3, false},  {6, Sheet::Map1, false, 3, false},
                             {7, Sheet::Map3, true, 4, false},  {8, Sheet::Map3, true, 5, false},
                             {9, Sheet::Map3, true, 6, false},  {10, Sheet::Map1, false, 6, true}};
    for (const Half& hf : halves) {
        t.sheet = hf.sheet;
        t.own("p2-" + two(hf.number) + ".png", 564, 1000, [hf](cairo_t* x, int w, int h) {
            map_half(x, w, h, hf.upper, hf.revealed, hf.completed);
        });
    }

    t.sheet = Sheet::Map1;
    const auto& points = level_points();
    for (int i = 0; i < k_levels; ++i) {
        int region = i / 15, n = i % 15;
        std::string name = "p3-" + two(region + 1) + "-" + two(n + 1) + ".png";
        bool milestone = n == 14;
        FrameDef& f =
            t.on_map(name, 96, 96, points[i], [region, milestone](cairo_t* x, int w, int h) {
                medallion(x, w, h, region, milestone);
            });
        // One medallion picture per region (and one for its milestone level) serves all its levels.
        if (n != 0 && !milestone) alias(f, "p3-" + two(region + 1) + "-01.png");
    }
    for (int s = 0; s <= 3; ++s)
        t.own("p3-08-" + two(s + 1) + ".png", 90, 30,
              [s](cairo_t* x, int w, int h) { star_ribbon(x, w, h, s); });
    t.own("p3-08-05.png", 520, 200, new_area);
    t.own("p3-08-06.png", 64, 84, player_marker);
    t.own("p34-13.png", 96, 96, level_ring);  // open centre: the medallion under it stays visible

    // Map furniture, fixed on the screen over the scrolling map. The rows keep their size while
    // a 3:4 window packs the layout into 1024 points of height, so they sit far enough in from
    // the edges to stay whole there too (pulsing buttons included).
    t.screen("p4-08.png", 90, 90, {60, 1215}, disc(Icon::Back, Tone::Purple));
    t.screen("p4-01.png", 170, 64, {210, 1215},
             [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Heart, true, true); });
    t.screen("p4-02.png", 170, 64, {400, 1215},
             [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Coin, true, true); });
    t.screen("p4-03.png", 170, 64, {590, 1215},
             [](cairo_t* x, int w, int h) { wallet_plate(x, w, h, Icon::Gem, true, true); });
    t.screen("p4-04.png", 120, 120, {96, 88}, disc(Icon::Shop, Tone::Orange));
    t.screen("p4-05.png", 96, 96, {300, 72}, disc(Icon::Share, Tone::Purple));
    t.screen("p4-06.png", 96, 96, {468, 72}, disc(Icon::More, Tone::Teal));
    t.screen("p4-07.png", 120, 120, {672, 88}, disc(Icon::Help, Tone::Blue));

    // Help page: two instruction pictures stacked in a scroll view, then the back button.
    t.sheet = Sheet::Map3;
    t.own("p29-01.png", 700, 640, [](cairo_t* x, int w, int h) { help_page(x, w, h, 0); });
    t.own("p29-02.png", 700, 1000, [](cairo_t* x, int w, int h) { help_page(x, w, h, 1); });
    t.own("p29-03.png", 280, 100, btn("BACK", Tone::Blue));
    t.own("p29-04.png", 400, 150, help_footer);
}

// ---------------------------------------------------------------------------------------------
// map4: the title page.

void title(Table& t) {
    t.sheet = Sheet::Map4;
    t.full("p1-01.png", [](cairo_t* x, int w, int h) { title_background(x, w, h, 0); });
    t.full("p1-01-01.png", [](cairo_t* x, int w, int h) { title_background(x, w, h, 1); });
    t.screen("p1-01-03.png", 240, 110, {150, 1150},
             [](cairo_t* x, int w, int h) { cloud(x, w, h, 0); });
    t.screen("p1-01-04.png", 280, 120, {610, 1050},
             [](cairo_t* x, int w, int h) { cloud(x, w, h, 1); });
    t.screen("p1-01-05.png", 220, 100, {640, 700},
             [](cairo_t* x, int w, int h) { cloud(x, w, h, 2); });
    t.screen("p1-02.png", 640, 300, {384, 930}, logo);
    // The burst jewel lands on the logo's upper right; the code shows the flash and halves at the
    // same point, so they are registered there too.
    const Point burst{634, 1010};
    t.follows("p1-02.png", "p1-02-01.png", 96, 96, burst,
              [](cairo_t* x, int w, int h) { title_jewel(x, w, h, 0); });
    t.follows("p1-02.png", "p1-02-02.png", 140, 140, burst,
              [](cairo_t* x, int w, int h) { flash(x, w, h, 0); });
    t.follows("p1-02.png", "p1-02-02a.png", 140, 140, burst,
              [](cairo_t* x, int w, int h) { flash(x, w, h, 1); });
    t.follows("p1-02.png", "p1-02-03.png", 96, 96, burst,
              [](cairo_t* x, int w, int h) { title_jewel(x, w, h, 1); });
    t.follows("p1-02.png", "p1-02-04.png", 96, 96, burst,
              [](cairo_t* x, int w, int h) { title_jewel(x, w, h, 2); });
    // Buttons; PLAY stays clear of the privacy button at the bottom centre.
    t.screen("p1-03.png", 340, 130, {384, 470}, btn("PLAY", Tone::Green));
    t.screen("p1-04.png", 130, 130, {230, 290}, disc(Icon::Share, Tone::Purple));
    t.screen("p1-05.png", 130, 130, {538, 290}, disc(Icon::More, Tone::Orange));
}

std::vector<FrameDef> build() {
    Table t;
    board(t);
    hud(t);
    panels(t);
    shop(t);
    map(t);
    title(t);
    return std::move(t.frames);
}

}  // namespace

const std::vector<FrameDef>& layout_table() {
    static const std::vector<FrameDef> table = build();
    return table;
}

}  // namespace assetgen
