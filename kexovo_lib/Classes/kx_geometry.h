// kexovo screen geometry: where things go on a window of any shape.
//
// The engine's view measures (window frame in pixels, design resolution, visible part of the
// design canvas) become three frames that screens place nodes in by name:
//   view frame   - the visible part of the design canvas (kx_view_...);
//   pos area     - the visible part clamped to a maximum size and centred (kx_pos_...); most
//                  screen furniture lives here;
//   content rect - a fixed design-unit rectangle standing for the designed layout; kx_pos(x, y)
//                  maps its points linearly onto the pos area;
//   edge rect    - the visible part narrowed to the window shapes the layout supports
//                  (kx_edge_...): what sits against the window's edges (corner buttons, bars)
//                  goes here, so that a window wider or taller than that shows the layout in the
//                  middle and only backdrop beyond it.
// All coordinates are engine points (design units), origin bottom-left, y up.
//
// Nine-point names: the suffix lt, lm, lb, mt, mm, mb, rt, rm, rb is horizontal l/m/r (0, 0.5,
// 1) then vertical t/m/b (1, 0.5, 0), for every family below.
//
// Design decisions:
// - One process-wide record, filled once by kx_content_size_pos_init() during kx_init(); the
//   setters may run before that. The first geometry query may run kx_init() itself.
// - Missing engine set-up (a zero frame size or design size) is a fatal configuration error:
//   a message box, then the director ends.
// - The float/double mix of each formula is kept exactly, so positions are reproducible to the
//   last bit on every platform.
// - Main thread only.
//
// Index: engine measures · content rect and pos area · edges · placement · anchors · named
// positions · scale · banner strip.
#pragma once

#include "glint/color_layer.h"
#include "glint/geometry.h"
#include "glint/layer.h"
#include "glint/node.h"
#include "glint/scene.h"

// ---------------------------------------------------------------------------------------------
// Engine measures

// The window frame in pixels; fatal when a dimension is 0.
glint::Size kx_frame_size();
// The window frame in pixels, unchecked.
glint::Size kx_screen_winsize();
// The design resolution; fatal when a dimension is 0.
glint::Size kx_design_size();
// The design centre.
glint::Point kx_design_mm();
// The visible size of the design canvas (runs kx_init() first).
glint::Size kx_view_size();
// The visible origin of the design canvas (runs kx_init() first).
glint::Point kx_view_origin();
float kx_view_width();
float kx_view_height();
// Whether the frame is at least as wide as it is high.
bool kx_is_landscape();
bool kx_is_portrait();
// Accepted and ignored: the orientation follows the window.
void kx_set_landscape(bool landscape);
void kx_set_portrait(bool portrait);

// ---------------------------------------------------------------------------------------------
// Content rect and pos area

// Sets the content rect (before kx_init() it survives the automatic one).
void kx_set_content_rect(float x, float y, float w, float h);
// The content rect ((-1, -1, -1, -1) until set).
glint::Rect kx_get_content_rect();
// Bounds the pos area (and stops it following the visible size).
void kx_set_max_pos_size(float w, float h);
// Selects the shorter automatic content rect; only before kx_content_size_pos_init().
void kx_use_old_pos_rect();
// The automatic content rect (unless one was set) and maximum pos size; run by kx_init().
void kx_content_size_pos_init();
// Makes the maximum pos size the visible size, while it follows the visible size.
void kx_set_auto_max_pos_size();
// The pos area's size: the visible size lowered to the maximum.
glint::Size kx_pos_size();
float kx_pos_width();
float kx_pos_height();
// The pos area's bottom-left corner.
glint::Point kx_pos_origin();

// Back to the state of a fresh process (tests and tools that try several window sizes).
void __kx_geometry_reset();

// ---------------------------------------------------------------------------------------------
// Edges

// The narrowest and the widest window shape (width / height) the layout's edges follow; the
// edge rect is the visible area narrowed to that range, centred. Unbounded until set (the edge
// rect is then the visible area); values that are not positive and ordered are ignored.
void kx_set_edge_aspects(float narrowest, float widest);
// The edge rect: origin bottom-left, in points.
glint::Rect kx_edge_rect();
// The point at fractions (fx, fy) of the edge rect.
glint::Point kx_edge_at(double fx, double fy);

// ---------------------------------------------------------------------------------------------
// Placement

// The content-rect point (x, y) mapped into the pos area.
glint::Point kx_pos(double x, double y);
glint::Point kx_pos(const glint::Point& p);
// The point at fractions (fx, fy) of the pos area.
glint::Point kx_pos_at(double fx, double fy);

