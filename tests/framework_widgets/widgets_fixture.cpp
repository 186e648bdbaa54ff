/*
 * Gives the widget tests a repeatable environment and small factories for scenes, buttons and
 * expected box texts. SetUp installs the clock and the silent log sinks, then sizes the window; a
 * test may call useWindow again for another size before it launches a scene. Pages write their
 * lifecycle into one process-wide journal, which is emptied with each new window and at tear-down.
 */
#include "widgets_fixture.h"

#include <array>
#include <utility>

#include "glint/file_utils.h"

namespace widgets_test {
namespace {

int64_t g_clock = 0;

// Readings are 1000000, 2000000 and so on. The count is not reset between tests, so time never
// runs backwards within a process.
int64_t steppingClock() { return g_clock += 1000000; }

void quiet(const std::string&) {}

constexpr const char* kNumberedNames[kNumberedCount] = {"P0",  "P1",  "P2",  "P3", "P4",  "P5",
                                                        "P6",  "P7",  "P8",  "P9", "P10", "P11",
                                                        "P12", "P13", "P14", "P15"};

// Each N instantiates a separate function, and the scene gets that same function as its clone
// factory, so a copy made through it has the same name.
template <int N>
KXScene* numbered() {
    Page* layer = Page::create(kNumberedNames[N]);
    KXScene* scene = KXScene::create(kNumberedNames[N], layer, &numbered<N>);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(layer);
    return scene;
}

template <int... N>
constexpr auto numberedTable(std::integer_sequence<int, N...>) {
    return std::array<KXSceneCloneFunc, sizeof...(N)>{&numbered<N>...};
}

}  // namespace

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

bool Page::init() {
    if (!glint::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void Page::onEnter() {
    glint::Layer::onEnter();
    journal().push_back(std::string(name_) + ":enter");
}

void Page::onExit() {
    // Written before the base call, mirroring onEnter, which writes after it.
    journal().push_back(std::string(name_) + ":exit");
    glint::Layer::onExit();
}

void Page::cleanup() {
    journal().push_back(std::string(name_) + ":cleanup");
    glint::Layer::cleanup();
}

KXSceneCloneFunc numberedFactory(int n) {
    static constexpr auto table = numberedTable(std::make_integer_sequence<int, kNumberedCount>());
    // at() throws for an index outside the table; a negative n becomes a huge size_t and throws
    // too.
    return table.at(size_t(n));
}

void WidgetsTest::SetUp() {
    glint::setWallClockSource(steppingClock);
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    kx_set_platform_log_writer(quiet);
    useWindow(kReference);
}

void WidgetsTest::TearDown() {
    // The reset comes before the journal is cleared, so lines written by pages torn down here do
    // not reach the next test.
    director().reset();
    glint::FileUtils::shared().setSearchPaths({});
    journal().clear();
    kx_set_platform_log_writer(nullptr);
    glint::setLogSink(nullptr);
    glint::setWallClockSource(nullptr);
}

void WidgetsTest::useWindow(Window window) {
    director().reset();
    journal().clear();
    glint::clearRecordedMessageBoxes();
    kx_setNewestSceneForMenu(nullptr);
    glint::View::shared().setFrameSize(glint::Size(window.width, window.height));
    glint::View::shared().setDesignResolution(glint::Size(768.f, 1280.f),
                                              glint::ResolutionPolicy::NoBorder);
    // Must follow the view set-up, since the geometry is measured from it. For 1080 x 1920,
    // NoBorder takes the larger scale, max(1.406, 1.5) = 1.5, leaving 720 x 1280 visible.
    __kx_geometry_reset();
    kx_content_size_pos_init();
}

KXScene* WidgetsTest::launch(KXSceneCloneFunc factory) {
    KXScene* scene = kx_get_launch_scene(factory);
    director().runWithScene(scene);
    frames(1);
    return scene;
}

std::vector<std::string> WidgetsTest::boxes() const {
    std::vector<std::string> out;
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes())
        out.push_back(box.title + "|" + box.text);
    return out;
}

KXScene* WidgetsTest::runningKX() const {
    return dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
}

void WidgetsTest::useAssetPack() {
    glint::FileUtils::shared().setSearchPaths({ORVANTA_ASSET_DIR});
    __kx_plist_registry_reset();
    kx_reg_plist("%d.plist", 1, 4);
    kx_reg_plist("map%d.plist", 1, 4);
}

KXMenu* button(const char* frameName, ClickTarget* target) {
    return KXMenu::create(
        nullptr, frameName, target,
        menu_new_selector(__FILE__, __LINE__, "onButton", kxmenu_selector(ClickTarget::onButton)));
}

std::string utf8(const std::string& gbk) { return kx_gbk_to_utf8(gbk); }

std::string untitled(const std::string& gbk) {
    // The leading bar is the separator boxes() puts after a title, here an empty one.
    std::string box = "|";
    box += kx_gbk_to_utf8(gbk);
    return box;
}

std::string fatalBox(const std::string& gbk, const std::string& english) {
    return std::string(kKXFatalTitle) + "|" + kx_gbk_to_utf8(gbk) + "\n" + english;
}

}  // namespace widgets_test
