// Applying configuration answers: the rules (stored), the remote stop, the promotions.
#include "bridge_fixture.h"
#include "glint/backends/headless_runner.h"
#include "glint/director.h"
#include "glint/message_box.h"
#include "glint/user_default.h"

namespace {

class AdAnswerTest : public BridgeTest {
  protected:
    void apply(const std::string& body, int status = 200) {
        KXHttpAnswer answer;
        answer.read(body, 0.1, status);
        glint::RefPtr<KXHttpManager> manager(KXHttpManager::create());
        manager->onManagerPostDone(nullptr, answer);
    }
    static std::string promotion(int i, const char* appId, const char* url, bool withText = true) {
        std::string p = "promote_" + std::to_string(i) + "_";
        return p + "appid=" + appId + "\n" + p + "yesbtn=Get it\n" + p + "nobtn=Later\n" + p +
               "title=Try " + appId + "\n" + (withText ? p + "text=A game\n" : "") + p +
               "url=" + url + "\n";
    }
    static std::string halt(const std::string& value) {
        return KXHttpManager::haltKey() + "=" + value + "\n";
    }
};

TEST_F(AdAnswerTest, RulesReplaceTheDefaultsAndAreStored) {
    // The odd values test how numbers are read: the spaces before 42 and the letters after it are
    // dropped, and 99999999999 stops at the largest int. The unknown key must not disturb the
    // others.
    apply(
        "server_ad=false\nafter_count=7\nsec_between_ad=12\nrate_count=0\n"
        "promote_always_with_ad=3\nv2_chartboost_percent=-20\nv2_chartboost_enable=0\n"
        "v2_admob_percent=  42xyz\nv2_admob_enable=1\nv2_inmobi_percent=99999999999\n"
        "v2_inmobi_enable=0\nboothappytime=5\nunknown_rule=1\n");
    AdConfig& c = kx_ad_config();
    EXPECT_FALSE(c.serverAd);
    EXPECT_EQ(c.afterCount, 7);
    EXPECT_EQ(c.secBetweenAd, 12);
    EXPECT_EQ(c.rateCount, 0);
    EXPECT_TRUE(c.promoteAlwaysWithAd);
    EXPECT_EQ(c.admobPercent, 42);
    EXPECT_EQ(c.inmobiPercent, 2147483647);
    EXPECT_EQ(c.bootHappyTime, 5);
    EXPECT_EQ(kx_ad_get_chartboost_percent(), 0);  // a negative share reads as 0
    EXPECT_FALSE(kx_ad_get_chartboost_enable());

    // Kept across a restart; the quiet period is not.
    glint::UserDefault::shared().flush();
    glint::UserDefault::closeShared();
    // Drops the configuration held in memory, so the next kx_ad_config() has to load it from the
    // reopened store.
    __kx_ad_config_forget();
    AdConfig& again = kx_ad_config();
    EXPECT_FALSE(again.serverAd);
    EXPECT_EQ(again.secBetweenAd, 12);
    EXPECT_EQ(kx_ad_get_chartboost_percent(), 0);
    EXPECT_EQ(again.inmobiEnable, 0);
    // The answer's 5 was not stored, so the quiet period is back at its default of 300 seconds.
    EXPECT_EQ(again.bootHappyTime, 300);
}

TEST_F(AdAnswerTest, AnAnswerWithoutRulesLeavesTheStoreAlone) {
    // None of these bodies carries a rule that is stored: an empty body, an error page, a quiet
    // period alone and an empty promotion list. Writing the defaults for them would overwrite
    // rules kept from an earlier answer.
    for (const char* body : {"", "<html><body>Not Found</body></html>\n", "boothappytime=1\n",
                             "promote_infos_size=0\n"}) {
        apply(body);
        EXPECT_FALSE(glint::UserDefault::shared().contains("server_ad")) << body;
        EXPECT_FALSE(glint::UserDefault::shared().contains("sec_between_ad")) << body;
    }
    apply("server_ad=yes\n");  // anything but "true" turns adverts off
    // The fallback passed is true, so false can come only from a stored value.
    EXPECT_FALSE(glint::UserDefault::shared().getBool("server_ad", true));
}

TEST_F(AdAnswerTest, TheRemoteStopAppliesNothingElseAndEndsTheGameFiveToTenSecondsLater) {
    // A value other than the encoded false counts as a stop. The rule and the promotion in the
    // same answer must then be ignored, as the next checks show.
    apply(halt("anything") + "server_ad=false\n" + "promote_infos_size=1\n" +
          promotion(0, "other.app", "https://other.example/"));
    EXPECT_TRUE(kx_ad_config().serverAd);
    EXPECT_TRUE(kx_ad_promotions().empty());
    EXPECT_FALSE(glint::UserDefault::shared().contains("server_ad"));

    glint::HeadlessRunner runner;
    // At 60 frames a second these 299 frames are one short of five seconds. The next run brings
    // the total to 601, just past ten, so the end falls somewhere between.
    runner.runFrames(5 * 60 - 1);
    EXPECT_FALSE(glint::Director::instance().hasEnded());
    runner.runFrames(5 * 60 + 2);
    EXPECT_TRUE(glint::Director::instance().hasEnded());
}

TEST_F(AdAnswerTest, OnlyAWhole200AnswerIsAppliedAndARefusedOneIsToldOnce) {
    const std::string hostile = halt("stop") +
                                "rate_count=7\nafter_count=-2147483648\nserver_ad=false\n"
                                "promote_infos_size=1\n" +
                                promotion(0, "other.app", "https://other.example/");
    struct Case {
        const char* what;
        int status;
    };
    const Case cases[] = {
        {"a transfer that failed or was cut short", 0},
        {"a page that is not there", 404},
        {"a redirect", 302},
        {"a server error", 500},
        {"an empty success that is not 200", 204},
    };
    glint::HeadlessRunner runner;
    for (const Case& c : cases) {
        apply(hostile, c.status);
        EXPECT_EQ(kx_ad_config().rateCount, 1) << c.what;
        EXPECT_EQ(kx_ad_config().afterCount, 2) << c.what;
        EXPECT_TRUE(kx_ad_config().serverAd) << c.what;
        EXPECT_TRUE(kx_ad_promotions().empty()) << c.what;
        EXPECT_FALSE(glint::UserDefault::shared().contains("rate_count")) << c.what;
        runner.runFrames(11 * 60);
        EXPECT_FALSE(glint::Director::instance().hasEnded()) << c.what << ": a halt obeyed";
    }
    // Logged each time with the status; the player hears of it once, in plain words (and not
    // at all about an answer that never came).
    for (const Case& c : cases)
        EXPECT_TRUE(logged("HTTP status " + std::to_string(c.status))) << c.what;
    int told = 0;
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes()) {
        if (box.title != KXHttpManager::kRefusedTitle) continue;
        ++told;
        EXPECT_NE(box.text.find("could not update its online settings"), std::string::npos);
    }
    EXPECT_EQ(told, 1);

