// Fatal configuration errors end the program the way a host ends it: the message, the director's
// end, the loop stopping, exit hooks and static clean-up, and a normal exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "KXPositionsOfPlist.h"
#include "KXSprite.h"
#include "glint/director.h"
#include "glint/message_box.h"
#include "glint/scene.h"
#include "glint/texture.h"
#include "kx_particle_cache.h"
#include "kx_resource_cache.h"
#include "sheets_fixture.h"

namespace {

class FatalExitTest : public SheetsTest {
  protected:
    // In a child process: runs a scene, fills the caches, triggers the fault, then runs the loop
    // as a host does until the director ends; exits 0 only if it ended after exactly one box.
    void expectCleanExit(const std::function<void()>& fault) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                glint::Director::instance().runWithScene(glint::Scene::create());
                runner.runFrame();
                writeFile("data.bin", "bytes");
                kx_get_resource_file_cache("data.bin");
                kx_particle_clone("none.plist");
                fault();
                uint64_t frames = runner.runFrames(100);
                bool ended = glint::Director::instance().hasEnded() && frames < 2;
                std::exit(ended && glint::recordedMessageBoxes().size() == 1 ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
    }
    static SheetSpec sheetOf(std::initializer_list<const char*> names, int format = 2) {
        SheetSpec s;
        s.format = format;
        for (const char* n : names) s.frames.push_back({n, {0, 0, 10, 10}, {}, {10, 10}});
        return s;
    }
};

TEST_F(FatalExitTest, InterleavedStateEndsTheProgramCleanly) {
    expectCleanExit([] {
        glint::RefPtr<glint::Texture> texture = glint::Texture::create(16, 16);
        glint::RefPtr<glint::SpriteFrame> frame = glint::SpriteFrame::create(texture, {0, 0, 8, 8});
        KXSprite* s = KXSprite::kxcreate(__FILE__, __LINE__);
        glint::Director::instance().runningScene()->addChild(s);
        for (const char* state : {"a", "b", "a"})
            s->__addState2(nullptr, 0, "x.png", state, frame, 0.1f, nullptr, nullptr);
    });
}

TEST_F(FatalExitTest, FormatThreeSheetEndsTheProgramCleanly) {
    writeSheetWithTexture("3.plist", sheetOf({"a.png"}, 3));
    expectCleanExit([] { kx_add_plist("3.plist", -1, -1); });
}

TEST_F(FatalExitTest, FrameNameFromTwoSheetsEndsTheProgramCleanly) {
    writeSheetWithTexture("1.plist", sheetOf({"a.png"}));
    writeSheetWithTexture("2.plist", sheetOf({"a.png"}));
    expectCleanExit([] { kx_add_plist("%d.plist", 1, 2); });
}

}  // namespace
