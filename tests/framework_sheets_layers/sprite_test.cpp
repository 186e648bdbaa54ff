// The state sprite: stepping, loops and callbacks, the configuration errors, placement, clones.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KXPositionsOfPlist.h"
#include "KXSprite.h"
#include "glint/director.h"
#include "glint/scene.h"
#include "kx_geometry.h"
#include "sheets_fixture.h"

namespace {

using glint::Point;
using glint::RefPtr;
using glint::SpriteFrame;

// Receives callbacks as "<tag>:<frame index of the sprite>".
class Listener : public glint::Ref {
  public:
    // The log is borrowed, not owned, so it must outlive the listener. The tests pass the
    // fixture's own vector, and the tag keeps two listeners writing to the same log apart.
    explicit Listener(std::vector<std::string>* log, std::string tag = "f")
        : log_(log), tag_(std::move(tag)) {}
    // The index is read while the callback runs, so the entry shows whether the sprite had already
    // moved to the new frame when it called. The cast is unchecked: only a KXSprite may be the
    // sender.
    void onFrame(glint::Ref* sender) {
        log_->push_back(tag_ + ":" +
                        std::to_string(static_cast<KXSprite*>(sender)->getFrameIndex()));
    }
    // The entry is written before the removal, because removing the sprite can destroy it and
    // makes it drop its reference to this listener in the middle of the call.
    void removeSender(glint::Ref* sender) {
        log_->push_back("remove");
        static_cast<KXSprite*>(sender)->removeFromParent();
    }

  private:
    std::vector<std::string>* log_;
    std::string tag_;
};

class SpriteTest : public SheetsTest {
  protected:
    // The base set-up has to run first, since it provides the fresh director and the empty
    // registries. The six 40 x 40 frames lie side by side from x = 0 to 240 on the 256 wide
    // texture, so each has a rect of its own and shown() can tell them apart.
    void SetUp() override {
        SheetsTest::SetUp();
        texture = glint::Texture::create(256, 256, "frames");
        for (int i = 0; i < 6; ++i)
            frames.push_back(SpriteFrame::create(texture, glint::Rect(i * 40.f, 0, 40, 40)));
    }
    // A sprite away from (0, 0), so it is not placed automatically.
    KXSprite* spriteAt(Point p = {1, 1}) {
        KXSprite* s = KXSprite::kxcreate(__FILE__, __LINE__);
        s->setPosition(p);
        return s;
    }
    // Which of `frames` the sprite shows (-1: another one).
    int shown(const KXSprite* s) const {
        // Asks the sprite what it really displays instead of trusting getFrameIndex(), so a test
        // can catch an index that moved on without its picture.
        for (size_t i = 0; i < frames.size(); ++i)
            if (s->isFrameDisplayed(frames[i])) return int(i);
        return -1;
    }
    // Runs one frame, so the scene is already live when a test goes on. Passing null gives an
    // empty scene. A failed ASSERT leaves only this helper, not the test that called it.
    void startScene(glint::Node* child) {
        scene = glint::Scene::create();
        if (child) scene->addChild(child);
        glint::Director::instance().runWithScene(scene);
        ASSERT_TRUE(runner.runFrame());
    }

