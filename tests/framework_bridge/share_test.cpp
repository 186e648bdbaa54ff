// Share message and picture, rating, more apps, the privacy policy and its button.
#include "bridge_fixture.h"
#include "glint/backends/headless_runner.h"
#include "glint/image.h"

namespace {

// Tests how the game hands messages, pictures and web pages to the host for sharing, rating, more
// apps and the privacy policy. A test sets the share link or the publishers table, calls the
// function, then compares the recorded doShare, showRate or gotoMoreApps calls and the message
// boxes. A shared picture is written as a PNG to the path the host answers for getSDCardPath, and
// that path goes on to doShare, with null in its place when no file was written. The app ID
// chooses the publishers row, so it must be set before a page is asked for.
class ShareTest : public BridgeTest {
  protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // Contains the fragment "orvanta", which the table in the privacy button test matches.
        host.strings["getAppID"] = "com.orvanta.burst";
    }
    // A 2 x 1 picture: a see-through red pixel and a half-transparent blue one.
    static glint::Image picture() {
        glint::Image image(2, 1);
        // Neither pixel is opaque (alpha 0 here, 128 in the next), so a writer that left alpha
        // alone would fail on both.
        image.setPixel(0, 0, {255, 0, 0, 0});
        image.setPixel(1, 0, {0, 0, 255, 128});
        return image;
    }
};

using Calls = std::vector<std::string>;

TEST_F(ShareTest, TheShareMessageNamesTheGameAndItsLink) {
    kx_set_share_url_android("Orvanta Burst", "https://store.example/orvanta");
    EXPECT_EQ(kx_get_share_msg(),
              "Check out Orvanta Burst on Google Play! https://store.example/orvanta");
    EXPECT_TRUE(boxes().empty());

    // Without a link the message stays what it was, and the player is told.
    kx_set_share_url_android("Orvanta Burst", "");
    EXPECT_EQ(kx_get_share_msg(),
              "Check out Orvanta Burst on Google Play! https://store.example/orvanta");
    // A message given without a title serves as both, so the same text stands on each side of the
    // bar.
    EXPECT_EQ(boxes(), Calls{"please call kx_set_share_url_android() or kx_set_share_url_iphone() "
                             "first.|please call kx_set_share_url_android() or "
                             "kx_set_share_url_iphone() first."});
}

TEST_F(ShareTest, SharingIsSetOnlyWithTheGamesNameAndLink) {
    EXPECT_FALSE(kx_share_is_set());
    kx_set_share_url_android("Orvanta Burst", "");
    EXPECT_FALSE(kx_share_is_set());
    kx_set_share_url_android("Orvanta Burst", "https://store.example/orvanta");
    EXPECT_TRUE(kx_share_is_set());
    // Neither the setter with an empty link nor the two questions show a box. The reminder appears
    // when the message itself is asked for.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ShareTest, AStoreLinkOfTheOtherPlatformIsReportedAndKept) {
    kx_set_share_url_android("Orvanta Burst", "https://apps.apple.com/app/id1");
    // The box is only a report: the link is stored all the same, as the next check shows.
    EXPECT_EQ(boxes(), Calls{"ERROR|can't use app store on play store."});
    EXPECT_EQ(kx_get_share_url(), "https://apps.apple.com/app/id1");
}

