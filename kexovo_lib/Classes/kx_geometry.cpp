#include "kx_geometry.h"

#include "KXPositionsOfPlist.h"
#include "glint/director.h"
#include "glint/label_ttf.h"
#include "glint/view.h"
#include "kx_fatal.h"
#include "kx_init.h"
#include "kx_log.h"

namespace {

#define KX_GBK_NOT_CALLED                                                                          \
    "\xc3\xbb\xd3\xd0\xb5\xf7\xd3\xc3\xcf\xc2\xc3\xe6\xd3\xef\xbe\xe4\xa3\xac\xc7\xeb\xcf\xc8\xb5" \
    "\xf7\xd3\xc3\xa1\xa3"  // 没有调用下面语句，请先调用。
#define KX_GBK_NOR_LANDSCAPE \
    "\xd2\xb2\xc3\xbb\xd3\xd0\xb5\xf7\xd3\xc3kx_set_landscape(bool)"  // 也没有调用kx_set_landscape(bool)
// The literals are split before digits because a hex escape takes in every hex digit that follows:
// "\xda1280" in one piece would be read as a single oversized escape.
#define KX_GBK_ONLY_1280                                                                           \
    "\xd6\xbb\xbf\xc9\xd3\xc3\xd3\xda"                                                             \
    "1280*768\xbb\xf2"                                                                             \
    "768*1280\xd7\xca\xd4\xb4\xa3\xac\xc6\xe4"                                                     \
    "\xcb\xfb\xd7\xca\xd4\xb4\xb2\xbb\xcd\xa8\xd3\xc3\xa3\xac\xc7\xeb\xca\xd6\xd0\xb4\xcb\xf5\xb7" \
    "\xc5\xb1\xc8"  // 只可用于1280*768或768*1280资源，其他资源不通用，请手写缩放比
#define KX_GBK_CENTRE_ANCHOR                           \
    "\xc3\xaa\xb5\xe3\xd0\xe8\xd2\xaa\xbe\xd3\xd6\xd0" \
    "0.5, 0.5\xb4\xa6"  // 锚点需要居中0.5, 0.5处

// The engine statements whose absence the fatal messages name.
constexpr const char* kSetFrameSize =
    "glint::View::shared().setFrameSize(glint::Size(width, height));";
constexpr const char* kSetDesign =
    "glint::View::shared().setDesignResolution(glint::Size(768, 1280), "
    "glint::ResolutionPolicy::NoBorder);";

struct Geometry {
    float contentX = -1.f, contentY = -1.f, contentW = -1.f, contentH = -1.f;
    bool autoMaxPos = true;
    float maxPosW = -1.f, maxPosH = -1.f;
    bool oldRect = false;
    bool adsEnabled = true;
    bool bannerTips = false;
    float bannerHeight = 0.f;
    float edgeNarrowest = 0.f, edgeWidest = 0.f;  // 0: unbounded
};

Geometry g;

glint::View& view() { return glint::View::shared(); }

// All four values must still be -1; a rect with a single coordinate of -1 counts as set.
bool contentRectUnset() {
    return g.contentX == -1.f && g.contentY == -1.f && g.contentW == -1.f && g.contentH == -1.f;
}

// The nine-point fractions.
constexpr float kL = 0.f, kM = 0.5f, kR = 1.f, kT = 1.f, kB = 0.f;

// Offsets are design units stretched to the pos area, each axis by its own ratio: with a pos width
// of 1152 on a design width of 768, dx = 20 moves 30 units. A zero offset skips its division.
glint::Point namedPos(float fx, float fy, double dx, double dy) {
    const glint::Size size = kx_pos_size();
    const glint::Point origin = kx_pos_origin();
    const glint::Size design = kx_design_size();
    float x = (fx == 1.f ? size.width : size.width * fx) + origin.x;
    float y = (fy == 1.f ? size.height : size.height * fy) + origin.y;
    if (dx != 0) x = float(double(size.width) * dx / double(design.width) + double(x));
    if (dy != 0) y = float(double(size.height) * dy / double(design.height) + double(y));
    return glint::Point(x, y);
}

// Adds in double and rounds to float once, at the end.
glint::Point plus(const glint::Point& p, double dx, double dy) {
    return glint::Point(float(double(p.x) + dx), float(double(p.y) + dy));
}

// Passes zero offsets to namedPos and adds the real ones unscaled, so dx = 20 moves exactly 20
// units on any screen.
glint::Point namedPosRelate(float fx, float fy, double dx, double dy) {
    return plus(namedPos(fx, fy, 0, 0), dx, dy);
}

glint::Point namedView(float fx, float fy, double dx, double dy) {
    return plus(kx_view_at(fx, fy), dx, dy);
}

glint::Point namedLayer(const glint::Size& size, float fx, float fy, double dx, double dy,
                        const glint::Point& origin) {
    return plus(kx_layer_at(size, fx, fy, origin), dx, dy);
}

// Fractions run from 0 at left and bottom to 1 at right and top. A null node is ignored.
void anchor(glint::Node* node, float fx, float fy) {
    if (!node) return;
    node->setAnchorPoint(glint::Point(fx, fy));
    node->setPositionRelativeToAnchor(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine measures

glint::Size kx_frame_size() {
    glint::Size frame = view().frameSize();
    if (frame.width == 0.f || frame.height == 0.f) {
        kx_msg_gbk("", "%s", KX_GBK_NOT_CALLED);
        kx_msg_gbk("", "%s", kSetFrameSize);
        __kx_fatal_gbk(
            "The window has no size yet (neither it nor kx_set_landscape(bool) was set up).", "%s",
            KX_GBK_NOR_LANDSCAPE);
    }
    return frame;
}

// The unchecked counterpart of kx_frame_size: a frame that is not set comes back as it is, with no
// message.
glint::Size kx_screen_winsize() { return view().frameSize(); }

glint::Size kx_design_size() {
    glint::Size design = view().designResolution();
    if (design.width == 0.f || design.height == 0.f) {
        kx_msg_gbk("", "%s", KX_GBK_NOT_CALLED);
        __kx_fatal_gbk("The design resolution was not set.", "%s", kSetDesign);
    }
    return design;
}

glint::Point kx_design_mm() {
    glint::Size design = kx_design_size();
    return glint::Point(design.width * 0.5f, design.height * 0.5f);
}

glint::Size kx_view_size() {
    // Runs ahead of each view measure, and most placement functions pass through here, so kx_init
    // has to tolerate being called again and again.
    kx_init();
    return view().visibleSize();
}

glint::Point kx_view_origin() {
    kx_init();
    return view().visibleOrigin();
}

float kx_view_width() { return kx_view_size().width; }
float kx_view_height() { return kx_view_size().height; }

bool kx_is_landscape() {
    glint::Size frame = kx_frame_size();
    // A square frame counts as landscape.
    return frame.width >= frame.height;
}

bool kx_is_portrait() { return !kx_is_landscape(); }

// The argument is ignored: kx_is_landscape looks at the frame size alone.
void kx_set_landscape(bool) {}
void kx_set_portrait(bool portrait) { kx_set_landscape(!portrait); }

// ---------------------------------------------------------------------------------------------
// Content rect and pos area

void kx_set_content_rect(float x, float y, float w, float h) {
    // Nothing is checked here. Width and height must not be 0, because kx_pos and
    // kx_set_node_auto_scale divide by them.
    g.contentX = x;
    g.contentY = y;
    g.contentW = w;
    g.contentH = h;
}

glint::Rect kx_get_content_rect() {
    return glint::Rect(g.contentX, g.contentY, g.contentW, g.contentH);
}

void kx_set_max_pos_size(float w, float h) {
    // Switches the automatic limit off for good, so a later kx_set_auto_max_pos_size leaves these
    // values alone. Only __kx_geometry_reset switches it on again.
    g.autoMaxPos = false;
    g.maxPosW = w;
    g.maxPosH = h;
}

// Takes effect only when kx_content_size_pos_init runs afterwards and finds no content rect set.
void kx_use_old_pos_rect() { g.oldRect = true; }

void kx_content_size_pos_init() {
    const glint::Size design = kx_design_size();
    // A rect set by the app beforehand wins. The two known designs get a horizontally centred one:
    // 24 + 720 + 24 = 768 and 128 + 1024 + 128 = 1280.
    if (contentRectUnset()) {
        if (design.width == 768.f && design.height == 1280.f) {
            kx_set_content_rect(24.f, 0.f, 720.f, g.oldRect ? 934.f : 1024.f);
        } else if (design.width == 1280.f && design.height == 768.f) {
            kx_set_content_rect(128.f, 0.f, 1024.f, g.oldRect ? 620.f : 720.f);
        } else {
            // Any other design uses its own units as content coordinates.
            kx_set_content_rect(0.f, 0.f, design.width, design.height);
        }
    }
    kx_set_auto_max_pos_size();
}

void kx_set_auto_max_pos_size() {
    // Without a manual limit the maximum equals the view as it is now, so the pos area covers it
    // all. The value is a snapshot and needs another call if the view changes.
    if (!g.autoMaxPos) return;
    const glint::Size visible = kx_view_size();
    g.maxPosW = visible.width;
    g.maxPosH = visible.height;
}

// Each axis is cut on its own, so the aspect ratio may change: a 768 by 1280 view limited to 720
// by 1024 gives exactly 720 by 1024.
glint::Size kx_pos_size() {
    glint::Size v = kx_view_size();
    if (v.width > g.maxPosW) v.width = g.maxPosW;
    if (v.height > g.maxPosH) v.height = g.maxPosH;
    return v;
}

float kx_pos_width() { return kx_pos_size().width; }
float kx_pos_height() { return kx_pos_size().height; }

glint::Point kx_pos_origin() {
    const glint::Size v = kx_view_size();
    // A showing banner takes its strip off the height, so the pos area is centred in what remains
    // below it. The strip is measured in window units and converted through the frame height. With
    // view and frame both 1280 high, a strip of 100 and a limit of 1024, the offset is (1180 -
    // 1024) / 2 = 78 instead of 128.
    float vh = v.height;
    if (kx_key_tips_is_showing())
        vh -= __kx_ad_get_height_in_win_size() / kx_frame_size().height * v.height;
    // An axis that fits within its limit gets no offset and starts at the view's own origin.
    const float ox = v.width > g.maxPosW ? (v.width - g.maxPosW) * 0.5f : 0.f;
    const float oy = vh > g.maxPosH ? (vh - g.maxPosH) * 0.5f : 0.f;
    const glint::Point origin = kx_view_origin();
    return glint::Point(origin.x + ox, origin.y + oy);
}

// Also undoes kx_ad_disable, the manual limit and the old-rect choice, as everything in g returns
// to its initial value.
void __kx_geometry_reset() { g = Geometry(); }

// ---------------------------------------------------------------------------------------------
// Edges

void kx_set_edge_aspects(float narrowest, float widest) {
    if (!(narrowest > 0.f) || !(widest >= narrowest)) return;
    g.edgeNarrowest = narrowest;
    g.edgeWidest = widest;
}

glint::Rect kx_edge_rect() {
    const glint::Size v = kx_view_size();
    const glint::Point o = kx_view_origin();
    float w = v.width, h = v.height;
    if (g.edgeWidest > 0.f && w > h * g.edgeWidest) w = h * g.edgeWidest;
    if (g.edgeNarrowest > 0.f && h * g.edgeNarrowest > w) h = w / g.edgeNarrowest;
    return glint::Rect(o.x + (v.width - w) * 0.5f, o.y + (v.height - h) * 0.5f, w, h);
}

glint::Point kx_edge_at(double fx, double fy) {
    const glint::Rect r = kx_edge_rect();
    return kx_layer_at(r.size, fx, fy, r.origin);
}

// ---------------------------------------------------------------------------------------------
// Placement

glint::Point kx_pos(double x, double y) {
    // Maps content coordinates onto the pos area, each axis with its own scale. With the content
    // rect 24, 0, 720, 1024 and a pos area of 768 by 1280, the point (384, 512) becomes (360 * 768
    // / 720, 512 * 1280 / 1024) = (384, 640) from the pos origin. Points outside the content rect
    // are not clamped.
    const glint::Size size = kx_pos_size();
    const glint::Point origin = kx_pos_origin();
    const float px = float((x - g.contentX) * size.width / g.contentW);
    const float py = float((y - g.contentY) * size.height / g.contentH);
    return glint::Point(origin.x + px, origin.y + py);
}

glint::Point kx_pos(const glint::Point& p) { return kx_pos(p.x, p.y); }

// Takes fractions of the pos area and does not read the content rect; values outside 0 to 1 land
// outside the area.
glint::Point kx_pos_at(double fx, double fy) {
    const glint::Size size = kx_pos_size();
    const glint::Point origin = kx_pos_origin();
    return glint::Point(float(double(size.width) * fx + origin.x),
                        float(double(size.height) * fy + origin.y));
}

// The nine named points of the pos area take scaled offsets. Since y grows towards the top, moving
// inwards from a top point needs a negative dy, and from a right point a negative dx.
glint::Point kx_pos_lt(double dx, double dy) { return namedPos(kL, kT, dx, dy); }
glint::Point kx_pos_lm(double dx, double dy) { return namedPos(kL, kM, dx, dy); }
glint::Point kx_pos_lb(double dx, double dy) { return namedPos(kL, kB, dx, dy); }
glint::Point kx_pos_mt(double dx, double dy) { return namedPos(kM, kT, dx, dy); }
glint::Point kx_pos_mm(double dx, double dy) { return namedPos(kM, kM, dx, dy); }
glint::Point kx_pos_mb(double dx, double dy) { return namedPos(kM, kB, dx, dy); }
glint::Point kx_pos_rt(double dx, double dy) { return namedPos(kR, kT, dx, dy); }
glint::Point kx_pos_rm(double dx, double dy) { return namedPos(kR, kM, dx, dy); }
glint::Point kx_pos_rb(double dx, double dy) { return namedPos(kR, kB, dx, dy); }

// The same nine points with offsets added as they are, which suits distances that must not stretch
// with the screen.
glint::Point kx_pos_lt_relate(double dx, double dy) { return namedPosRelate(kL, kT, dx, dy); }
glint::Point kx_pos_lm_relate(double dx, double dy) { return namedPosRelate(kL, kM, dx, dy); }
glint::Point kx_pos_lb_relate(double dx, double dy) { return namedPosRelate(kL, kB, dx, dy); }
glint::Point kx_pos_mt_relate(double dx, double dy) { return namedPosRelate(kM, kT, dx, dy); }
glint::Point kx_pos_mm_relate(double dx, double dy) { return namedPosRelate(kM, kM, dx, dy); }
glint::Point kx_pos_mb_relate(double dx, double dy) { return namedPosRelate(kM, kB, dx, dy); }
glint::Point kx_pos_rt_relate(double dx, double dy) { return namedPosRelate(kR, kT, dx, dy); }
glint::Point kx_pos_rm_relate(double dx, double dy) { return namedPosRelate(kR, kM, dx, dy); }
glint::Point kx_pos_rb_relate(double dx, double dy) { return namedPosRelate(kR, kB, dx, dy); }

// Measures against the whole view, so neither the maximum pos size nor the banner strip affects
// the result.
glint::Point kx_view_at(double fx, double fy) {
    return kx_layer_at(kx_view_size(), fx, fy, kx_view_origin());
}

glint::Point kx_view_lt_relate(double dx, double dy) { return namedView(kL, kT, dx, dy); }
glint::Point kx_view_lm_relate(double dx, double dy) { return namedView(kL, kM, dx, dy); }
glint::Point kx_view_lb_relate(double dx, double dy) { return namedView(kL, kB, dx, dy); }
glint::Point kx_view_mt_relate(double dx, double dy) { return namedView(kM, kT, dx, dy); }
glint::Point kx_view_mm_relate(double dx, double dy) { return namedView(kM, kM, dx, dy); }
glint::Point kx_view_mb_relate(double dx, double dy) { return namedView(kM, kB, dx, dy); }
glint::Point kx_view_rt_relate(double dx, double dy) { return namedView(kR, kT, dx, dy); }
glint::Point kx_view_rm_relate(double dx, double dy) { return namedView(kR, kM, dx, dy); }
glint::Point kx_view_rb_relate(double dx, double dy) { return namedView(kR, kB, dx, dy); }

// Depends only on its arguments and reads nothing from g, so it serves any rectangle, such as a
// node's content size.
glint::Point kx_layer_at(const glint::Size& size, double fx, double fy,
                         const glint::Point& origin) {
    const float x = float(fx), y = float(fy);
    return glint::Point(origin.x + x * size.width, origin.y + y * size.height);
}

// Offsets are added unscaled, as in the view variants.
glint::Point kx_layer_lt(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kL, kT, dx, dy, o);
}
glint::Point kx_layer_lm(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kL, kM, dx, dy, o);
}
glint::Point kx_layer_lb(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kL, kB, dx, dy, o);
}
glint::Point kx_layer_mt(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kM, kT, dx, dy, o);
}
glint::Point kx_layer_mm(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kM, kM, dx, dy, o);
}
glint::Point kx_layer_mb(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kM, kB, dx, dy, o);
}
glint::Point kx_layer_rt(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kR, kT, dx, dy, o);
}
glint::Point kx_layer_rm(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kR, kM, dx, dy, o);
}
glint::Point kx_layer_rb(const glint::Size& s, double dx, double dy, const glint::Point& o) {
    return namedLayer(s, kR, kB, dx, dy, o);
}

