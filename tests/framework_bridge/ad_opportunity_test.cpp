// When an advert, a rating request or a house promotion is asked for, and which.
#include <set>

#include "bridge_fixture.h"
#include "glint/director.h"
#include "glint/http_client.h"
#include "glint/user_default.h"

namespace {

constexpr double kStart = 0;  // seconds after the test began

class AdOpportunityTest : public BridgeTest {
  protected:
    void SetUp() override {
        BridgeTest::SetUp();
        setClockSeconds(kStart);
        // This id names the app itself: promotions carrying it are passed over, and the key of the
        // never-rate flag ends with it.
        host.strings["getAppID"] = "org.orvanta.burst";
        kx_set_share_url_android("Orvanta Burst", "https://store.example/orvanta");
    }
    void TearDown() override {
        // The HTTP client is shared by the whole process, so requests left waiting by one test
        // would show up in the next one's pending count.
        glint::HttpClient::shared().cancelAll();
        BridgeTest::TearDown();
    }
    // An opportunity at t seconds after the start; returns what the host was asked for.
    std::vector<std::string> levelStartAt(double t) {
        setClockSeconds(kStart + t);
        host.calls.clear();
        kx_show_ad_or_moreapps(-1);
        return withoutFacts(host.calls);
    }
    static std::vector<std::string> withoutFacts(const std::vector<std::string>& calls) {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c != "getAppID()") out.push_back(c);
        return out;
    }
    static void promote(std::vector<std::string> appIds) {
        kx_ad_promotions().clear();
        for (const std::string& id : appIds)
            kx_ad_promotions().push_back(
                {id, "Yes", "No", "Title " + id, "Text " + id, "https://" + id + ".example/"});
    }
};

using Calls = std::vector<std::string>;

TEST_F(AdOpportunityTest, AFreshInstallWaitsThenAsksForARatingThenTriesAdverts) {
    EXPECT_EQ(levelStartAt(0), Calls{});
    EXPECT_EQ(levelStartAt(299.9), Calls{});
    // The quiet period ends at exactly 300 s. The rating takes this first opportunity, and the
    // advert has to wait for the next one.
    EXPECT_EQ(levelStartAt(300), Calls{"showRate(Orvanta Burst|https://store.example/orvanta)"});
    EXPECT_EQ(levelStartAt(301), Calls{"ShowAnyAdReal()"});
    EXPECT_EQ(levelStartAt(340), Calls{});  // 39 s after the last attempt
    // The last attempt was at 301, so this one is 40.5 s later and past the 40 s gap. An attempt
    // counts even when no advert comes up, as here, where the game is not paused.
    EXPECT_EQ(levelStartAt(341.5), Calls{"ShowAnyAdReal()"});
    EXPECT_FALSE(glint::Director::instance().isPaused());
}

TEST_F(AdOpportunityTest, NoRatingAfterNeverAndNoAdvertWhenTheServerSaysSo) {
    __kx_native_neverRate();
    levelStartAt(0);
    EXPECT_EQ(levelStartAt(300), Calls{"ShowAnyAdReal()"});
    // At 400 the gap is long over, 100 s after the attempt at 300, so serverAd is the one thing
    // holding the advert back.
    kx_ad_config().serverAd = false;
    EXPECT_EQ(levelStartAt(400), Calls{});
    EXPECT_EQ(kx_ad_config().rateCount, 1);
}

TEST_F(AdOpportunityTest, AnAdvertOnScreenPausesTheGameUntilTheHostResumesIt) {
    host.booleans["ShowAnyAdReal"] = true;
    kx_ad_config().rateCount = 0;
    levelStartAt(0);
    EXPECT_EQ(levelStartAt(300), Calls{"ShowAnyAdReal()"});
    EXPECT_TRUE(glint::Director::instance().isPaused());
    __kx_native_resumeGame();
    EXPECT_FALSE(glint::Director::instance().isPaused());
    struct Network {
        bool (*show)();
        const char* method;
    } networks[] = {{kx_cb_show_chartboost, "showChartboostAdReal"},
                    {kx_cb_show_admob, "showAdmobAdReal"}};
    for (const Network& n : networks) {
        host.booleans[n.method] = false;
        EXPECT_FALSE(n.show());
        EXPECT_FALSE(glint::Director::instance().isPaused());
        host.booleans[n.method] = true;
        EXPECT_TRUE(n.show());
        EXPECT_TRUE(glint::Director::instance().isPaused());
        // The game has to run again before the next network, whose first check expects that a
        // failed show leaves it unpaused.
        __kx_native_resumeGame();
    }
}

