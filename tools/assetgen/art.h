// The art of the pack: one function per kind of picture, each drawing into a w x h box at the
// origin of `cr` (y down). The layout table binds them to frame names.
//
// Index
//   art_ui.cpp      buttons, panels, plates, stars, icons shared by every screen
//   art_board.cpp   pieces, specials, halves, boosters pieces, items, ice, markers, effects
//   art_screens.cpp in-level HUD, result panels, level-start panel, lives page and shop
//   art_map.cpp     map backgrounds of the seven regions, level medallions, map furniture
//   art_title.cpp   title background, clouds, logo and the title burst
//   art_help.cpp    the two help pictures
#pragma once

#include <cairo.h>

#include <string>

#include "gfx.h"

namespace assetgen::art {

// ---------------------------------------------------------------------------------------------
// Shared look (art_ui.cpp)

enum class Tone { Green, Orange, Blue, Red, Purple, Gold, Teal, Grey };
Rgb tone_colour(Tone tone);

// Candy button filling the box: glossy pill with a dark rim and a caption.
void button(cairo_t* cr, int w, int h, const std::string& caption, Tone tone);
// The same body without caption, for buttons whose text is drawn by icons or by the code.
void button_body(cairo_t* cr, double x, double y, double w, double h, Tone tone);
// Round glossy button with an icon drawn by `icon` in a unit box centred at the origin.
enum class Icon {
    Close,
    Map,
    SoundOn,
    SoundOff,
    Share,
    More,
    Pause,
    Shop,
    Help,
    Back,
    Play,
    Heart,
    Coin,
    Gem,
    Clock,
    Moves,
    Lock,
    LockOpen,
    IceBlock,
    Star,
    Check,
    Gift
};
void round_button(cairo_t* cr, int w, int h, Icon icon, Tone tone);
void icon(cairo_t* cr, Icon which, double cx, double cy, double size);
// Booster icon k = 0 cross, 1 colour, 2 area, 3 upgrade, 4 double score, 5 shuffle.
void booster_icon(cairo_t* cr, int k, double cx, double cy, double size);
const char* booster_title(int k);
const char* booster_line(int k);

// Big rounded panel of a result or shop page, opaque, without text.
void panel(cairo_t* cr, int w, int h);
// A life of the shop's lives header: a heart in stock (full) or one to come back (hollow).
void life_slot(cairo_t* cr, int w, int h, bool full);
// A piece of the game's dialog page (part 0 top, 120 rows; 1 middle, 80 rows, which repeats;
// 2 bottom, 120 rows).
void dialog_piece(cairo_t* cr, int w, int h, int part);
// A dark translucent inset plate (value fields, wallets).
void plate(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.45);
// A title ribbon with a caption.
void ribbon(cairo_t* cr, int w, int h, const std::string& caption, Tone tone);
// The same ribbon drawn on a picture of its own, then painted in with its top-left at (x, y).
void ribbon_at(cairo_t* cr, double x, double y, int w, int h, const std::string& caption,
               Tone tone);
// Five-pointed glossy star; `filled` false draws the empty slot.
void star(cairo_t* cr, double cx, double cy, double r, bool filled);
// A caption in the house style (white with a dark outline), vertically centred on y.
void caption(cairo_t* cr, const std::string& text, double x, double y, double size,
             Align align = Align::Centre, double max_width = 0);
// Dark body text wrapped into lines of at most `width`, first line centred on y; returns the
// y of the line after the last.
double paragraph(cairo_t* cr, const std::string& text, double x, double y, double width,
                 double size, Rgb colour = hex(0x4a2a1a), Align align = Align::Centre);
// A headline with a warm gradient and a thick outline.
void headline(cairo_t* cr, const std::string& text, double x, double y, double size,
              double max_width = 0, Rgb top = hex(0xfff6a8), Rgb bottom = hex(0xffa21f));

// ---------------------------------------------------------------------------------------------
// Board (art_board.cpp); colour 1..7, flag 0 plain, 1 area, 2 cross, 3 colour bomb, 4 super

Rgb piece_colour(int colour);
void piece(cairo_t* cr, int w, int h, int colour, int flag);
// The same piece `size` wide, centred on (cx, cy), for pictures that show pieces among other art.
void piece_at(cairo_t* cr, int colour, int flag, double cx, double cy, double size);
// Half of a piece for its clearing burst: side 0 left, 1 right; same box as the piece.
void piece_half(cairo_t* cr, int w, int h, int colour, int flag, int side);
void super_overlay(cairo_t* cr, int w, int h, int colour);
void booster_piece(cairo_t* cr, int w, int h, int k);
// Drop items: 0 crown, 1 treasure chest, 2 acorn, 3 cherries, 4 mushroom.
void drop_item(cairo_t* cr, int w, int h, int kind);
void ice(cairo_t* cr, int w, int h, bool thick);
// Markers: 0 exit (items leave here), 1 spawn (new pieces enter), 2 highlight.
void marker(cairo_t* cr, int w, int h, int which);
void tile(cairo_t* cr, int w, int h);
void spinner(cairo_t* cr, int w, int h);
void light_dot(cairo_t* cr, int w, int h);
void flash(cairo_t* cr, int w, int h, int variant);
void beam(cairo_t* cr, int w, int h, bool vertical, int frame);
void hand(cairo_t* cr, int w, int h);
void sunburst(cairo_t* cr, int w, int h);
void praise(cairo_t* cr, int w, int h, const std::string& text, int mood);

// ---------------------------------------------------------------------------------------------
// Screens (art_screens.cpp)

void game_background(cairo_t* cr, int w, int h);
void hud_panel(cairo_t* cr, int w, int h, int mode);
// solid: on an opaque ground, for plates over pictures that would show through.
void wallet_plate(cairo_t* cr, int w, int h, Icon icon, bool number_centred, bool solid = false);
void star_bar(cairo_t* cr, int w, int h);
void booster_tray(cairo_t* cr, int w, int h);
void booster_button(cairo_t* cr, int w, int h, int k);
void level_plate(cairo_t* cr, int w, int h, double field_x);
void won_stats(cairo_t* cr, int w, int h, bool moves);
void star_slots(cairo_t* cr, int w, int h);
void big_star(cairo_t* cr, int w, int h);
void padlock(cairo_t* cr, int w, int h);
void offer_title(cairo_t* cr, int w, int h, bool moves);
void price_button(cairo_t* cr, int w, int h, const std::string& caption, double price_x,
                  Icon currency, Tone tone);
void skip_button(cairo_t* cr, int w, int h);
void sad_jewel(cairo_t* cr, int w, int h, int variant);
void start_overlay(cairo_t* cr, int w, int h, int mode);
// The light badge under a stock number of the level-start panel.
void stock_badge(cairo_t* cr, int w, int h);
// The reshuffle wheel's face under its digits.
void wheel_face(cairo_t* cr, int w, int h);
// A dark plate under a text drawn over the level (the booster bar's answers, the wheel's title).
void text_plate(cairo_t* cr, int w, int h);
// The red badge under a booster's stock on the shop's overview.
void stock_disc(cairo_t* cr, int w, int h);
void booster_tile(cairo_t* cr, int w, int h, int k);
void lives_panel(cairo_t* cr, int w, int h);
void countdown_plate(cairo_t* cr, int w, int h);
void shop_header(cairo_t* cr, int w, int h, int k);  // k = -1: the lives page
void buy_bar(cairo_t* cr, int w, int h, Icon item, Icon currency, double amount_x, double price_x);
void unlock_offer(cairo_t* cr, int w, int h);
void new_booster(cairo_t* cr, int w, int h);

// ---------------------------------------------------------------------------------------------
// Map (art_map.cpp)

// One background half: `upper` covers map y 1998..3998, else 0..2000; regions 0..revealed are
// shown, the others veiled; `completed` adds flags on finished regions.
void map_half(cairo_t* cr, int w, int h, bool upper, int revealed, bool completed);
void medallion(cairo_t* cr, int w, int h, int region, bool milestone);
void level_ring(cairo_t* cr, int w, int h);
void star_ribbon(cairo_t* cr, int w, int h, int stars);
void new_area(cairo_t* cr, int w, int h);
void player_marker(cairo_t* cr, int w, int h);

// ---------------------------------------------------------------------------------------------
// Title (art_title.cpp)

void title_background(cairo_t* cr, int w, int h, int twinkle);
void cloud(cairo_t* cr, int w, int h, int variant);
void logo(cairo_t* cr, int w, int h);
void title_jewel(cairo_t* cr, int w, int h, int part);  // 0 whole, 1 left half, 2 right half

// ---------------------------------------------------------------------------------------------
// Help (art_help.cpp)

void help_page(cairo_t* cr, int w, int h, int page);
// The paper under the help page's Back button, so that it does not stand on the title art.
void help_footer(cairo_t* cr, int w, int h);

}  // namespace assetgen::art