    RefPtr<glint::Texture> texture;
    std::vector<RefPtr<SpriteFrame>> frames;
    // A plain pointer that stays null until startScene() has run; the director is what keeps the
    // scene.
    glint::Scene* scene = nullptr;
    std::vector<std::string> log;
};

// The frames are handed over directly, so "x.png" is just a name here and no sheet has to be
// registered. The three end times are 0.1, 0.2 and 0.3, and a frame gives way once the elapsed
// time has passed its end: 0.09 + 0.02 = 0.11 brings up frame 1.
TEST_F(SpriteTest, StepsOneFrameAtATimeAndLoopsWithTheRemainder) {
    RefPtr<KXSprite> s = spriteAt();
    for (int i = 0; i < 3; ++i)
        s->__addState2(nullptr, 0, "x.png", "run", frames[i], 0.1f, nullptr, nullptr);
    struct Step {
        float dt;
        int index;
        float elapsed;
    };
    // After the long frame of 1.00 the elapsed time is 1.02, far past the end, yet only frame 1
    // comes up. The two updates of 0 then work off the backlog: one shows frame 2, the next loops
    // and takes off a single length, 1.02 - 0.3 = 0.72.
    const Step steps[] = {
        {0.05f, 0, 0.05f}, {0.04f, 0, 0.09f}, {0.02f, 1, 0.11f}, {0.10f, 2, 0.21f},
        {0.00f, 2, 0.21f}, {0.05f, 2, 0.26f}, {0.06f, 0, 0.02f},  // looped: 0.32 - 0.3
        {1.00f, 1, 1.02f}, {0.00f, 2, 1.02f}, {0.00f, 0, 0.72f},  // a long frame still advances one
                                                                  // at a time
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        s->update(steps[i].dt);
        EXPECT_EQ(s->getFrameIndex(), steps[i].index) << "step " << i;
        EXPECT_EQ(shown(s), steps[i].index) << "step " << i;
        EXPECT_NEAR(s->getElapsed(), steps[i].elapsed, 1e-5) << "step " << i;
    }
}

// Zero and negative durations both count as 0.25, so the ends add up as 0.1, 0.1 + 0.25 = 0.35,
// 0.35 + 0.25 = 0.6 and 0.6 + 0.3 = 0.9.
TEST_F(SpriteTest, RecordsHoldRunningEndTimesAndShortDurationsBecomeAQuarterSecond) {
    RefPtr<KXSprite> s = spriteAt();
    const float durations[] = {0.1f, 0.f, -2.f, 0.3f};
    for (int i = 0; i < 4; ++i)
        s->__addState2(nullptr, 0, "x.png", "a", frames[i], durations[i], nullptr, nullptr);
    // A second state shows that counts and end times are kept per state: "a" still has four frames
    // ending at 0.9 after "b" is added.
    s->__addState2(nullptr, 0, "x.png", "b", frames[4], 1.f, nullptr, nullptr);
    ASSERT_EQ(s->getStateFrameCount(), 4);
    const float ends[] = {0.1f, 0.35f, 0.6f, 0.9f};
    for (int i = 0; i < 4; ++i) {
        const KXSpriteState* r = s->getStateFrame(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->index, i);
        EXPECT_EQ(r->count, 4) << "every frame knows the state's length";
        EXPECT_NEAR(r->time, ends[i], 1e-6);
        EXPECT_STREQ(r->name, "a");
        EXPECT_EQ(r->frame.get(), frames[i].get());
    }
    // The state's own record holds the length of the whole loop as its time, and -1 as its index
    // to set it apart from the frame records.
    EXPECT_NEAR(s->getStateInfo()->time, 0.9f, 1e-6);
    EXPECT_EQ(s->getStateInfo()->index, -1);
    EXPECT_EQ(s->getStateFrame(4), nullptr);
    EXPECT_EQ(s->getFrameCount("b"), 1);
    // Null asks for the current state, while an unknown name counts as zero frames.
    EXPECT_EQ(s->getFrameCount(nullptr), 4);
    EXPECT_EQ(s->getFrameCount("c"), 0);
    EXPECT_EQ(s->getStateName(), "a") << "the first state added is current";
}

TEST_F(SpriteTest, OnlySpritesWithASecondFrameRecordAnimate) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> frames;  // state, frame
        bool animates;
    };
    const Case cases[] = {
        {"one frame", {{"a", 0}}, false},
        {"two frames of one state", {{"a", 0}, {"a", 1}}, true},
        {"two states of one frame", {{"a", 0}, {"b", 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new director, otherwise the scene of the case before would still be
        // running.
        glint::Director::instance().reset();
        KXSprite* s = spriteAt();
        for (auto [state, frame] : c.frames)
            s->__addState2(nullptr, 0, "x.png", state, frames[frame], 0.1f, nullptr, nullptr);
        startScene(s);
        runner.runFrames(30);
        // Only a scheduled update moves the clock of the state.
        EXPECT_EQ(s->getElapsed() > 0.f, c.animates);
    }
}

// Coming back to a state after another one was begun is refused, even when it held several frames
// before. The name limit is inclusive: 31 characters pass and 32 do not.
TEST_F(SpriteTest, ConfigurationErrorsShowTheirMessageAndEndTheDirector) {
    struct Case {
        const char* what;
        std::vector<std::string> states;
        std::string box;
        // The loop over this map names its count "frames", which hides the fixture's vector inside
        // that loop.
        std::map<std::string, int> recorded;  // frames each state holds afterwards
    };
    const std::string interleaved =
        "Orvanta Burst must close|不能交错状态增加帧，如先加a状态，后加b状态，接着又加a状态。\nA "
        "sprite's states were built interleaved: add all frames of one state before the next.";
    const Case cases[] = {
        {"a, b, then a again", {"a", "b", "a"}, interleaved, {{"a", 1}, {"b", 1}}},
        {"a, a, b, b, a", {"a", "a", "b", "b", "a"}, interleaved, {{"a", 2}, {"b", 2}}},
        {"a name of 32 characters",
         {std::string(32, 'n')},
         "Orvanta Burst must close|状态名称长度不动超过31。\n\nA sprite state name is longer than "
         "31 characters.",
         {{std::string(32, 'n'), 0}}},
        {"31 characters are fine",
         {std::string(31, 'n'), "b"},
         "",
         {{std::string(31, 'n'), 1}, {"b", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glint::Director::instance().reset();
        glint::clearRecordedMessageBoxes();
        // The scene has run a frame before the error happens, so a runFrame() that returns false
        // later is due to the error and not to a director that never started.
        startScene(nullptr);
        RefPtr<KXSprite> s = spriteAt();
        for (const std::string& state : c.states)
            s->__addState2(nullptr, 0, "x.png", state.c_str(), frames[0], 0.1f, nullptr, nullptr);
        // The refused frame is not recorded.
        for (const auto& [state, frames] : c.recorded)
            EXPECT_EQ(s->getFrameCount(state.c_str()), frames) << state;
        if (c.box.empty()) {
            EXPECT_TRUE(boxes().empty());
            EXPECT_TRUE(runner.runFrame());
            continue;
        }
        // Comparing the whole list also proves that the error is reported once.
        EXPECT_EQ(boxes(), (std::vector<std::string>{c.box}));
        // The program winds down instead of crashing.
        EXPECT_FALSE(runner.runFrame());
        EXPECT_TRUE(glint::Director::instance().hasEnded());
    }
}

TEST_F(SpriteTest, FrameCallbacksFireAsTheirFrameComesUpAndLoopsPreferTheStateCallback) {
    RefPtr<Listener> frameListener = new Listener(&log, "frame");
    // RefPtr takes a reference of its own, so the one that came with new is given back here.
    // Without this the listener would never be freed, and the reference counts below would include
    // one more.
    frameListener->release();
    RefPtr<Listener> loopListener = new Listener(&log, "loop");
    loopListener->release();
    RefPtr<KXSprite> s = spriteAt();
    s->__addState2(nullptr, 0, "x.png", "a", frames[0], 0.1f, frameListener,
                   kx_callfuncO_selector(Listener::onFrame));
    s->__addState2(nullptr, 0, "x.png", "a", frames[1], 0.1f, nullptr, nullptr);
    s->__addState2(nullptr, 0, "x.png", "a", frames[2], 0.1f, frameListener,
                   kx_callfuncO_selector(Listener::onFrame));
    // The elapsed time goes 0.11, 0.22, 0.33 - 0.3 = 0.03, 0.14, which brings up frames 1, 2, 0
    // and 1. Frame 1 has no callback, hence two entries. Frame 0 was already showing when it was
    // added, and that did not count as coming up.
    for (int i = 0; i < 4; ++i) s->update(0.11f);
    EXPECT_EQ(log, (std::vector<std::string>{"frame:2", "frame:0"}))
        << "frame 0's callback marks the loop";

    log.clear();
    const uint32_t before = loopListener->referenceCount();
    s->setStateCallBack("a", loopListener, kx_callfuncO_selector(Listener::onFrame));
    EXPECT_EQ(loopListener->referenceCount(), before + 1);
    // An unknown state name is ignored: frameListener gets no loop entry in the log below.
    s->setStateCallBack("nope", frameListener, kx_callfuncO_selector(Listener::onFrame));
    // Going on from 0.14 the sprite reaches frames 2, 0 and 1 again. On the loop the state's
    // callback runs in place of frame 0's, not in addition to it.
    for (int i = 0; i < 3; ++i) s->update(0.11f);
    EXPECT_EQ(log, (std::vector<std::string>{"frame:2", "loop:0"}));
    s->setStateCallBack("a", nullptr, nullptr);
    EXPECT_EQ(loopListener->referenceCount(), before) << "the old target is let go";
}

// The removal happens inside the sprite's own update, so that update must cope with losing its
// parent and its callback target before the call returns.
TEST_F(SpriteTest, CallbackMayRemoveTheSpriteAndTargetsAreLetGoAtCleanup) {
    RefPtr<Listener> listener = new Listener(&log);
    listener->release();
    const uint32_t free = listener->referenceCount();
    // A plain pointer, with the scene as the sprite's keeper. Once the callback has removed it,
    // the sprite may be gone, so nothing after runFrames() uses it.
    KXSprite* s = spriteAt();
    s->__addState2(nullptr, 0, "x.png", "a", frames[0], 0.1f, nullptr, nullptr);
    s->__addState2(nullptr, 0, "x.png", "a", frames[1], 0.1f, listener,
                   kx_callfuncO_selector(Listener::removeSender));
    startScene(s);
    // The sprite holds one reference to its target for as long as the frame is recorded.
    EXPECT_EQ(listener->referenceCount(), free + 1);
    runner.runFrames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"remove"}));
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(listener->referenceCount(), free) << "removed with clean-up: no target kept";
}

// "walk" is added before "idle" on the original, so a clone that kept the order of adding would
// start in "walk".
TEST_F(SpriteTest, CloneCopiesStatesInNameOrderWithDurationsAndFrameCallbacks) {
    RefPtr<Listener> listener = new Listener(&log);
    listener->release();
    RefPtr<KXSprite> s = spriteAt({30, 40});
    s->__addState2(nullptr, 0, "x.png", "walk", frames[0], 0.2f, nullptr, nullptr);
    s->__addState2(nullptr, 0, "x.png", "walk", frames[1], 0.3f, listener,
                   kx_callfuncO_selector(Listener::onFrame));
    s->__addState2(nullptr, 0, "x.png", "idle", frames[2], 0.5f, nullptr, nullptr);
    s->setStateCallBack("walk", listener, kx_callfuncO_selector(Listener::onFrame));
    s->setStateName("walk");
    // 0.25 is past the first end of 0.2, so the original stands on frame 1 when it is copied. The
    // state clone starts over at index 0 all the same, while the plain clone below takes the
    // picture showing now.
    s->update(0.25f);

    RefPtr<KXSprite> c = kx_clonse_kxsprite(s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->position(), Point(30, 40));
    EXPECT_EQ(c->getStateName(), "idle") << "the first state in name order";
    EXPECT_EQ(c->getFrameIndex(), 0);
    EXPECT_EQ(shown(c), 2);
    c->setStateName("walk");
    ASSERT_EQ(c->getStateFrameCount(), 2);
    EXPECT_NEAR(c->getStateFrame(0)->time, 0.2f, 1e-6);
    // Records store end times, so the clone has to turn them back into durations: 0.5 - 0.2 = 0.3.
    // Adding the stored 0.5 as a duration would end this frame at 0.7.
    EXPECT_NEAR(c->getStateFrame(1)->time, 0.5f, 1e-6);
    EXPECT_EQ(c->getStateFrame(1)->target.get(), listener.get());
    EXPECT_EQ(c->getStateInfo()->target, nullptr) << "loop callbacks stay with the original";
    EXPECT_EQ(kx_clonse_kxsprite(nullptr), nullptr);

    glint::Sprite* plain = kx_clone_plain_sprite(s);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->texture(), texture.get());
    EXPECT_EQ(plain->textureRect(), frames[1]->rect());
    EXPECT_EQ(plain->position(), Point(30, 40));
}

TEST_F(SpriteTest, UnknownNamesChangeNothing) {
    RefPtr<KXSprite> s = spriteAt();
    s->__addState2(nullptr, 0, "x.png", "a", frames[0], 0.1f, nullptr, nullptr);
    s->__addState2(nullptr, 0, "x.png", "a", frames[1], 0.1f, nullptr, nullptr);
    // Moves to frame 1 first, so that a state change wrongly accepted would show up as a restart
    // at index 0.
    s->update(0.15f);
    s->setStateName("b");
    s->setStateName(nullptr);
    EXPECT_EQ(s->getStateName(), "a");
    EXPECT_EQ(s->getFrameIndex(), 1);
    // A frame name no sheet delivers is reported and adds nothing.
    s->__addState(__FILE__, __LINE__, nullptr, "a", "missing.png", 0.1f, nullptr, nullptr);
    EXPECT_EQ(s->getFrameCount("a"), 2);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("missing.png"), std::string::npos);
}

