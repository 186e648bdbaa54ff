// A level played headlessly (the tools, the bot's sessions) decodes none of its pictures: every
// texture made from a file is there with its size alone until something draws it.
#include "screen_fixture.h"

#include "glint/file_utils.h"
#include "glint/texture_cache.h"

namespace {

class HeadlessPictures : public ScreenTest {};

TEST_F(HeadlessPictures, APlayedLevelLeavesEveryPictureFileUndecoded) {
    start({50, 0, 0, 7});
    AttemptDef attempt;
    attempt.maxFrames = 1200;  // twenty seconds of play: bursts, sparkles, the HUD's counters
    playAttempt(session, attempt);
    tap(hudButton(PageGame::kPauseTag));
    frames(30);
    ASSERT_TRUE(page().panel());

    int files = 0;
    glint::TextureCache::shared().forEach([&](const std::string& key, const glint::Texture& t) {
        if (!glint::FileUtils::shared().fileExists(key)) return;  // made in memory
        ++files;
        EXPECT_TRUE(t.pixelsReleased()) << key << " was decoded";
        EXPECT_GT(t.pixelsWide(), 0) << key;
    });
    EXPECT_GE(files, 4) << "the sheets of the level, its fonts and particles";
}

}  // namespace
