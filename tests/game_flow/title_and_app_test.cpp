// The application's launch, background and foreground; the title page's timing and its play
// button; the help page; the back key on every screen.
#include "game_fixture.h"

#include "KXMenu.h"
#include "KXMenuAndroidPrivacyPolicy.h"
#include "KXSprite.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/PageGame.h"
#include "screens/PageHelp.h"
#include "screens/PageLives.h"
#include "screens/PageMain.h"
#include "screens/PageShop.h"
#include "screens/screen_launch.h"

#include "glint/audio.h"
#include "glint/message_box.h"
#include "glint/sprite.h"
#include "glint/sprite_frame_cache.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Returns the calls made since the last time and empties the engine's log, so the copy has to be
// taken before the clearing. Tests also call it just to discard earlier sounds, such as those of
// the launch.
std::vector<std::string> audioCalls() {
    std::vector<std::string> calls = glint::AudioEngine::shared().calls();
    glint::AudioEngine::shared().clearCalls();
    return calls;
}

bool called(const std::vector<std::string>& calls, const std::string& what) {
    return std::find(calls.begin(), calls.end(), what) != calls.end();
}

// The intact jewel of a title burst on the page.
bool burstStarted(glint::Node* page) {
    // Looks at the page's direct children, where a KXSprite whose tag text is "0" marks a burst in
    // progress.
    for (glint::Node* n : page->children())
        if (auto* s = dynamic_cast<KXSprite*>(n); s && s->getTagText() == "0") return true;
    return false;
}

}  // namespace