// ---------------------------------------------------------------------------------------------
// Anchors

void kx_anchor_lt(glint::Node* node) { anchor(node, kL, kT); }
void kx_anchor_lm(glint::Node* node) { anchor(node, kL, kM); }
void kx_anchor_lb(glint::Node* node) { anchor(node, kL, kB); }
void kx_anchor_mt(glint::Node* node) { anchor(node, kM, kT); }
void kx_anchor_mm(glint::Node* node) { anchor(node, kM, kM); }
void kx_anchor_mb(glint::Node* node) { anchor(node, kM, kB); }
void kx_anchor_rt(glint::Node* node) { anchor(node, kR, kT); }
void kx_anchor_rm(glint::Node* node) { anchor(node, kR, kM); }
void kx_anchor_rb(glint::Node* node) { anchor(node, kR, kB); }

// ---------------------------------------------------------------------------------------------
// Named positions

glint::Point kx_a_to_b(const char* nameA, glint::Node* nodeA, const char* nameB,
                       glint::Node* nodeB) {
    // Moves B so that it stands to A as their named points stand to each other. With A at (100,
    // 200) and the named points at (50, 50) and (80, 60), the result is (130, 210). The sum takes
    // no account of scale or differing parents, so both nodes should share one coordinate space. A
    // null nodeA starts from a default Point, and a null nodeB only gets the result returned.
    const glint::Point from = nodeA ? nodeA->position() : glint::Point();
    const glint::Point point = from + (kx_point_of(nameB) - kx_point_of(nameA));
    if (nodeB) nodeB->setPosition(point);
    return point;
}

