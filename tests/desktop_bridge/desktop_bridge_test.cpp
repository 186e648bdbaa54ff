// The desktop bridge as the game meets it: facts of this computer, the data folder for shared
// pictures, web links only, and the dialogs (promotion, rating, share) drawn for real on an
// offscreen surface and pressed with taps.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "KXPositionsOfPlist.h"
#include "desktop_bridge.h"
#include "desktop_dialog.h"
#include "glint/clock.h"
#include "glint/color_layer.h"
#include "glint/file_utils.h"
#include "glint/log.h"
#include "glint/message_box.h"
#include "glint/user_default.h"
#include "render_fixture.h"

namespace {

using namespace glint;
using orvanta::desktop::DesktopDialog;
using orvanta::desktop::openDialog;

// SetUp's hooks are lambdas that capture nothing, so what they record lives at file level. SetUp
// empties both vectors, or a test would see lines and links of an earlier one in the same process.
std::vector<std::string> g_log;
std::vector<std::string> g_opened;

// Gives each test an empty data folder, fresh framework state and a running scene, with log lines
// and opened links going into the two vectors above. A test calls the kx_ functions as the game
// does, finds the resulting dialog through openDialog() and presses it through the runner.
// TearDown detaches the process-wide hooks again.
class DesktopBridgeTest : public glint::test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The process id and the test name keep test programs that run side by side out of each
        // other's folders. The removal below clears what an ended run with the same process id may
        // have left.
        dir = std::filesystem::temp_directory_path() /
              ("orvanta-desktop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The shared store is closed before the path changes, so that its next use opens the one
        // in this test's folder.
        UserDefault::closeShared();
        FileUtils::shared().setWritablePath(dir.string());
        kx_settings_reload();
        __kx_reset_settings_callback();
        __kx_share_reset();
        __kx_ad_reset();
        g_log.clear();
        g_opened.clear();
        // Framework lines and engine lines arrive through two separate hooks. Both feed g_log, so
        // logged() finds a line whichever way it came.
        kx_set_platform_log_writer([](const std::string& line) { g_log.push_back(line); });
        setLogSink([](LogLevel, const std::string& line) { g_log.push_back(line); });
        clearRecordedMessageBoxes();
        orvanta::desktop::installBridge();
        // Records the address and reports success, so no browser starts while the tests run.
        orvanta::desktop::setUrlOpener([](const std::string& url) {
            g_opened.push_back(url);
            return true;
        });
        kx_setting_set(kKXSettingStoreLink, "https://store.example/orvanta");
        // The dialogs are drawn with the game's own pictures and fonts, as in the game.
        FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
        __kx_plist_registry_reset();
        kx_reg_plist("%d.plist", 1, 4);
        // The surface is 720 wide and the design 768. The middle is therefore (384, 640) in design
        // points, as the dialog tests use it, but pixel (360, 640) in the saved screenshot.
        open(Size(720, 1280), Size(768, 1280), ResolutionPolicy::NoBorder);
        scene = Scene::create();
        // A flat, known red behind everything: the pixel checks tell by it whether a spot is plain
        // game, dimmed game or covered by a dialog.
        scene->addChild(ColorLayer::create(Color4B{200, 40, 40, 255}));
        Director::instance().runWithScene(scene);
        runner.runFrame();
    }
    void TearDown() override {
        __kx_plist_registry_reset();
        kx_platform_set_host(nullptr);
        kx_set_settings_callback(nullptr);
        orvanta::desktop::setUrlOpener(nullptr);
        kx_set_platform_log_writer(nullptr);
        setLogSink(nullptr);
        RenderTest::TearDown();
        // The store goes before its folder, so that no open database is left on deleted files.
        UserDefault::closeShared();
        std::filesystem::remove_all(dir);
    }
    // What the framework's rating opportunity asks of the host.
    static void showRate() {
        const std::vector<const char*> args = {"Orvanta Burst", "https://s.example/"};
        kx_platform_get_host()->callVoid("showRate", args);
    }
    static bool logged(const std::string& fragment) {
        for (const std::string& line : g_log)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Finds the button by its label and taps its centre as a player would, then runs two frames
    // before the caller looks at the result. A missing dialog or label fails the test, but a fatal
    // failure here only leaves this helper: the calling test goes on with its next line.
    void tapButton(const std::string& label) {
        DesktopDialog* dialog = openDialog();
        ASSERT_TRUE(dialog);
        for (size_t i = 0; i < dialog->buttonCount(); ++i) {
            if (dialog->buttonLabel(i) != label) continue;
            runner.tap(dialog->buttonCentre(i));
            runner.runFrames(2);
            return;
        }
        FAIL() << "no button " << label;
    }
    // Draws the screen and writes it where a person can look at it.
    Image drawAndKeep(const char* name) {
        // The picture is saved beside the test's own folder, not in it, so it is still there after
        // TearDown.
        Image image = draw(scene);
        savePngFile(image, (std::filesystem::temp_directory_path() / name).string());
        return image;
    }

    std::filesystem::path dir;
    Scene* scene = nullptr;
};

TEST_F(DesktopBridgeTest, FactsOfThisComputer) {
    setenv("LANG", "de_AT.UTF-8", 1);
    // LC_ALL and LC_MESSAGES take precedence over LANG, so either one set on the computer would
    // hide the value under test.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(kx_platform_get_lang(), L"de");
    EXPECT_EQ(kx_platform_get_country(), L"AT");
    // "C" names neither a language nor a country: the language falls back to English and the
    // country stays empty.
    setenv("LANG", "C", 1);
    EXPECT_EQ(kx_platform_get_lang(), L"en");
    EXPECT_EQ(kx_platform_get_country(), L"");

    EXPECT_EQ(kx_platform_get_app_id(), L"org.orvanta.burst");
    kx_setting_set(kKXSettingAppId, "com.example.other");
    EXPECT_EQ(kx_platform_get_app_id(), L"com.example.other");
    EXPECT_EQ(kx_platform_get_app_title(), L"Orvanta Burst");
    EXPECT_EQ(kx_platform_get_os_type(), L"Linux");
    EXPECT_EQ(kx_platform_get_exe_file(), L"desktop_bridge_test");  // a name, not a path
    EXPECT_FALSE(kx_platform_get_os_version().empty());
    EXPECT_FALSE(kx_platform_get_device_model().empty());
    EXPECT_FALSE(kx_platform_get_app_version().empty());

    // 2026-12-27 is a Sunday: day 1 of the week, as on Android.
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ for certain only after tzset, hence the same call again
    // once TZ is removed below.
    tzset();
    // The clock counts microseconds. 3723 seconds after midnight are 1 hour, 2 minutes and 3
    // seconds, the 01:02:03 expected below.
    setWallClockSource([] { return int64_t(1798329600) * 1000000 + 3723 * int64_t(1000000); });
    EXPECT_EQ(kx_platform_get_localedate(), L"2026-12-27");
    EXPECT_EQ(kx_platform_get_localetime(), L"01:02:03");
    EXPECT_EQ(kx_platform_get_localeweekday(), L"1");
    EXPECT_EQ(kx_platform_get_timezone_minute(), L"0");
    setWallClockSource(nullptr);
    unsetenv("TZ");
    tzset();
}

TEST_F(DesktopBridgeTest, TheDeviceIdIsARandomIdKeptByTheInstallation) {
    const std::wstring id = kx_platform_get_device_id();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of(L"0123456789abcdef"), std::wstring::npos);
    // Closing the store forces the id to be read back from disk, which shows that it was saved.
    // The new folder further down must give a different id, which shows that it is not derived
    // from the computer.
    UserDefault::closeShared();
    EXPECT_EQ(kx_platform_get_device_id(), id);
    UserDefault::closeShared();
    FileUtils::shared().setWritablePath((dir / "another").string());
    EXPECT_NE(kx_platform_get_device_id(), id);
}