TEST_F(ShareTest, SharingWritesAnOpaquePictureAndSharesTheMessageNotTheText) {
    kx_set_share_url_android("Orvanta Burst", "https://store.example/o");
    const std::string path = (dir / "share.png").string();
    host.strings["getSDCardPath"] = path;
    kx_share_image_gbk("\xc4\xe3\xba\xc3", picture());
    const std::string message = "Check out Orvanta Burst on Google Play! https://store.example/o";
    // The message fills the first two fields and the picture's path the third. The text passed in
    // by the caller appears in none of them.
    EXPECT_EQ(host.callsOf("doShare"),
              Calls{"doShare(" + message + "|" + message + "|" + path + ")"});
    // The host is asked once, with the bare file name, and its answer is used as the full path.
    EXPECT_EQ(host.callsOf("getSDCardPath"), Calls{"getSDCardPath(share.png)"});
    std::optional<glint::Image> written = glint::loadPngFile(path);
    // Stops the test here if the file could not be read, because the lines below dereference the
    // result.
    ASSERT_TRUE(written);
    ASSERT_EQ(written->width, 2);
    // Only alpha changes, from 0 to 255 here and from 128 to 255 in the next pixel. The red
    // survives although it was fully see-through.
    EXPECT_EQ(written->pixel(0, 0), (glint::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(written->pixel(1, 0), (glint::Color4B{0, 0, 255, 255}));
}

TEST_F(ShareTest, WithoutAPlaceForThePictureTheMessageIsSharedAlone) {
    kx_set_share_url_android("N", "https://l/");
    // The two cases fail at different steps: in the first there is no path to write to, in the
    // second the path lies in directories that do not exist.
    struct Case {
        const char* what;
        std::optional<std::string> path;
    } cases[] = {{"the host has no place", std::nullopt},
                 {"the place cannot be written", (dir / "missing" / "dir" / "share.png").string()}};
    for (const Case& c : cases) {
        host.calls.clear();
        host.strings["getSDCardPath"] = c.path;
        kx_share_image_utf8("ignored", picture());
        EXPECT_EQ(host.callsOf("doShare"),
                  Calls{"doShare(Check out N on Google Play! https://l/|Check out N on Google "
                        "Play! https://l/|null)"})
            << c.what;
    }
    EXPECT_TRUE(logged("the shared picture was not written"));
}

TEST_F(ShareTest, SharingTheScreenWithoutARendererSharesTheMessage) {
    kx_set_share_url_android("N", "https://l/");
    // The place is writable, so the null path expected below comes from having no picture and not
    // from the host.
    host.strings["getSDCardPath"] = (dir / "share.png").string();
    kx_share_screen_gbk(nullptr);
    EXPECT_EQ(host.callsOf("doShare").size(), 1u);
    EXPECT_NE(host.callsOf("doShare")[0].find("|null)"), std::string::npos);
}

TEST_F(ShareTest, TheRatingDialogOpensOnlyAWebLink) {
    kx_platform_rate("Orvanta Burst", "https://store.example/o");
    kx_platform_rate("Orvanta Burst", "market://details?id=com.orvanta.burst");
    kx_platform_rate("Orvanta Burst", nullptr);
    // Three calls were made and one reached the host: the market link and the null link were both
    // refused before it.
    EXPECT_EQ(host.callsOf("showRate"), Calls{"showRate(Orvanta Burst|https://store.example/o)"});
    EXPECT_TRUE(logged("kx_platform_rate: a link that is not http or https was refused"));
}

TEST_F(ShareTest, PublisherPagesComeFromTheTableRowThatMatchesTheAppId) {
    // Rows end with a semicolon and hold a fragment and two pages, separated by blanks. The stray
    // blanks in row 1 and the empty row do no harm. Row 2 lacks a page and is reported by its
    // number, counted from 1. Row 3 is complete, but its second page is not a web link.
    kx_setting_set(kKXSettingPublishers,
                   " Orvanta https://orvanta.example/apps https://orvanta.example/privacy ;"
                   "broken-row https://x.example/only-one;"
                   "burst https://burst.example/apps javascript:alert(1);;"
                   "kexo https://kexo.example/apps https://kexo.example/privacy");
    // An app with the first ID is looked up under the second, so "com.old.game" finds the "kexo"
    // row.
    kx_setting_set(kKXSettingPublisherAlias, "com.old.game com.kexo.game");
    // "COM.ORVANTA.BURST" contains both "orvanta" and "burst": case is ignored and the earlier row
    // wins. "net.burst.only" reaches row 3, where more apps opens but the privacy page is refused,
    // so one call is expected and no box.
    struct Case {
        const char* appId;
        Calls expected;  // more apps, then the privacy policy
        const char* box;
        bool moreApps, privacy;  // whether the game offers the two buttons
    } cases[] = {
        {"COM.ORVANTA.BURST",
         {"gotoMoreApps(https://orvanta.example/apps)",
          "gotoMoreApps(https://orvanta.example/privacy)"},
         nullptr,
         true,
         true},
        {"net.burst.only", {"gotoMoreApps(https://burst.example/apps)"}, nullptr, true, false},
        {"com.old.game",
         {"gotoMoreApps(https://kexo.example/apps)", "gotoMoreApps(https://kexo.example/privacy)"},
         nullptr,
         true,
         true},
        {"com.unknown.app", {}, "Invalid App ID|Invalid App ID", false, false},
    };
    for (const Case& c : cases) {
        host.strings["getAppID"] = c.appId;
        host.calls.clear();
        glint::clearRecordedMessageBoxes();
        // Asked before anything is shown, so that the empty box list below speaks for these two
        // questions alone.
        EXPECT_EQ(kx_moreapps_is_set(), c.moreApps) << c.appId;
        EXPECT_EQ(kx_privacypolicy_is_set(), c.privacy) << c.appId;
        EXPECT_TRUE(boxes().empty()) << "asking shows nothing";
        kx_show_moreapps();
        kx_show_privacypolicy();
        EXPECT_EQ(host.callsOf("gotoMoreApps"), c.expected) << c.appId;
        // An unknown ID gives the box twice, once for each of the two pages.
        EXPECT_EQ(boxes(), (c.box ? Calls{c.box, c.box} : Calls{})) << c.appId;
    }
    EXPECT_TRUE(logged("publishers row 2: needs a fragment and two pages"));
    EXPECT_TRUE(logged("kx_show_privacypolicy: a link that is not http or https was refused"));
}

TEST_F(ShareTest, WithoutATableEveryAppIdIsInvalid) {
    kx_show_moreapps();
    EXPECT_TRUE(host.callsOf("gotoMoreApps").empty());
    EXPECT_EQ(boxes(), Calls{"Invalid App ID|Invalid App ID"});
}

TEST_F(ShareTest, ThePrivacyButtonSitsOnTopOfTheLayerAndOpensThePolicy) {
    kx_setting_set(kKXSettingPublishers,
                   "orvanta https://orvanta.example/apps https://orvanta.example/privacy");
    glint::Director& director = glint::Director::instance();
    // Frame and design size are equal, so a position in the design is the same point on the screen
    // and can be tapped as it is.
    director.view().setFrameSize({768.f, 1280.f});
    director.view().setDesignResolution({768.f, 1280.f}, glint::ResolutionPolicy::NoBorder);
    // Runs after the view sizes are set and before the button is placed and kx_pos_at is called.
    kx_content_size_pos_init();
    glint::Scene* scene = glint::Scene::create();
    glint::Layer* layer = glint::Layer::create();
    scene->addChild(layer);
    director.runWithScene(scene);
    KXMenuAndroidPrivacyPolicy* button = KXMenuAndroidPrivacyPolicy::Create(layer, 0.5, 0.03);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parent(), layer);
    EXPECT_EQ(button->zOrder(), KXMenuAndroidPrivacyPolicy::kZOrder);
    EXPECT_EQ(button->position(), kx_pos_at(0.5, 0.03));
    // Lower bounds only: they show that the button has a real area to tap without fixing its exact
    // size.
    EXPECT_GT(button->contentSize().width, 100.f);
    EXPECT_GT(button->contentSize().height, 30.f);

    glint::HeadlessRunner runner;
    // The scene gets a frame before the tap, and the policy must open within the two frames after
    // it.
    runner.runFrame();
    runner.tap(button->position());
    runner.runFrames(2);
    // The second page of the matching row is opened, and only once, although more apps uses the
    // same host method.
    EXPECT_EQ(host.callsOf("gotoMoreApps"), Calls{"gotoMoreApps(https://orvanta.example/privacy)"});
}

}  // namespace
