// Host settings: the file in the data folder, the shipped file, the environment, and the values
// a host sets, each winning over the one before.
#include <cstdlib>
#include <fstream>

#include "bridge_fixture.h"
#include "glint/file_utils.h"

namespace {

// Checks how settings from several sources are merged, parsed, converted and cached. Tests lay
// down their sources with writeFile, shipSettings, setenv or kx_setting_set, then read the merged
// result through kx_setting or kx_setting_int. The sources must be in place before the first read,
// because a file changed later is not seen until kx_settings_reload runs. Environment variables
// belong to the whole process, so TearDown removes both that the tests set; otherwise they would
// override the files in later tests.
class SettingsTest : public BridgeTest {
  protected:
    void TearDown() override {
        unsetenv("ORVANTA_STORE_LINK");
        unsetenv("ORVANTA_CONFIG_URL");
        BridgeTest::TearDown();
    }
    // A search path of its own for the shipped file, apart from the data folder.
    void shipSettings(const std::string& text) {
        std::filesystem::create_directories(dir / "assets");
        std::ofstream(dir / "assets" / kKXSettingsFile) << text;
        glint::FileUtils::shared().setSearchPaths({(dir / "assets").string()});
    }
};

TEST_F(SettingsTest, LaterSourcesWinKeyByKey) {
    shipSettings(
        "store_link = https://shipped.example/store\nconfig_url = https://shipped.example/c\n"
        "app_id = shipped.id\nanalytics_key = shipped-key\n");
    writeFile(kKXSettingsFile,
              "store_link = https://own.example/store\nconfig_url = https://own.example/c\n"
              "app_id = own.id\n");
    setenv("ORVANTA_STORE_LINK", "https://env.example/store", 1);
    setenv("ORVANTA_CONFIG_URL", "https://env.example/c", 1);
    kx_setting_set(kKXSettingStoreLink, "https://set.example/store");

    // Each key shows a different winner: analytics_key is only in the shipped file, app_id is also
    // in the data folder, config_url is overridden by the environment, and store_link by the set
    // value. A key that no source names reads as empty.
    EXPECT_EQ(kx_setting(kKXSettingAnalyticsKey), "shipped-key");
    EXPECT_EQ(kx_setting(kKXSettingAppId), "own.id");
    EXPECT_EQ(kx_setting(kKXSettingConfigUrl), "https://env.example/c");
    EXPECT_EQ(kx_setting(kKXSettingStoreLink), "https://set.example/store");
    EXPECT_EQ(kx_setting(kKXSettingPublishers), "");
}

TEST_F(SettingsTest, FileLinesCommentsAndMistakes) {
    writeFile(kKXSettingsFile,
              "# comment\n"
              "; another = comment\n"
              "\n"
              "   store_link   =   https://a.example/x = y   \r\n"
              "this line has a secret but no equals sign\n"
              "= value without key\n"
              "app_id = first\n"
              "app_id = second\n"
              "publishers =\n");
    // The line splits at its first equals sign, so the second one stays in the value; outer blanks
    // and the carriage return go.
    EXPECT_EQ(kx_setting(kKXSettingStoreLink), "https://a.example/x = y");
    EXPECT_EQ(kx_setting(kKXSettingAppId), "second");
    EXPECT_EQ(kx_setting(kKXSettingPublishers), "");
    // Comments and blank lines count towards the line number.
    EXPECT_TRUE(logged("line 5: not a \"key = value\" line"));
    EXPECT_TRUE(logged("line 6: not a \"key = value\" line"));
    // A rejected line may hold a credential, so the log gives its number and never its text.
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST_F(SettingsTest, NumbersOutOfRangeFallBackToTheDefault) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"", 10},
                 {"250", 250},
                 {"0", 10},
                 {"999999", 10},
                 {"12ms", 10},
                 {"-5", 10},
                 {"99999999999999999999", 10}};
    for (const Case& c : cases) {
        kx_setting_set(kKXSettingTimeoutMs, c.text);
        EXPECT_EQ(kx_setting_int(kKXSettingTimeoutMs, 10, 1, 600000), c.expected) << c.text;
    }
}

TEST_F(SettingsTest, ReloadReadsTheFileAgainAndForgetsSetValues) {
    writeFile(kKXSettingsFile, "app_id = before\n");
    kx_setting_set(kKXSettingStoreLink, "https://set.example");
    EXPECT_EQ(kx_setting(kKXSettingAppId), "before");
    writeFile(kKXSettingsFile, "app_id = after\n");
    // The first read loaded the file, so the rewritten one has no effect yet.
    EXPECT_EQ(kx_setting(kKXSettingAppId), "before");
    kx_settings_reload();
    EXPECT_EQ(kx_setting(kKXSettingAppId), "after");
    EXPECT_EQ(kx_setting(kKXSettingStoreLink), "");
}

}  // namespace