TEST_F(DesktopBridgeTest, SharedPicturesGoIntoTheDataFolderOnly) {
    const std::string folder = FileUtils::shared().writablePath();
    EXPECT_EQ(kx_platform_getSDCardPath("share.png"), folder + "share.png");
    // Just the last part of a path is kept, so "../../etc/share.png" ends as share.png in the data
    // folder. A path whose last part is no file name, such as "a/..", gives an empty result.
    EXPECT_EQ(kx_platform_getSDCardPath("../../etc/share.png"), folder + "share.png");
    EXPECT_EQ(kx_platform_getSDCardPath(""), "");
    EXPECT_EQ(kx_platform_getSDCardPath("a/.."), "");
}

TEST_F(DesktopBridgeTest, OnlyWebLinksReachTheOpener) {
    for (const char* url : {"https://a.example/x", "http://b.example/"})
        EXPECT_TRUE(orvanta::desktop::openWebLink("test", url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "a.example",
                            "https://a.example/x; xdg-open /etc"})
        EXPECT_FALSE(orvanta::desktop::openWebLink("test", url)) << url;
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://a.example/x", "http://b.example/"}));
    EXPECT_TRUE(logged("test: a link that is not http or https was refused"));
}

TEST_F(DesktopBridgeTest, TheRatingDialogPausesTheGameAndOpensTheStore) {
    call_kx_callback();
    kx_platform_rate(kx_get_share_game_name().c_str(), kx_get_share_url().c_str());
    DesktopDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), "Orvanta Burst");
    EXPECT_TRUE(Director::instance().isPaused());

    Image image = drawAndKeep("orvanta-rating-dialog.png");
    // The game's look: the game shows dimmed around the panel; the panel is the game's page (a
    // purple rim round cream paper), the first button its green candy button, the others
    // orange.
    const Color4B dimmed = at(image, Point(60, 100));
    // The background's red is 200. Below 130 it has been darkened, above 60 it still shows
    // through.
    EXPECT_LT(dimmed.r, 130);
    EXPECT_GT(dimmed.r, 60);
    const Color4B paper = at(image, Point(384, 640));
    EXPECT_GT(paper.r, 230);
    EXPECT_GT(paper.g, 200);
    EXPECT_GT(paper.b, 170);
    // 384 - 272 = 112, a point on the panel's left rim. The colour checks compare channels with a
    // margin, not exact values, so shading in the artwork does not fail them.
    const Color4B rim = at(image, Point(384 - 272, 640));
    EXPECT_GT(rim.b, rim.g + 40) << "purple";
    const Point rate = dialog->buttonCentre(0);
    const Color4B first = at(image, Point(rate.x - 50, rate.y - 12));
    EXPECT_GT(first.g, first.r + 60) << "green";
    const Point never = dialog->buttonCentre(2);
    const Color4B other = at(image, Point(never.x - 30, never.y - 12));
    EXPECT_GT(other.r, other.b + 80) << "orange";

    tapButton("Rate now");
    EXPECT_EQ(g_opened, std::vector<std::string>{"https://store.example/orvanta"});
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_FALSE(Director::instance().isPaused());
}

