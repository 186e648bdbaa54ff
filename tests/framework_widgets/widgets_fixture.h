// Shared set-up of the framework widget tests: a fresh director on a window of a chosen size
// with the game's 768 x 1280 design, fresh screen geometry, a wall clock that moves a second per
// reading (so message boxes are never suppressed), the boxes shown, and test pages that journal
// their lifecycle and pop on the back key.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "glint/backends/headless_runner.h"
#include "glint/clock.h"
#include "glint/glint.h"
#include "glint/message_box.h"
#include "glint/view.h"
#include "kexovo.h"

namespace widgets_test {

// What the pages and scenes of a test did, as "name:event".
std::vector<std::string>& journal();

// A screen layer: journals its lifecycle and pops the scene stack on the back key.
class Page : public glint::Layer {
  public:
    explicit Page(const char* name) : name_(name) {}
    static Page* create(const char* name) { return glint::createNode<Page>(name); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void keyBackClicked() override { kx_try_pop_scene(this); }
    const char* name() const { return name_; }

  private:
    const char* name_;
};

// The scene-factory pattern every game page follows, for a page called Name.
template <const char* Name>
KXScene* pageScene() {
    Page* layer = Page::create(Name);
    KXScene* scene = KXScene::create(Name, layer, &pageScene<Name>);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(layer);
    return scene;
}

inline constexpr char kFirst[] = "PageFirst";
inline constexpr char kMain[] = "PageMain";
inline constexpr char kGame[] = "PageGame";
inline constexpr char kShop[] = "PageShop";
inline constexpr char kLives[] = "PageLives";
inline constexpr char kHelp[] = "PageHelp";

// A scene of one of kNumberedCount distinct names ("P0", "P1", ...).
inline constexpr int kNumberedCount = 16;
KXSceneCloneFunc numberedFactory(int n);
inline KXScene* numberedScene(int n) { return numberedFactory(n)(); }

// A window of width x height pixels.
struct Window {
    float width;
    float height;
};
inline constexpr Window kPhone916{1080.f, 1920.f};  // 9:16: visible 720 x 1280 at (24, 0)
inline constexpr Window kTablet34{1536.f, 2048.f};  // 3:4: visible 768 x 1024 at (0, 128)
inline constexpr Window kReference{768.f, 1280.f};  // 3:5: the whole design canvas

class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Resets the director and the geometry for a window of this size (the game's design and
    // policy) and fills the geometry as start-up does.
    void useWindow(Window window);
    // Puts the generated asset pack on the search paths and registers its eight sheets, as
    // start-up does (nothing is loaded yet).
    void useAssetPack();
    // Runs the launch scene and lets it come on.
    KXScene* launch(KXSceneCloneFunc factory);
    // Runs n frames.
    void frames(int n) { runner.runFrames(uint64_t(n)); }
    // The boxes shown since the test began, as UTF-8 "title|text".
    std::vector<std::string> boxes() const;
    // The running scene as a KXScene (null for a transition or nothing).
    KXScene* runningKX() const;

    glint::Director& director() { return glint::Director::instance(); }
    glint::HeadlessRunner runner;
};

// Counts the clicks of the buttons it is the target of.
class ClickTarget : public glint::Layer {
  public:
    static ClickTarget* create() { return glint::createNode<ClickTarget>(); }
    void onButton(KXMenu* menu) { clicks.push_back(menu); }
    std::vector<KXMenu*> clicks;
};

// A button of the pack's frame name with target's onButton as its handler.
KXMenu* button(const char* frameName, ClickTarget* target);

// Names a table case by its `what` in failure messages.
#define KX_PRINT_CASE(Case) \
    [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The GBK text as UTF-8, for comparing with what boxes showed.
std::string utf8(const std::string& gbk);
// A box of boxes() with an empty title and this GBK text.
std::string untitled(const std::string& gbk);
// The box of a fatal error: its title, the framework's GBK text, then the English line.
std::string fatalBox(const std::string& gbk, const std::string& english);

}  // namespace widgets_test