    // The same answer with 200 is obeyed.
    apply("rate_count=7\n", 200);
    EXPECT_EQ(kx_ad_config().rateCount, 7);
}

TEST_F(AdAnswerTest, TheConfigurationIsFetchedOverHttpsOrFromThisComputerOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://config.example.org/burst", true},
        {"HTTPS://config.example.org/", true},
        {"http://127.0.0.1:8080/config", true},
        {"http://127.13.0.200/config", true},
        {"http://localhost:9/config", true},
        {"http://LocalHost/", true},
        {"http://[::1]:8080/config", true},
        {"http://user:secret@127.0.0.1/config", true},
        {"http://config.example.org/burst", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://127.0.0.1@example.org/", false},
        {"http://localhost.example.org/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"http://127.1/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(kx_config_endpoint_allowed(c.url), c.allowed) << c.url;
}

TEST_F(AdAnswerTest, TheStopKeyWithTheEncodedFalseIsNoStop) {
    std::string f = "false";
    // The value that means no stop is the word false passed through Base64 three times; the
    // comparison below ties haltFalseValue() to it.
    for (int i = 0; i < 3; ++i) f = kxBase64Encode(f.data(), int(f.size()));
    EXPECT_EQ(KXHttpManager::haltFalseValue(), f);
    apply(halt(f) + "server_ad=false\n");
    EXPECT_FALSE(kx_ad_config().serverAd);
    glint::HeadlessRunner runner;
    // 660 frames are eleven seconds, beyond the latest moment at which a stop would end the game.
    runner.runFrames(11 * 60);
    EXPECT_FALSE(glint::Director::instance().hasEnded());
    // The plain words are not the key.
    apply("halt=true\nserver_ad=true\n");
    // A stop would have kept server_ad=true from being applied, so true here shows that halt=true
    // did not count as one.
    EXPECT_TRUE(kx_ad_config().serverAd);
}

TEST_F(AdAnswerTest, PromotionsNeedAllSixKeysAndAWebLink) {
    // Entry 1 lacks its text and entry 2 has an intent link, so 0 and 3 remain. The accepted
    // entries close up: d.app, sent as number 3, is found at index 1.
    apply("promote_infos_size=4\n" + promotion(0, "a.app", "https://a.example/") +
          promotion(1, "b.app", "https://b.example/", false) +
          promotion(2, "c.app", "intent://c.example/") +
          promotion(3, "d.app", "http://d.example/"));
    ASSERT_EQ(kx_ad_promotions().size(), 2u);
    const PromoteInfo& a = kx_ad_promotions()[0];
    EXPECT_EQ(a.appId, "a.app");
    EXPECT_EQ(a.yesButton, "Get it");
    EXPECT_EQ(a.noButton, "Later");
    EXPECT_EQ(a.title, "Try a.app");
    EXPECT_EQ(a.text, "A game");
    EXPECT_EQ(a.url, "https://a.example/");
    EXPECT_EQ(kx_ad_promotions()[1].appId, "d.app");
    EXPECT_TRUE(logged("promotion: a link that is not http or https was refused"));
}

TEST_F(AdAnswerTest, WhenPromotionsAreReplaced) {
    const std::string two = "promote_infos_size=2\n" + promotion(0, "a.app", "https://a/") +
                            promotion(1, "b.app", "https://b/");
    struct Case {
        const char* what;
        std::string body;
        // Indexes from 0 up to size - 1 count. With a size of 2000000000, index 1999999999 is
        // taken and 2000000000 is not. The index must also be written plainly: promote_01_ does
        // not stand for promote_1_.
        size_t expected;
    } cases[] = {
        {"a new list", "promote_infos_size=1\n" + promotion(0, "z.app", "https://z/"), 1},
        {"alert_count 0 keeps the list",
         "alert_count=0\npromote_infos_size=1\n" + promotion(0, "z.app", "https://z/"), 2},
        {"alert_count 1 replaces it",
         "alert_count=1\npromote_infos_size=1\n" + promotion(0, "z.app", "https://z/"), 1},
        {"no size keeps the list", promotion(0, "z.app", "https://z/"), 2},
        {"a size beyond the keys only reads what is there",
         "promote_infos_size=2000000000\n" + promotion(0, "z.app", "https://z/") +
             promotion(7, "y.app", "https://y/"),
         2},
        {"an index of billions is read as the one index it is",
         "promote_infos_size=2000000000\n" + promotion(0, "z.app", "https://z/") +
             promotion(1999999999, "y.app", "https://y/"),
         2},
        {"a negative size empties it", "promote_infos_size=-1\n", 0},
        {"an index near the size is read without walking up to it",
         "promote_infos_size=2000000000\n" + promotion(1999999999, "z.app", "https://z/") +
             promotion(2000000000, "y.app", "https://y/"),
         1},
        {"an index is read as written, without leading zeros",
         "promote_infos_size=5\n" +
             kx_string_replace(promotion(1, "z.app", "https://z/"), "promote_1_", "promote_01_"),
         0},
    };
    for (const Case& c : cases) {
        // Restores the two starting promotions, because the previous row may have emptied or
        // replaced the list.
        apply(two);
        ASSERT_EQ(kx_ad_promotions().size(), 2u);
        apply(c.body);
        EXPECT_EQ(kx_ad_promotions().size(), c.expected) << c.what;
    }
}

TEST_F(AdAnswerTest, NetworkTable) {
    struct Case {
        // Each entry is an id, a share and an enabled flag. Enabled entries come first, the larger
        // share leading; equal shares keep table order, and disabled ones add nothing to the
        // total. With {1, 90, 0} and {2, 10, 1}, network 2 leads and the total is 10.
        KX_AD_INFO info;
        int firstId;
        int total;
    } cases[] = {
        {{{{1, 10, 1}, {2, 90, 1}}}, 2, 100}, {{{{1, 90, 1}, {2, 10, 1}}}, 1, 100},
        {{{{1, 50, 1}, {2, 50, 1}}}, 1, 100}, {{{{1, 90, 0}, {2, 10, 1}}}, 2, 10},
        {{{{1, 10, 1}, {2, 90, 0}}}, 1, 10},  {{{{1, 10, 0}, {2, 90, 0}}}, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kx_ad_sort_ad_info(c.info, 0).id, c.firstId);
        EXPECT_EQ(kx_ad_sort_ad_info(c.info, 1).id, 3 - c.firstId);
        EXPECT_EQ(kx_ad_info_get_total_percent(c.info), c.total);
    }
}

}  // namespace