TEST_F(GameTest, LaunchOpensTheTitleAloneAndSeedsTheGeneratorFromTheClock) {
    setWallClock(1'800'000'123'456'789);
    // The application is launched by hand here, so that the number drawn next can be compared
    // before the test runs a frame that might use the generator.
    app = std::make_unique<AppDelegate>();
    ASSERT_TRUE(runner.launch(*app));
    const uint32_t next = kx_rand();
    // The seed is the low 31 bits of the clock's microseconds, here 804539669. Seeding again with
    // it must repeat the number just drawn.
    kx_srand(static_cast<uint32_t>(1'800'000'123'456'789) & 0x7FFFFFFFu);
    EXPECT_EQ(next, kx_rand());
    frames(1);
    EXPECT_EQ(kx_get_scene_stack_name_array(), std::vector<std::string>{"PageFirst"});
    EXPECT_EQ(screenName(), "PageFirst");
}

// The fixture's own promise, on which every test of a whole run relies: a test that moved the
// clock on (by its frames or by hand) leaves the next one the same date, so the next launch
// seeds the same levels and panels as it does in a process of its own.
TEST_F(GameTest, TheTestAfterOneThatMovedTheClockLaunchesOnTheSameDate) {
    const auto drawsAfterLaunch = [this] {
        launch();
        std::vector<uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(kx_rand());
        return draws;
    };
    const int64_t start = wallClock();
    const std::vector<uint32_t> first = drawsAfterLaunch();
    frames(600);
    setWallClock(wallClock() + 86'400'000'000);
    TearDown();
    SetUp();
    EXPECT_EQ(wallClock(), start);
    EXPECT_EQ(drawsAfterLaunch(), first);
}

TEST_F(GameTest, BackgroundStopsFramesAndSoundAndForegroundBringsThemBack) {
    launch();
    frames(5);
    audioCalls();
    runner.enterBackground();
    std::vector<std::string> calls = audioCalls();
    EXPECT_FALSE(glint::Director::instance().isAnimating());
    EXPECT_TRUE(called(calls, "stopAllEffects"));
    EXPECT_FALSE(called(calls, "pauseBackgroundMusic")) << "no music was playing";
    const uint64_t before = glint::Director::instance().frameCount();
    frames(30);
    EXPECT_EQ(glint::Director::instance().frameCount(), before) << "nothing runs meanwhile";

    runner.enterForeground();
    calls = audioCalls();
    EXPECT_TRUE(glint::Director::instance().isAnimating());
    EXPECT_TRUE(called(calls, "resumeBackgroundMusic"));
    frames(3);
    // The 30 frames asked for in the background are not made up later: the count goes on from
    // where it stopped.
    EXPECT_EQ(glint::Director::instance().frameCount(), before + 3);
}

TEST_F(GameTest, TitleButtonsComeOnTheFirstFrameThenPulseAndTheJewelBurstsEvery200) {
    launch();
    PageFirst* title = page<PageFirst>();
    ASSERT_NE(title, nullptr);
    // The page's first frame of its own (launch ran the frame that switched to it).
    frames(1);
    ASSERT_NE(title->buttonAt(0), nullptr);
    EXPECT_FALSE(burstStarted(title));
    std::vector<int> bursts;
    bool was = false;
    for (int f = 2; f <= 300; ++f) {
        const size_t actions = title->buttonAt(0)->runningActionCount();
        frames(1);
        if (f == 81) {
            EXPECT_GT(title->buttonAt(0)->runningActionCount(), actions) << "pulse";
        }
        const bool now = burstStarted(title);
        if (now && !was) bursts.push_back(f);
        was = now;
    }
    // Tick 200 is the page's frame 81.
    EXPECT_EQ(bursts, (std::vector<int>{81, 281}));
}

TEST_F(GameTest, PlayOnTheTitleKeepsOnlyTheRevealOfANewLevel) {
    PlayerRecord r = defaults();
    r.topLevel = 2;
    r.level = 2;
    r.mapFlags = 1 | 2 | 4;  // a level was won, a region reached, a level unlocked
    storeRecord(r);
    launch();
    PageMain* map = mapFromTitle();
    ASSERT_NE(map, nullptr);
    // All three flags are used up by opening the map this way, although the reveal is the one that
    // still has an effect.
    EXPECT_EQ(record().mapFlags, 0);
    EXPECT_FALSE(map->clickGuard()->isHeld()) << "no walk from the last level won";
    EXPECT_NEAR(map->marker()->position().y, map->levelPoint(2).y + 60.f, 0.5f);
    glint::Node* newest = map->map()->childByTag(2);
    EXPECT_NE(newest->color(), (glint::Color3B{255, 255, 255})) << "the new level is revealed";
    frames(100);
    EXPECT_EQ(newest->color(), (glint::Color3B{255, 255, 255}));
}

TEST_F(GameTest, TheHelpPageScrollsDownToItsButtonBackToTheMap) {
    launch();
    mapFromTitle();
    frames(60);
    pushScreen(__FILE__, __LINE__, &PageHelp::kx_clone);
    frames(2);
    PageHelp* help = page<PageHelp>();
    ASSERT_NE(help, nullptr);
    // Drag the text up until the button at its foot shows, then tap it.
    const glint::Point from(384.f, 300.f);
    for (int i = 0; i < 6 && worldCentre(help->backButton()).y < 200.f; ++i) {
        drag(from, from + glint::Vec2(0.f, 600.f), 20);
        frames(30);
    }
    ASSERT_GT(worldCentre(help->backButton()).y, 100.f);
    // The button stands on a paper of its own, not on the title art behind the page.
    ASSERT_NE(help->backFooter(), nullptr);
    const glint::Rect button = worldBox(help->backButton()), paper = worldBox(help->backFooter());
    EXPECT_TRUE(paper.contains(glint::Vec2(button.minX(), button.minY())) &&
                paper.contains(glint::Vec2(button.maxX(), button.maxY())));
    tapNode(help->backButton());
    frames(2);
    EXPECT_EQ(screenName(), "PageMain");
}

TEST_F(GameTest, TheBackKeyLeavesEveryScreenOpenedFromTheMapAndNothingAtTheRoot) {
    PlayerRecord r = defaults();
    r.lives = 0;
    // A running period keeps the stock at 0; with a timer of 0, lives below the ceiling would be
    // refilled as soon as they were counted.
    r.lifeTimer = 1'800'000'000;
    storeRecord(r);
    launch();
    frames(40);
    runner.pressBack();
    frames(2);
    EXPECT_EQ(screenName(), "PageFirst") << "the title is the root: nothing to go back to";
    tapNode(page<PageFirst>()->buttonAt(0));
    frames(2);
    runner.pressBack();
    frames(2);
    EXPECT_EQ(screenName(), "PageMain") << "the map took the title's place as the root";

    // The title is in the list too: pushed over the map it is no longer the root, so there the
    // back key does leave it.
    const KXSceneCloneFunc covers[] = {&PageShop::kx_clone, &PageLives::kx_clone,
                                       &PageHelp::kx_clone, &PageFirst::kx_clone};
    for (KXSceneCloneFunc cover : covers) {
        pushScreen(__FILE__, __LINE__, cover);
        frames(2);
        const std::string name = screenName();
        SCOPED_TRACE(name);
        // Confirms that the cover really opened; without this the last expectation would also hold
        // if the push had done nothing.
        EXPECT_NE(name, "PageMain");
        runner.pressBack();
        frames(2);
        EXPECT_EQ(screenName(), "PageMain");
    }
}

TEST_F(GameTest, TheBackKeyNeitherClosesTheLevelPanelNorWalksThroughTheShopsPages) {
    // Over the map, the back key leaves what covers it; the map itself is the root, so with a
    // level's panel open it does nothing (the panel stays; its close button closes it).
    storeRecord(defaults());
    launch();
    PageMain* map = mapFromTitle();
    ASSERT_NE(map, nullptr);
    frames(60);
    tapNode(map->map()->childByTag(0));
    ASSERT_TRUE(until([&] { return map->levelPanel() != nullptr; }, 200));
    frames(30);
    runner.pressBack();
    frames(3);
    EXPECT_EQ(screenName(), "PageMain");
    EXPECT_NE(map->levelPanel(), nullptr);
    EXPECT_GT(map->levelPanel()->scale(), 0.5f);

    // The shop two pages deep: the back key closes the whole shop at once (its close buttons
    // walk down the pages one by one).
    PlayerRecord& r = record();
    r.shopPage = PageShop::kOverviewPage;
    r.shopReturn = 0;
    pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
    frames(30);
    PageShop* shop = page<PageShop>();
    ASSERT_NE(shop, nullptr);
    shop->call_npro(static_cast<KXMenu*>(shop->topPage()->childByTag(260 + 2)));
    frames(30);
    ASSERT_EQ(shop->pagesInUse(), 2);
    runner.pressBack();
    frames(3);
    EXPECT_EQ(screenName(), "PageMain");

    // A lives page that took the root's place (after a lost level without lives) is the root:
    // the back key does nothing there; its close button leads on.
    r.lives = 0;
    r.lifeTimer = static_cast<int32_t>(wallSeconds());
    goToScreen(__FILE__, __LINE__, "PageLives", &PageLives::kx_clone);
    frames(3);
    ASSERT_EQ(screenName(), "PageLives");
    runner.pressBack();
    frames(3);
    EXPECT_EQ(screenName(), "PageLives");
}

namespace {

KXMenuAndroidPrivacyPolicy* privacyButton(glint::Node* page) {
    for (glint::Node* n : page->children())
        if (auto* b = dynamic_cast<KXMenuAndroidPrivacyPolicy*>(n)) return b;
    return nullptr;
}

// Whether the screen shows a button of the frame.
bool hasButton(glint::Node* root, const char* frameName) {
    glint::SpriteFrame* frame = glint::SpriteFrameCache::shared().spriteFrameByName(frameName);
    for (glint::Node* n : root->children())
        if (auto* b = dynamic_cast<KXMenu*>(n); b && b->isVisible() && b->getNormalSprite())
            if (b->getNormalSprite()->frame() == frame) return true;
    return false;
}

}  // namespace

// A build whose settings leave the store link and the publisher table empty offers no share,
// more-apps or privacy button anywhere: pressing one could only show a message meant for its
// developer. With the settings, every one of them goes to the platform and no message box opens.
TEST_F(GameTest, ShareMoreAppsAndPrivacyAreOfferedOnlyWithTheSettingsTheyNeed) {
    for (const bool settings : {false, true}) {
        SCOPED_TRACE(settings ? "shipped settings" : "empty settings");
        if (!settings) useEmptySettings();
        glint::clearRecordedMessageBoxes();
        launch();
        frames(100);
        PageFirst* title = page<PageFirst>();
        ASSERT_NE(title, nullptr);
        EXPECT_NE(title->buttonAt(0), nullptr);
        EXPECT_EQ(title->buttonAt(1) != nullptr, settings);
        EXPECT_EQ(title->buttonAt(2) != nullptr, settings);
        EXPECT_EQ(privacyButton(title) != nullptr, settings);
        if (settings) {
            tapNode(title->buttonAt(1));
            frames(30);
            tapNode(title->buttonAt(2));
            frames(30);
            tapNode(privacyButton(title));
            frames(30);
            EXPECT_EQ(host.callsOf("doShare").size(), 1u);
            EXPECT_EQ(host.callsOf("gotoMoreApps"),
                      (std::vector<std::string>{"gotoMoreApps(https://orvanta.example/apps)",
                                                "gotoMoreApps(https://orvanta.example/privacy)"}));
        }

        PageMain* map = mapFromTitle();
        ASSERT_NE(map, nullptr);
        frames(60);
        EXPECT_TRUE(hasButton(map, "p4-04.png1")) << "the shop is always there";
        EXPECT_EQ(hasButton(map, "p4-05.png1"), settings);
        EXPECT_EQ(hasButton(map, "p4-06.png1"), settings);

        goToScreen(__FILE__, __LINE__, "PageGame", &PageGame::kx_clone);
        frames(3);
        PageGame* level = page<PageGame>();
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->hudBottom()->childByTag(PageGame::kPauseTag), nullptr);
        EXPECT_EQ(level->hudBottom()->childByTag(PageGame::kShareTag) != nullptr, settings);
        EXPECT_EQ(level->hudBottom()->childByTag(PageGame::kMoreTag) != nullptr, settings);
        EXPECT_TRUE(glint::recordedMessageBoxes().empty());
        TearDown();
        SetUp();
    }
}