TEST_F(DesktopBridgeTest, NeverAndTheBackKeyCloseTheRatingDialog) {
    showRate();
    tapButton("Never");
    EXPECT_TRUE(UserDefault::shared().getBool(kx_rate_never_key()));
    EXPECT_TRUE(g_opened.empty());

    // The dialog opens again although "Never" has just been stored: the host does not look at that
    // flag, so whoever asks for the dialog has to check it first.
    showRate();
    ASSERT_TRUE(openDialog());
    runner.pressBack();
    runner.runFrame();
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_TRUE(g_opened.empty());
}

TEST_F(DesktopBridgeTest, APromotionOpensItsPageOnYes) {
    kx_platform_confirm_ad("Try Gem Garden", "Another puzzle of ours.", "https://gems.example/",
                           "Get it", "No thanks");
    DesktopDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(), "Another puzzle of ours.");
    ASSERT_EQ(dialog->buttonCount(), 2u);
    drawAndKeep("orvanta-promotion-dialog.png");
    tapButton("No thanks");
    EXPECT_TRUE(g_opened.empty());
    // The same promotion is shown again after being declined, so the single address expected at
    // the end can come only from "Get it".
    kx_platform_confirm_ad("Try Gem Garden", "Another puzzle of ours.", "https://gems.example/",
                           "Get it", "No thanks");
    tapButton("Get it");
    EXPECT_EQ(g_opened, std::vector<std::string>{"https://gems.example/"});
}