// ---------------------------------------------------------------------------------------------
// Scale

void kx_set_node_auto_scale(glint::Node* node, bool byHeight) {
    if (!node) return;
    const glint::Size design = kx_design_size();
    if (design.width != 1280.f && design.height != 1280.f) {
        __kx_fatal_gbk("This layout serves only pictures made for 1280 x 768 or 768 x 1280.", "%s",
                       KX_GBK_ONLY_1280);
        return;
    }
    if (node->anchorPoint() != glint::Point(0.5f, 0.5f)) {
        __kx_fatal_gbk("The anchor point must be the centre (0.5, 0.5).", "%s",
                       KX_GBK_CENTRE_ANCHOR);
        return;
    }
    const glint::Size visible = kx_view_size();
    node->setScale(byHeight ? visible.height / g.contentH : visible.width / g.contentW);
}

float kx_get_node_auto_scale(float wideScale, float squareScale) {
    const glint::Size frame = kx_frame_size();
    // Ordering the sides makes the result the same in portrait and landscape.
    const float longSide = frame.width > frame.height ? frame.width : frame.height;
    const float shortSide = frame.width > frame.height ? frame.height : frame.width;
    if (shortSide <= 0.f) return squareScale;  // no window yet (already reported)
    const float r = longSide / shortSide;
    // t is 0 at a side ratio of 4:3, giving squareScale, and 1 at 1.775, giving wideScale. It is
    // not clamped: a ratio of 2 has t near 1.51, so scales of 1.0 wide and 0.8 square extrapolate
    // to about 1.10.
    const float t = (r - 1.3333333f) / 0.44166672f;
    return squareScale - t * (squareScale - wideScale);
}