// A named point of the pos area plus an offset in design units (scaled like the pos area).
glint::Point kx_pos_lt(double dx, double dy);
glint::Point kx_pos_lm(double dx, double dy);
glint::Point kx_pos_lb(double dx, double dy);
glint::Point kx_pos_mt(double dx, double dy);
glint::Point kx_pos_mm(double dx, double dy);
glint::Point kx_pos_mb(double dx, double dy);
glint::Point kx_pos_rt(double dx, double dy);
glint::Point kx_pos_rm(double dx, double dy);
glint::Point kx_pos_rb(double dx, double dy);

// A named point of the pos area plus an offset in points, taken as is.
glint::Point kx_pos_lt_relate(double dx, double dy);
glint::Point kx_pos_lm_relate(double dx, double dy);
glint::Point kx_pos_lb_relate(double dx, double dy);
glint::Point kx_pos_mt_relate(double dx, double dy);
glint::Point kx_pos_mm_relate(double dx, double dy);
glint::Point kx_pos_mb_relate(double dx, double dy);
glint::Point kx_pos_rt_relate(double dx, double dy);
glint::Point kx_pos_rm_relate(double dx, double dy);
glint::Point kx_pos_rb_relate(double dx, double dy);

// The point at fractions (fx, fy) of the view frame.
glint::Point kx_view_at(double fx, double fy);
// A named point of the view frame plus an offset in points.
glint::Point kx_view_lt_relate(double dx, double dy);
glint::Point kx_view_lm_relate(double dx, double dy);
glint::Point kx_view_lb_relate(double dx, double dy);
glint::Point kx_view_mt_relate(double dx, double dy);
glint::Point kx_view_mm_relate(double dx, double dy);
glint::Point kx_view_mb_relate(double dx, double dy);
glint::Point kx_view_rt_relate(double dx, double dy);
glint::Point kx_view_rm_relate(double dx, double dy);
glint::Point kx_view_rb_relate(double dx, double dy);

// origin + (fx, fy) × size.
glint::Point kx_layer_at(const glint::Size& size, double fx, double fy,
                         const glint::Point& origin = glint::Point());
// A named point of the rectangle (origin, size) plus an offset in points.
glint::Point kx_layer_lt(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_lm(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_lb(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_mt(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_mm(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_mb(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_rt(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_rm(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());
glint::Point kx_layer_rb(const glint::Size& size, double dx, double dy,
                         const glint::Point& origin = glint::Point());

// ---------------------------------------------------------------------------------------------
// Anchors

// Puts the node's anchor on the named point and makes it count for positioning.
void kx_anchor_lt(glint::Node* node);
void kx_anchor_lm(glint::Node* node);
void kx_anchor_lb(glint::Node* node);
void kx_anchor_mt(glint::Node* node);
void kx_anchor_mm(glint::Node* node);
void kx_anchor_mb(glint::Node* node);
void kx_anchor_rt(glint::Node* node);
void kx_anchor_rm(glint::Node* node);
void kx_anchor_rb(glint::Node* node);

// ---------------------------------------------------------------------------------------------
// Named positions (the registry of loaded sheets holds them: kx_point_of and kx_size_of in
// KXPositionsOfPlist.h)

// nodeA's position plus the designed offset from point nameA to point nameB; nodeB (when not
// null) is moved there. Keeps the designed distance between two elements whatever placed the
// first one. A null nodeA counts as one at (0, 0).
glint::Point kx_a_to_b(const char* nameA, glint::Node* nodeA, const char* nameB,
                       glint::Node* nodeB);

// ---------------------------------------------------------------------------------------------
// Scale

// Scales a centred node from the 1280-point design to the visible area, by width or by height;
// fatal for other designs and for a node not anchored at its centre.
void kx_set_node_auto_scale(glint::Node* node, bool byHeight);
// squareScale at a 4:3 window, wideScale at 1.775:1, interpolated (and extrapolated) between.
float kx_get_node_auto_scale(float wideScale, float squareScale);

// ---------------------------------------------------------------------------------------------
// Banner strip: the space an advert banner takes at the top of the screen

// Sets the banner height in window pixels (0: the default).
void __kx_ad_set_height_in_win_size(float h);
// The banner height in window pixels: the set one, else 90 on a 1024-pixel-high frame, else 100.
float __kx_ad_get_height_in_win_size();
// Whether the strip is reserved (adverts enabled and tips shown).
bool kx_key_tips_is_showing();
void kx_key_tips_set_show();
void kx_key_tips_set_hide();
// Turns adverts off, and with them the strip.
void kx_ad_disable();
// Adds (or removes) the placeholder strip on scene to match kx_key_tips_is_showing().
void kx_key_tips_request(glint::Scene* scene);
// Tag of the placeholder strip.
inline constexpr int kKXKeyTipsTag = 187855236;

// Development fills of a layer's area or border; they draw nothing in this system.
void kx_fill_layer_rect(glint::Layer* layer, glint::Color4B colour);
void kx_fill_layer_border(glint::Layer* layer, glint::Color4B colour);
void kx_enable_fill_layer();
void kx_disable_fill_layer();