TEST_F(SpriteTest, FirstFramePlacesASpriteAtTheOriginByItsName) {
    // The window comes first because kx_pos() and kx_design_mm() work from the screen geometry
    // computed for it.
    useWindow({768, 1280});
    SheetSpec sheet;
    sheet.frames = {canvasFrame("p14-05.png", {0, 0, 200, 100}, {100, 200}),
                    {"p34-01.png", {0, 100, 60, 60}, {}, {60, 60}}};
    writeSheetWithTexture("7.plist", sheet);
    kx_reg_plist("7.plist", -1, -1);

    RefPtr<KXSprite> plain = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p34-01.png");
    EXPECT_EQ(plain->position(), kx_design_mm());
    EXPECT_EQ(plain->position(), Point(384, 640));
    // The sheet has no frame of this exact name. The 1 at the end asks for the layout place and is
    // not part of the frame's name: the canvas centre (384, 640) plus the offset (100, 200) gives
    // (484, 840), which kx_pos() then turns into about (490.67, 1050).
    RefPtr<KXSprite> layout = KXSprite::kxcreate(__FILE__, __LINE__, "", "p14-05.png1");
    EXPECT_EQ(layout->position(), kx_pos(Point(484, 840)));
    EXPECT_NEAR(layout->position().x, (484 - 24) * 768 / 720.f, 1e-3);
    EXPECT_NEAR(layout->position().y, 840 * 1.25f, 1e-3);
    // The size is that of the trimmed picture, not of the canvas it was cut from.
    EXPECT_EQ(layout->contentSize(), glint::Size(200, 100));
    // A sprite created straight from a frame name gets a state "a" with one frame of half a
    // second.
    EXPECT_EQ(layout->getStateName(), "a");
    EXPECT_NEAR(layout->getStateFrame(0)->time, 0.5f, 1e-6);

    // A sprite its creator has placed keeps its place.
    RefPtr<KXSprite> placed = spriteAt({5, 6});
    placed->__addState(__FILE__, __LINE__, nullptr, "a", "p14-05.png1", 0.1f, nullptr, nullptr);
    EXPECT_EQ(placed->position(), Point(5, 6));
    EXPECT_TRUE(boxes().empty());
}

}  // namespace