TEST_F(AdOpportunityTest, APromotionIsAnotherAppsPickedAtRandom) {
    promote({"org.orvanta.burst"});
    host.calls.clear();
    __kx_show_my_multi_ad(false);
    EXPECT_TRUE(host.callsOf("showAd").empty());

    promote({"org.orvanta.burst", "other.one", "org.orvanta.burst"});
    host.calls.clear();
    __kx_show_my_multi_ad(false);
    EXPECT_EQ(host.callsOf("showAd"),
              Calls{"showAd(Title other.one|Text other.one|https://other.one.example/|Yes|No)"});

    promote({"a", "b", "c"});
    std::set<std::string> shown;
    // Forty draws at differing clock times should bring up all three. With equal chances, a given
    // one would be missed with probability (2/3)^40, about one in eleven million.
    for (int i = 0; i < 40; ++i) {
        setClockSeconds(kStart + i * 0.37);
        host.calls.clear();
        __kx_show_my_multi_ad(false);
        // "showAd(" is 7 characters long and so is "Title a", so substr(7, 7) cuts out the title
        // alone.
        for (const std::string& c : host.callsOf("showAd")) shown.insert(c.substr(7, 7));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Title a", "Title b", "Title c"}));
}

TEST_F(AdOpportunityTest, ReturningToTheForegroundTriesANetworkFirst) {
    promote({"other.one"});
    host.booleans["IsShowingAdmob"] = true;
    // Chartboost is asked first, then Admob. Since Admob reports an advert on screen, the call
    // stops there, with no new advert and no promotion.
    __doMyFGEvent();
    EXPECT_EQ(host.calls, (Calls{"IsShowingChartboost()", "IsShowingAdmob()"}));

    host.booleans["IsShowingAdmob"] = false;
    host.booleans["ShowAnyAdReal"] = true;
    host.calls.clear();
    __doMyFGEvent();
    // A network advert that comes up takes the place of the house promotion and pauses the game.
    // With promoteAlwaysWithAd set below, the promotion is shown as well.
    EXPECT_TRUE(host.callsOf("showAd").empty());
    EXPECT_TRUE(glint::Director::instance().isPaused());

    kx_ad_config().promoteAlwaysWithAd = true;
    host.calls.clear();
    __doMyFGEvent();
    EXPECT_EQ(host.callsOf("showAd").size(), 1u);
}

TEST_F(AdOpportunityTest, TheGapBetweenAdvertsCountsEitherWay) {
    kx_ad_config().rateCount = 0;
    levelStartAt(0);
    levelStartAt(1000);  // the advert attempt sets the time of the last advert
    // The distance from the last advert at 1000 must be more than 40 s in either direction: 1040
    // is refused, 1040.5 passes, 959.5 passes and 961 is refused. Counting backwards too keeps a
    // clock that was set back from blocking adverts until it catches up.
    struct Case {
        double t;
        bool canShow;
    } cases[] = {{1000, false},  {1039, false}, {1040, false},
                 {1040.5, true}, {959.5, true}, {961, false}};
    for (const Case& c : cases) {
        setClockSeconds(kStart + c.t);
        EXPECT_EQ(kx_isCanShowPromote(), c.canShow) << c.t;
    }
    setClockSeconds(kStart + 1010);
    host.calls.clear();
    kx_platform_confirm_ad("t", "x", "https://a.example/", "y", "n");
    EXPECT_TRUE(host.calls.empty());
    // Now the gap is over, so the link alone causes the refusal; at 1010 it was the gap, as that
    // link was a web address.
    setClockSeconds(kStart + 2000);
    kx_platform_confirm_ad("t", "x", "file:///etc/passwd", "y", "n");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(logged("kx_platform_confirm_ad: a link that is not http or https was refused"));
}

TEST_F(AdOpportunityTest, TheConfigurationIsRefreshedWhileTheGameRuns) {
    kx_setting_set(kKXSettingConfigUrl, "http://127.0.0.1:9/config");
    glint::HttpClient& http = glint::HttpClient::shared();
    __kx_show_my_multi_ad(false);  // the first call starts the refresh clock
    EXPECT_EQ(http.pendingCount(), 0u);
    setClockSeconds(kStart + 299);
    __kx_show_my_multi_ad(false);
    EXPECT_EQ(http.pendingCount(), 0u);
    // Without promotions the interval is 300 s, measured from the first call: 299 posts nothing,
    // 300 posts one request.
    setClockSeconds(kStart + 300);
    __kx_show_my_multi_ad(false);
    EXPECT_EQ(http.pendingCount(), 1u);

    // With promotions the configuration is asked for every six hours.
    promote({"other.one"});
    // The six hours run from the request at 300, and 21600 s after it the next one is due.
    setClockSeconds(kStart + 300 + 21599);
    __kx_show_my_multi_ad(false);
    EXPECT_EQ(http.pendingCount(), 1u);
    setClockSeconds(kStart + 300 + 21600);
    __kx_show_my_multi_ad(false);
    EXPECT_EQ(http.pendingCount(), 2u);

    // Without an address nothing is posted, and that is said once.
    kx_setting_set(kKXSettingConfigUrl, "");
    kx_manager_send();
    kx_manager_send();
    EXPECT_EQ(http.pendingCount(), 2u);
    int said = 0;
    for (const std::string& line : logLines())
        said += line.find("no configuration server is set") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