TEST_F(DesktopBridgeTest, ATextLongerThanTheScreenIsCutAndTheButtonsStayOnIt) {
    std::string text;
    // 120 times 33 characters make 3960, far more than a panel can show.
    for (int i = 0; i < 120; ++i) text += "A promotion that goes on and on. ";
    // A button without an action is allowed: pressing it just closes the dialog.
    ASSERT_TRUE(orvanta::desktop::showDialog("Long", text, {{"Yes", nullptr}, {"No", nullptr}}));
    const Rect visible = Director::instance().view().visibleRect();
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(visible.contains(openDialog()->buttonCentre(i)));
    drawAndKeep("orvanta-long-dialog.png");
    tapButton("No");
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(DesktopBridgeTest, SharingWritesTheScreenIntoTheDataFolderAndSaysWhere) {
    draw(scene);
    // The captured output is compared whole, so anything else printed to stdout while sharing
    // would fail the test too.
    testing::internal::CaptureStdout();
    kx_share_screen_gbk("");
    const std::string said = testing::internal::GetCapturedStdout();
    const std::string path = FileUtils::shared().writablePath() + "share.png";
    EXPECT_EQ(said, "orvanta: the shared screenshot is saved as " + path + "\n");
    std::optional<Image> shot = loadPngFile(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 720);
    EXPECT_EQ(shot->height, 1280);
    // Nearly undimmed red in the middle shows that the picture was taken before the share dialog
    // covered the screen.
    EXPECT_TRUE(glint::test::near(shot->pixel(360, 640), Color4B{200, 40, 40, 255}, 12));
    DesktopDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->text().find(path), std::string::npos);
    EXPECT_NE(dialog->text().find("Check out Orvanta Burst on Google Play! "
                                  "https://store.example/orvanta"),
              std::string::npos);
    drawAndKeep("orvanta-share-dialog.png");
    tapButton("OK");
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(DesktopBridgeTest, OneDialogAtATimeAndNoneOutlivesItsScene) {
    kx_platform_rate("Orvanta Burst", "https://s.example/");
    // The second request is dropped with a log line, not queued: once the scene is replaced below,
    // no dialog is open.
    kx_platform_rate("Orvanta Burst", "https://s.example/");
    EXPECT_TRUE(logged("not shown: another dialog is open"));
    ASSERT_TRUE(openDialog());
    Director::instance().replaceScene(Scene::create());
    runner.runFrames(2);
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_FALSE(Director::instance().isPaused());

    // A game paused by something else stays paused when the dialog closes.
    Director::instance().pause();
    kx_platform_rate("Orvanta Burst", "https://s.example/");
    ASSERT_TRUE(openDialog());
    // Pressed by index, without a tap or a frame. The dialog has to remember whether the game was
    // already paused when it opened, and lift only a pause of its own.
    openDialog()->press(2);
    EXPECT_TRUE(Director::instance().isPaused());
}

TEST_F(DesktopBridgeTest, MoreAppsAndThePrivacyPolicyOpenTheirPages) {
    // One publisher entry is a name, the page of its apps and its privacy page, separated by
    // spaces.
    kx_setting_set(kKXSettingPublishers,
                   "orvanta https://orvanta.example/apps https://orvanta.example/privacy");
    kx_show_moreapps();
    kx_show_privacypolicy();
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://orvanta.example/apps",
                                                  "https://orvanta.example/privacy"}));
}

}  // namespace

namespace {

TEST_F(DesktopBridgeTest, ThePrivacyButtonIsDrawnNearTheBottomAndOpensThePolicy) {
    kx_setting_set(kKXSettingPublishers,
                   "orvanta https://orvanta.example/apps https://orvanta.example/privacy");
    kx_content_size_pos_init();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    KXMenuAndroidPrivacyPolicy* button = KXMenuAndroidPrivacyPolicy::Create(layer, 0.5, 0.03);
    Image image = drawAndKeep("orvanta-privacy-button.png");
    const Point centre = button->position();
    const Size size = button->contentSize();
    // The pill's light body left of the caption and its rim; the game's red around it.
    EXPECT_GT(at(image, Point(centre.x - size.width * 0.3f, centre.y + size.height * 0.3f)).g, 200);
    // 12 points above the button's upper edge the plain background must show, so the pill is not
    // drawn beyond its contentSize.
    EXPECT_TRUE(glint::test::near(at(image, Point(centre.x, centre.y + size.height * 0.5f + 12)),
                                  Color4B{200, 40, 40, 255}, 8));
    // The lower edge has to lie between 0 and 60: close to the bottom, yet wholly on the screen.
    EXPECT_LT(centre.y - size.height * 0.5f, 60.f);
    EXPECT_GT(centre.y - size.height * 0.5f, 0.f);
    runner.tap(centre);
    runner.runFrames(2);
    EXPECT_EQ(g_opened, std::vector<std::string>{"https://orvanta.example/privacy"});
}

}  // namespace