namespace {

TEST_F(SpriteTest, TextSpriteShowsItsLabelAndClonesAsText) {
    RefPtr<KXSprite> s = KXSprite::kxcreate(__FILE__, __LINE__, "Loading...", "Arial", 60,
                                            glint::Color3B{255, 0, 0});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->texture(), nullptr);
    const glint::Size shortText = s->contentSize();
    EXPECT_GT(shortText.width, shortText.height);
    EXPECT_GT(shortText.height, 30);
    EXPECT_EQ(s->color(), (glint::Color3B{255, 0, 0}));
    EXPECT_EQ(s->getFrameCount(nullptr), 0) << "a text sprite has no states";

    const glint::Texture* before = s->texture();
    s->setString("Loading... 100%");
    // New text means a new texture, so a texture pointer taken from a text sprite must not be kept
    // across setString().
    EXPECT_NE(s->texture(), before);
    EXPECT_GT(s->contentSize().width, shortText.width);

    // The colour is changed after creation, so the clone has to copy the current colour and not
    // the red the sprite was made with.
    s->setColor({0, 255, 0});
    RefPtr<KXSprite> c = s->clone();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c.get(), s.get());
    EXPECT_EQ(c->contentSize(), s->contentSize());
    EXPECT_EQ(c->color(), (glint::Color3B{0, 255, 0}));
    // Only the copy's text gets shorter. Were the label shared, both widths would shrink together
    // and the comparison would fail.
    c->setString("x");
    EXPECT_LT(c->contentSize().width, s->contentSize().width) << "the copy has a label of its own";
}

}  // namespace
