// The help pictures: how to swap, what the bigger matches make, the boosters, the three kinds
// of level and lives. Dark text on paper, so they read in the scroll view over the title art.
#include <cmath>

#include "art.h"

namespace assetgen::art {

namespace {

const Rgb k_text = hex(0x4a2a1a);

// Two nested shapes make the sheet: the purple one is inset 6, the cream one 14, so an 8-unit
// purple rim stays visible. The outer 6 leave room for the shadow. Both sizes must exceed 28, or
// the cream part has no area.
void paper(cairo_t* cr, int w, int h) {
    soft_shadow(cr, 6, 6, w - 12, h - 12, 30, 6, 0.35);
    path_rounded_rect(cr, 6, 6, w - 12, h - 12, 30);
    set_rgb(cr, hex(0x6a2ac8));
    cairo_fill(cr);
    path_rounded_rect(cr, 14, 14, w - 28, h - 28, 24);
    set_vertical(cr, 0, h, {{0, hex(0xfffaf0)}, {1, hex(0xf6e4c8)}});
    cairo_fill(cr);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double a = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_move_to(cr, x1 - 14 * std::cos(a - 0.5), y1 - 14 * std::sin(a - 0.5));
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x1 - 14 * std::cos(a + 0.5), y1 - 14 * std::sin(a + 0.5));
    set_rgb(cr, hex(0xe05a1a));
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A pattern of dots showing the shape of a match.
void match_shape(cairo_t* cr, const char* const* rows, int n, double x, double y, Rgb c) {
    // (x, y) is the middle of the top-left dot. `n` must not count past the filled rows, because
    // the unused pointers in the caller's array are null.
    for (int r = 0; r < n; ++r)
        for (int k = 0; rows[r][k]; ++k)
            if (rows[r][k] == 'o') {
                path_circle(cr, x + k * 15, y + r * 15, 6);
                fill_outlined(cr, c, {darken(c, 0.5), 1.5});
            }
}

void section(cairo_t* cr, const char* title, double w, double y) {
    headline(cr, title, w / 2.0, y, 40, w - 60);
}

// Draws one backing panel with a margin of 6 around the cells, not the cells themselves; callers
// centre pieces at half-cell offsets.
void tile_grid(cairo_t* cr, double x, double y, int cols, int rows, double cell) {
    path_rounded_rect(cr, x - 6, y - 6, cols * cell + 12, rows * cell + 12, 12);
    set_rgb(cr, hex(0x2a2a6a), 0.85);
    cairo_fill(cr);
}

// Rows stand at fixed heights and `h` sizes just the paper, so a change to one block means moving
// those below it by hand.
void page_rules(cairo_t* cr, int w, int h) {
    paper(cr, w, h);
    section(cr, "HOW TO PLAY", w, 52);
    // Swap: a 3 x 2 board where swapping the blue and the red below it lines up three reds.
    double cell = 60, gx = 60, gy = 100;
    tile_grid(cr, gx, gy, 3, 2, cell);
    // Exchanging the third column (3 above, 1 below) turns the top row into 1, 1, 1.
    const int top[3] = {1, 1, 3}, bottom[3] = {2, 4, 1};
    for (int i = 0; i < 3; ++i) {
        piece_at(cr, top[i], 0, gx + cell * (i + 0.5), gy + cell * 0.5, 56);
        piece_at(cr, bottom[i], 0, gx + cell * (i + 0.5), gy + cell * 1.5, 56);
    }
    double ax = gx + cell * 2.5 + 42;
    // cairo_arc draws a line from any current point to its start, so the path is emptied first.
    cairo_new_path(cr);
    cairo_arc(cr, ax - 30, gy + cell, 34, -1.2, 1.2);
    set_rgb(cr, hex(0xe05a1a));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The arc ends near (234, 128) and (234, 192); these short arrows put a head on each end to
    // show a two-way swap.
    arrow(cr, ax - 18, gy + cell - 28, ax - 28, gy + cell - 32);
    arrow(cr, ax - 18, gy + cell + 28, ax - 28, gy + cell + 32);
    arrow(cr, 300, gy + cell, 360, gy + cell);
    // Half a cell down, so the single row is centred on y 160, level with the arrow and the middle
    // of the first board.
    tile_grid(cr, 380, gy + cell * 0.5, 3, 1, cell);
    // Painted after the tiles and before the pieces, so it lights the board without washing out
    // the match.
    glow(cr, 380 + cell * 1.5, gy + cell, 110, hex(0xfff0a0), 0.9);
    for (int i = 0; i < 3; ++i) piece_at(cr, 1, 0, 380 + cell * (i + 0.5), gy + cell, 56);
    paragraph(cr, "Swap two neighbouring pieces to line up three or more of one colour.", w / 2.0,
              262, w - 90, 25, k_text);

    section(cr, "BIGGER MATCHES", w, 352);
    struct Special {
        const char* rows[3];
        int n;
        int flag;
        const char* text;
    };
    const Special specials[4] = {
        {{"oooo"}, 1, 1, "4 in a row: blasts the 3x3 area around it"},
        {{"ooo", "o", "o"}, 3, 2, "L or T shape: clears its row and column"},
        {{"ooooo"}, 1, 3, "5 in a row: clears every piece of its colour"},
        {{"oooooo"}, 1, 4, "6 in a row: does all three at once"}};
    for (int i = 0; i < 4; ++i) {
        double y = 410 + i * 60;
        const Special& s = specials[i];
        // Raising the start by half the pattern's height centres it on the row: three lines start
        // at y - 15, one at y. The widest, six dots, ends at x 127, short of the arrow at 150.
        match_shape(cr, s.rows, s.n, 46, y - (s.n - 1) * 7.5, piece_colour(4));
        arrow(cr, 150, y, 178, y);
        piece_at(cr, 4, s.flag, 218, y, 58);
        paragraph(cr, s.text, 258, y - 10, w - 290, 20, k_text, Align::Left);
    }
}

// As on the first page, heights are fixed; the last paragraph starts at y 922, so the picture must
// be taller than that.
void page_more(cairo_t* cr, int w, int h) {
    paper(cr, w, h);
    section(cr, "BOOSTERS", w, 52);
    for (int k = 0; k < 6; ++k) {
        double y = 110 + k * 66;
        booster_icon(cr, k, 76, y, 58);
        TextStyle s;
        s.size = 22;
        s.top = s.bottom = hex(0x6a2ab8);
        draw_text(cr, booster_title(k), 122, y - 13, s, Align::Left);
        paragraph(cr, booster_line(k), 122, y + 14, w - 160, 19, k_text, Align::Left);
    }

    section(cr, "THREE KINDS OF LEVEL", w, 530);
    struct Mode {
        Icon icon;
        const char* text;
    };
    const Mode modes[3] = {
        {Icon::Clock, "Score: reach the target score before the time runs out."},
        {Icon::IceBlock,
         "Ice: break all the ice before the time runs out. Thick ice takes two hits."},
        {Icon::Moves, "Items: bring the items down and out of the board within your moves."}};
    for (int i = 0; i < 3; ++i) {
        double y = 600 + i * 78;
        // Icon::Moves serves here as a mark for the items level, which gets a disc with three
        // items instead of that icon.
        if (modes[i].icon == Icon::Moves) {
            // The items a player meets first: the acorn, the cherries and the mushroom.
            path_circle(cr, 76, y, 34);
            set_rgb(cr, hex(0x6a2ac8));
            cairo_fill(cr);
            const Point at[3] = {{62, y - 12}, {90, y - 12}, {76, y + 12}};
            for (int k = 0; k < 3; ++k) {
                cairo_save(cr);
                // drop_item draws from the origin, so half its 32-unit box is subtracted to centre
                // it; the save and restore keep the shifts from adding up.
                cairo_translate(cr, at[k].x - 16, at[k].y - 16);
                drop_item(cr, 32, 32, 2 + k);
                cairo_restore(cr);
            }
        } else {
            icon(cr, modes[i].icon, 76, y, 64);
        }
        paragraph(cr, modes[i].text, 122, y - 12, w - 160, 21, k_text, Align::Left);
    }

    section(cr, "LIVES", w, 824);
    // The offsets run from -135 to 135, which centres the six hearts on the page.
    for (int i = 0; i < 6; ++i) icon(cr, Icon::Heart, w / 2.0 + (i - 2.5) * 54, 872, 54);
    paragraph(cr, "A lost level costs a life. A life comes back every 5 minutes.", w / 2.0, 922,
              w - 80, 22, k_text);
}

}  // namespace

// Any page number other than 0 gives the second page.
void help_page(cairo_t* cr, int w, int h, int page) {
    if (page == 0) page_rules(cr, w, h);
    else page_more(cr, w, h);
}

void help_footer(cairo_t* cr, int w, int h) { paper(cr, w, h); }

}  // namespace assetgen::art