// ---------------------------------------------------------------------------------------------
// Banner strip

void __kx_ad_set_height_in_win_size(float h) { g.bannerHeight = h; }

// The height is in window units, and callers convert it to view units. Setting 0 brings back the
// default, which is 90 for a frame 1024 high and 100 for any other.
float __kx_ad_get_height_in_win_size() {
    if (g.bannerHeight != 0.f) return g.bannerHeight;
    return kx_frame_size().height == 1024.f ? 90.f : 100.f;
}

// Disabled adverts override the show flag, and nothing but __kx_geometry_reset enables them again.
bool kx_key_tips_is_showing() { return g.adsEnabled && g.bannerTips; }
// Only the flag changes here. kx_pos_origin follows at once, but the strip on a scene appears or
// goes only at the next kx_key_tips_request.
void kx_key_tips_set_show() { g.bannerTips = true; }
void kx_key_tips_set_hide() { g.bannerTips = false; }
void kx_ad_disable() { g.adsEnabled = false; }

// Brings the scene's strip in line with the flags, finding it by its tag, so repeated calls
// neither stack strips nor fail when there is none to remove.
void kx_key_tips_request(glint::Scene* scene) {
    if (!scene) return;
    glint::Node* strip = scene->childByTag(kKXKeyTipsTag);
    if (!kx_key_tips_is_showing()) {
        if (strip) scene->removeChild(strip, true);
        return;
    }
    // A strip already present is kept as it is, with the size and position from when it was made.
    if (strip) return;
    const glint::Size visible = kx_view_size();
    // For a frame 640 high and a view 1280 high, a strip of 100 becomes 200 view units.
    const float h = __kx_ad_get_height_in_win_size() / kx_frame_size().height * visible.height;
    glint::Layer* layer = glint::Layer::create();
    layer->setContentSize(glint::Size(visible.width, h));
    // Starts h below the view's top left corner, so the layer's height reaches exactly to the top
    // edge.
    layer->setPosition(kx_view_lt_relate(0, -h));
    scene->addChild(layer, 0, kKXKeyTipsTag);
    kx_fill_layer_rect(layer, glint::Color4B{255, 0, 0, 127});
    // The font takes three fifths of the strip height. If the label cannot be created, the strip
    // stays without text.
    if (glint::LabelTTF* label =
            glint::LabelTTF::create("CTRL+A,S,D,F,G,H,R,M", "Arial", h * 3.f / 5.f)) {
        label->setPosition(glint::Point(visible.width * 0.5f, h * 0.5f));
        layer->addChild(label);
    }
}

void kx_fill_layer_rect(glint::Layer*, glint::Color4B) {}
void kx_fill_layer_border(glint::Layer*, glint::Color4B) {}
void kx_enable_fill_layer() {}
void kx_disable_fill_layer() {}
