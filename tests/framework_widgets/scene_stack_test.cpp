// The framework's scene stack on the real director: what the record and the director hold after
// launches, pushes, pops, replacements, slides and the back key, and what the refused changes
// say.
#include <string>
#include <vector>

#include "glint/label_ttf.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

// Drives the scene stack through its public calls and compares two views of the result: the
// record, read with kx_get_scene_stack and its name array, and the director, read through its
// scene count and running scene. A typical test launches a page, asks for a change, advances
// frames and then reads both, because a new running scene is checked after at least one frame.
// Refusals are read from boxes() and clean-ups from journal(), so tests that inspect the journal
// clear it after their set-up. Stack entries also carry the slide, duration and gap from which a
// later pop derives its reverse transition.
const std::string kHead =
    utf8("\xa1\xf1\xa1\xf1 \xcf\xd6\xd3\xd0\xb3\xa1\xbe\xb0\xd5\xbb\xa3\xba");  // ●● 现有场景栈：
const std::string kTail = utf8(" \xa1\xf1\xa1\xf1");

// Frames a slide of 0.3 s needs, with one to spare.
constexpr int kSlideFrames = 20;

using Names = std::vector<std::string>;

class SceneStackTest : public WidgetsTest {
  protected:
    // The stack string in UTF-8.
    static std::string stackString() { return utf8(kx_get_scene_stack_string()); }
    // Launches PageFirst and pushes the given pages one by one, each settled.
    void build(std::initializer_list<KXSceneCloneFunc> pages) {
        // PageFirst is the bottom entry, so passing n pages leaves n + 1 entries: build({Main,
        // Game}) gives PageFirst, PageMain, PageGame.
        launch(&pageScene<kFirst>);
        for (KXSceneCloneFunc page : pages) {
            // Page factories run inside the loop, so a scene is created just before its own push.
            // The frame that follows lets the change settle before the next push.
            kx_push_scene_from_normal(page());
            frames(1);
        }
    }
    bool journalHas(const std::string& line) const {
        // Matches a whole line and ignores its position and how often it occurs. A test that cares
        // about order has to look at journal() itself, as PopTest does with front().
        for (const std::string& l : journal())
            if (l == line) return true;
        return false;
    }
};

TEST_F(SceneStackTest, LaunchMakesTheOnlyEntryAndAPushAddsOne) {
    // Keeps the launched instance so that later checks can tell it from a copy with the same name.
    KXScene* first = launch(&pageScene<kFirst>);
    EXPECT_EQ(kx_get_scene_stack_name_array(), Names{"PageFirst"});
    EXPECT_EQ(runningKX(), first);

    KXScene* main = pageScene<kMain>();
    kx_push_scene_from_normal(main);
    frames(1);
    EXPECT_EQ(kx_get_scene_stack_name_array(), (Names{"PageFirst", "PageMain"}));
    EXPECT_EQ(stackString(), kHead + "PageFirst > PageMain" + kTail);
    EXPECT_EQ(runningKX(), main);
    EXPECT_EQ(director().sceneCount(), 2u);
    // The covered entry holds its instance, the top none.
    EXPECT_EQ(kx_get_scene_stack()[0].scene.get(), first);
    EXPECT_EQ(kx_get_scene_stack()[1].scene.get(), nullptr);
    // The newest scene is checked apart from the running one because it comes from its own getter.
    // In the settled states tested here the two have to agree.
    EXPECT_EQ(kx_getNewestSceneForMenu(), main);
    EXPECT_TRUE(boxes().empty());
}

// Back key, plain pop and pops that rebuild the scene below.
struct PopCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // letters, digits or underscores.
    const char* what;
    bool flagOnTarget;  // needReCreateWhenPop on the scene popped back to
    // Reaches the code only through __kx_pop_to. The back key takes no such argument, so cases
    // with byBackKey leave it false and ask for a copy through flagOnTarget.
    bool recreate;      // the pop asks for a fresh copy
    bool byBackKey;
};
KX_PRINT_CASE(PopCase)

class PopTest : public SceneStackTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(PopTest, ShowsTheSameInstanceUnlessAFreshCopyIsAsked) {
    const PopCase& c = GetParam();
    KXScene* first = launch(&pageScene<kFirst>);
    first->needReCreateWhenPop(c.flagOnTarget);
    kx_push_scene_from_normal(pageScene<kMain>());
    frames(1);
    // Drops what the launch and the push logged. Without this, front() below would be an event of
    // the set-up instead of the first event of the pop.
    journal().clear();

    if (c.byBackKey) {
        runner.pressBack();
    } else {
        // SLIDE_NORMAL with zero duration and gap pops without a transition, so a single frame is
        // enough before the running scene is checked.
        __kx_pop_to(__FILE__, __LINE__, "PageFirst", c.recreate, nullptr, SLIDE_NORMAL, 0.f, 0.f);
    }
    frames(1);

    EXPECT_EQ(kx_get_scene_stack_name_array(), Names{"PageFirst"});
    EXPECT_EQ(director().sceneCount(), 1u);
    ASSERT_NE(runningKX(), nullptr);
    EXPECT_STREQ(runningKX()->getSceneName(), "PageFirst");
    // Either request is enough by itself: recreateFlag gives true || false and recreateAsked false
    // || true, both fresh, while plain gives false || false and keeps the instance.
    const bool fresh = c.flagOnTarget || c.recreate;
    // Compares addresses and does not look inside first, because in the fresh cases that instance
    // has already been cleaned up.
    EXPECT_EQ(runningKX() == first, !fresh);
    EXPECT_EQ(kx_getNewestSceneForMenu(), runningKX());
    // While PageFirst was covered its entry held the instance. Back on top, the entry must have
    // given it up, as the top entry's scene is null.
    EXPECT_EQ(kx_get_scene_stack()[0].scene.get(), nullptr);
    // The old instance is cleaned up before its copy is built (the copy enters afterwards).
    if (fresh) {
        EXPECT_EQ(journal().front(), "PageFirst:cleanup");
    } else {
        EXPECT_FALSE(journalHas("PageFirst:cleanup"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PopTest,
                         ::testing::Values(PopCase{"backKey", false, false, true},
                                           PopCase{"plain", false, false, false},
                                           PopCase{"recreateAsked", false, true, false},
                                           PopCase{"recreateFlag", true, false, false},
                                           PopCase{"backKeyRecreateFlag", true, false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Entering by one side, going back by the opposite one with the same duration and gap.
struct SlideCase {
    // One row ties together the push call, the side the record must store and the test for the
    // transition that leads back. The last two name opposite sides: SLIDE_FROM_LEFT goes with
    // KXTransitionSlideInR.
    const char* what;
    void (*push)(KXScene*, float, float);
    SLIDE_ARRAY slide;
    bool (*isBackTransition)(glint::Scene*);
};
KX_PRINT_CASE(SlideCase)

template <class T>
bool is(glint::Scene* s) {
    // Accepts classes derived from T as well, and gives false for a null scene. Being a plain
    // function template, its instances fit the function pointer in SlideCase.
    return dynamic_cast<T*>(s) != nullptr;
}

class SlideTest : public SceneStackTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, PopPlaysTheReverseSlideOfThePush) {
    const SlideCase& c = GetParam();
    launch(&pageScene<kFirst>);
    KXScene* main = pageScene<kMain>();
    c.push(main, 0.3f, 8.f);
    // One frame puts the transition on the director but does not finish its 0.3 s, so the running
    // scene here is the transition and the page is reached through incomingScene().
    frames(1);
    auto* in = dynamic_cast<KXTransitionSlideIn*>(director().runningScene());
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->incomingScene(), main);
    frames(kSlideFrames);
    EXPECT_EQ(runningKX(), main);
    // The side is stored with the pushed entry, not with the page below it. The pop that follows
    // reads it from there.
    EXPECT_EQ(kx_get_scene_stack().back().slide, c.slide);
    EXPECT_EQ(director().sceneCount(), 2u);

    // The pop takes no arguments, so the side, the 0.3 s and the gap seen below can come only from
    // what the push left behind. A gap of 8 shows up as a half gap of 4.
    kx_pop_scene();
    frames(1);
    auto* back = dynamic_cast<KXTransitionSlideIn*>(director().runningScene());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(c.isBackTransition(back));
    EXPECT_FLOAT_EQ(back->duration(), 0.3f);
    EXPECT_FLOAT_EQ(back->halfGap(), 4.f);
    frames(kSlideFrames);
    ASSERT_NE(runningKX(), nullptr);
    EXPECT_STREQ(runningKX()->getSceneName(), "PageFirst");
    EXPECT_EQ(director().sceneCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sides, SlideTest,
                         ::testing::Values(SlideCase{"left", kx_push_scene_from_left,
                                                     SLIDE_FROM_LEFT, is<KXTransitionSlideInR>},
                                           SlideCase{"right", kx_push_scene_from_right,
                                                     SLIDE_FROM_RIGHT, is<KXTransitionSlideInL>},
                                           SlideCase{"top", kx_push_scene_from_top, SLIDE_FROM_TOP,
                                                     is<KXTransitionSlideInB>},
                                           SlideCase{"bottom", kx_push_scene_from_bottom,
                                                     SLIDE_FROM_BOTTOM, is<KXTransitionSlideInT>}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SceneStackTest, APlainReplacementKeepsTheSlideOfTheReplacedEntry) {
    launch(&pageScene<kFirst>);
    kx_push_scene_from_right(pageScene<kMain>(), 0.3f, 8.f);
    frames(kSlideFrames);
    // The replacement names no side itself. Its entry must still say SLIDE_FROM_RIGHT, taken over
    // from PageMain, or the later pop would have no slide to reverse.
    kx_replace_scene_from_normal(pageScene<kGame>());
    frames(1);
    EXPECT_EQ(kx_get_scene_stack_name_array(), (Names{"PageFirst", "PageGame"}));
    EXPECT_EQ(kx_get_scene_stack().back().slide, SLIDE_FROM_RIGHT);

    kx_pop_scene();
    // A single frame, so that the transition is still running when its class is checked. Waiting
    // kSlideFrames would leave PageFirst as the running scene.
    frames(1);
    EXPECT_TRUE(is<KXTransitionSlideInL>(director().runningScene()));
}

TEST_F(SceneStackTest, PopToRootAndReplaceLeavesOnlyTheReplacementSlidingInFromItsSide) {
    launch(&pageScene<kFirst>);
    // Four pushes on top of the launched page make the five entries asserted below, so the root is
    // well covered when it is replaced.
    for (KXSceneCloneFunc page :
         {&pageScene<kMain>, &pageScene<kGame>, &pageScene<kShop>, &pageScene<kLives>}) {
        kx_push_scene_from_normal(page());
        frames(1);
    }
    ASSERT_EQ(kx_get_scene_stack().size(), 5u);
    journal().clear();

    KXScene* help = pageScene<kHelp>();
    kx_pop_to_root_and_replace_from_left(help, 0.3f, 8.f);
    // The record is read before a frame has passed: it is already down to one entry when the call
    // returns, and the covered PageFirst has been cleaned up by then. The slide is looked for on
    // the director one frame later.
    ASSERT_EQ(kx_get_scene_stack().size(), 1u);
    const PUSH_INFO& only = kx_get_scene_stack()[0];
    EXPECT_EQ(only.name, "PageHelp");
    EXPECT_EQ(only.slide, SLIDE_FROM_LEFT);
    // The replacement's own side, duration and gap are recorded, unlike with a plain replacement,
    // which keeps those of the entry it replaces.
    EXPECT_FLOAT_EQ(only.duration, 0.3f);
    EXPECT_FLOAT_EQ(only.gap, 8.f);
    EXPECT_TRUE(journalHas("PageFirst:cleanup"));

    frames(1);
    auto* slide = dynamic_cast<KXTransitionSlideInL*>(director().runningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->incomingScene(), help);
    frames(kSlideFrames);
    EXPECT_EQ(runningKX(), help);
    // Checked after the slide, when the four other pages and the transition must all have left the
    // director.
    EXPECT_EQ(director().sceneCount(), 1u);
    EXPECT_EQ(kx_getNewestSceneForMenu(), help);
}

TEST_F(SceneStackTest, AThirteenthPushIsRefusedByTheRecordAndTheDirector) {
    launch(numberedFactory(0));
    // Scene 0 is launched and scenes 1 to 11 are pushed, which makes exactly twelve entries. The
    // scene numbered 12 is therefore the thirteenth.
    for (int i = 1; i < 12; ++i) {
        kx_push_scene_from_normal(numberedScene(i));
        frames(1);
    }
    ASSERT_EQ(kx_get_scene_stack().size(), 12u);
    // Shows that the twelfth entry was still accepted without a message, so the box found later
    // belongs to the thirteenth push.
    ASSERT_TRUE(boxes().empty());
    KXScene* top = runningKX();

    kx_push_scene_from_normal(numberedScene(12));
    frames(1);
    // The text is split before 12 because a \x escape takes in every hexadecimal digit after it:
    // joined up, \xef12 would be read as one escape that is too large for a char.
    EXPECT_EQ(boxes(),
              Names{untitled(
                  "\xb3\xa1\xbe\xb0\xd2\xd1\xb4\xef"
                  "12\xb8\xf6\xa3\xac\xb2\xbb\xc4\xdc\xd4\xd9\xd1\xb9\xc8\xeb\xc1\xcb\xa1\xa3")});
    EXPECT_EQ(kx_get_scene_stack().size(), 12u);
    EXPECT_EQ(director().sceneCount(), 12u);
    EXPECT_EQ(runningKX(), top);
    EXPECT_EQ(kx_getNewestSceneForMenu(), top);
    // Both stacks still agree: popping to the bottom shows the bottom.
    kx_pop_scene_to_root();
    frames(1);
    EXPECT_STREQ(runningKX()->getSceneName(), "P0");
    EXPECT_EQ(director().sceneCount(), 1u);
}

// Refused changes: the message, and nothing changed.
TEST_F(SceneStackTest, RefusedChangesSayWhyAndChangeNothing) {
    build({&pageScene<kMain>, &pageScene<kGame>});
    // Taken before the refused calls and expected at the end of both messages. The second message
    // can match only if the first refusal left the stack as it was.
    const std::string gbkStack = kx_get_scene_stack_string();

    // This is a new instance of PageFirst, so the push is refused for its name and not because the
    // same object is already in the stack.
    kx_push_scene_from_normal(pageScene<kFirst>());
    frames(1);
    __kx_pop_to(__FILE__, __LINE__, "PageNowhere", false, nullptr, SLIDE_NORMAL, 0.f, 0.f);
    frames(1);
    kx_pop_scene_to_root_and_recreate();  // allowed: two entries below
    frames(1);

    // Neighbouring literals are joined before + is applied, so gbkStack is appended to the
    // complete text. Both the wording and the order of the messages are pinned.
    const Names expected{
        untitled(
            "\xb2\xbb\xc4\xdc\xd1\xb9\xc8\xeb"
            "PageFirst"
            ", "
            "\xc7\xb0\xc3\xe6\xd5\xbb\xd6\xd0\xd2\xd1\xd3\xd0\xb4\xcb\xb3\xa1\xbe\xb0\xa1\xa3\r\n" +
            gbkStack),
        untitled("kx_pop_to()"
                 "\xca\xa7\xb0\xdc\xa3\xac\xb2\xbb\xb4\xe6\xd4\xda\xb9\xa9\xb5\xaf\xd6\xc1\xb5\xc4"
                 "\xb3\xa1\xbe\xb0"
                 "PageNowhere\r\n" +
                 gbkStack),
    };
    EXPECT_EQ(boxes(), expected);
    // The last call was a valid pop to a fresh root.
    EXPECT_EQ(kx_get_scene_stack_name_array(), Names{"PageFirst"});
    EXPECT_EQ(director().sceneCount(), 1u);
}

TEST_F(SceneStackTest, ARootWithASingleEntryCannotBeRecreatedByAPop) {
    launch(&pageScene<kFirst>);
    kx_pop_scene_to_root_and_recreate();
    ASSERT_EQ(boxes().size(), 1u);
    // Looks for the page's name only, so the rest of the message may change without breaking this
    // test.
    EXPECT_NE(boxes()[0].find("PageFirst"), std::string::npos);
    EXPECT_EQ(director().sceneCount(), 1u);
}

TEST_F(SceneStackTest, AReplacementWhoseNameIsStillBelowLeavesThePopsStandingAndTheTargetLive) {
    build({&pageScene<kMain>, &pageScene<kGame>, &pageScene<kShop>});
    // The call has two stages: PageShop is popped to reach PageGame, then PageGame would be
    // replaced. PageFirst is still the bottom entry, so the second stage is refused and four
    // entries become three.
    kx_pop_to_and_replace_from_normal("PageGame", pageScene<kFirst>());
    frames(1);
    ASSERT_EQ(boxes().size(), 1u);
    // A position of 0 makes this a prefix check. Whatever follows the line break in the message is
    // not pinned.
    EXPECT_EQ(boxes()[0].find(untitled(
                  "\xb2\xbb\xc4\xdcpop\xb5\xbd"
                  "PageGame"
                  "\xba\xf3\xd4\xd9\xcc\xe6\xbb\xbb\xb3\xc9\xc8\xab\xd0\xc2\xb3\xa1\xbe\xb0"
                  "PageFirst\r\n")),
              0u);
    EXPECT_EQ(kx_get_scene_stack_name_array(), (Names{"PageFirst", "PageMain", "PageGame"}));
    ASSERT_NE(runningKX(), nullptr);
    EXPECT_STREQ(runningKX()->getSceneName(), "PageGame");
    // PageGame held its instance in the record while PageShop covered it. Null here, with PageGame
    // running, shows that the refused replacement still left it as a proper top entry.
    EXPECT_EQ(kx_get_scene_stack().back().scene.get(), nullptr);
    EXPECT_EQ(kx_getNewestSceneForMenu(), runningKX());
}

TEST_F(SceneStackTest, APushDuringATransitionIsRefusedByBoth) {
    launch(&pageScene<kFirst>);
    kx_push_scene_from_right(pageScene<kMain>(), 0.3f, 8.f);
    // Two frames are far less than 0.3 s, so the slide is surely under way. The assertion after it
    // guards that assumption.
    frames(2);
    ASSERT_TRUE(director().runningScene()->isTransition());
    kx_push_scene_from_normal(pageScene<kGame>());
    // Lets the first slide run to its end, which shows that the refused push neither stopped it
    // nor took effect afterwards.
    frames(kSlideFrames);
    ASSERT_EQ(boxes().size(), 1u);
    // A recorded box is its title and its text joined by a bar.
    EXPECT_EQ(boxes()[0], utf8("\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3") + "|" +
                              utf8("\xb5\xb1\xc7\xb0\xb3\xa1\xbe\xb0\xb2\xbb\xca\xc7KXScene*"
                                   "\xc0\xe0\xd0\xcd\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9"
                                   "\xca\xc7\xb7\xf1\xca\xc7\xd4\xda\xbb\xbb\xc6\xc1\xb9\xfd\xb3"
                                   "\xcc\xd6\xd0\xd3\xc3\xb6\xa8\xca\xb1\xc6\xf7"
                                   "\xbb\xbb\xc6\xc1"));
    EXPECT_EQ(kx_get_scene_stack_name_array(), (Names{"PageFirst", "PageMain"}));
    EXPECT_EQ(director().sceneCount(), 2u);
    EXPECT_STREQ(runningKX()->getSceneName(), "PageMain");
}

// The running scene pushed again: the director holds it already, so the record refuses it as a
// scene present in the stack, whether it would come on at once or slide in (a slide into a
// scene the director holds would never finish).
TEST_F(SceneStackTest, TheRunningScenePushedAgainIsRefusedByBoth) {
    for (bool slide : {false, true}) {
        SCOPED_TRACE(slide ? "slide" : "plain");
        // Both passes compare the complete list of boxes, so the second relies on starting afresh
        // with the window and the launch.
        useWindow(kReference);
        launch(&pageScene<kFirst>);
        KXScene* main = pageScene<kMain>();
        kx_push_scene_from_normal(main);
        frames(1);
        const std::string gbkStack = kx_get_scene_stack_string();
        if (slide) {
            kx_push_scene_from_right(main, 0.3f, 8.f);
        } else {
            kx_push_scene_from_normal(main);
        }
        // Long enough for the sliding pass too: had the slide been accepted, the running scene
        // would be something other than main at some point within these frames or after them.
        frames(kSlideFrames);
        EXPECT_EQ(boxes(), Names{untitled("\xb2\xbb\xc4\xdc\xd1\xb9\xc8\xeb"
                                          "PageMain"
                                          ", "
                                          "\xc7\xb0\xc3\xe6\xd5\xbb\xd6\xd0\xd2\xd1\xd3\xd0\xb4\xcb"
                                          "\xb3\xa1\xbe\xb0\xa1\xa3\r\n" +
                                          gbkStack)});
        EXPECT_EQ(kx_get_scene_stack_name_array(), (Names{"PageFirst", "PageMain"}));
        EXPECT_EQ(director().sceneCount(), 2u);
        EXPECT_EQ(runningKX(), main);
        // Back goes to the first page and no further: the director does not end.
        kx_pop_scene();
        frames(1);
        ASSERT_NE(runningKX(), nullptr);
        EXPECT_STREQ(runningKX()->getSceneName(), "PageFirst");
        EXPECT_FALSE(director().hasEnded());
    }
}

TEST_F(SceneStackTest, BackKeyAtTheRootUsesTheBackToSceneOrDoesNothing) {
    KXScene* first = launch(&pageScene<kFirst>);
    // With a single entry and nothing registered, the key has nowhere to go and PageFirst stays.
    runner.pressBack();
    frames(1);
    EXPECT_EQ(runningKX(), first);

    // A null name makes this a global registration. No duration or gap is given, so the 0.5 s and
    // the half gap of 4 seen below are the defaults of this path.
    kx_reg_back_to_scene(first->getSceneLayer(), &pageScene<kMain>, SLIDE_FROM_BOTTOM, nullptr);
    runner.pressBack();
    frames(1);
    auto* slide = dynamic_cast<KXTransitionSlideInB*>(director().runningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->duration(), 0.5f);
    EXPECT_FLOAT_EQ(slide->halfGap(), 4.f);
    // The back key of the outgoing page is ignored while the slide runs.
    runner.pressBack();
    // This slide lasts 0.5 s, longer than the 0.3 s kSlideFrames is meant for, hence the larger
    // count.
    frames(40);
    ASSERT_NE(runningKX(), nullptr);
    EXPECT_STREQ(runningKX()->getSceneName(), "PageMain");
    // The registered page takes the root's place instead of going on top of it, so the stack keeps
    // one entry and a further pop cannot lead back to PageFirst.
    EXPECT_EQ(kx_get_scene_stack_name_array(), Names{"PageMain"});
    EXPECT_EQ(kx_get_scene_stack()[0].slide, SLIDE_FROM_BOTTOM);
    EXPECT_EQ(director().sceneCount(), 1u);
}

// Which registration wins on a scene: named ones replace global ones, never the reverse.
struct BackToCase {
    const char* what;
    const char* firstName;   // null: global
    const char* secondName;  // null: global
    bool secondWins;
};
KX_PRINT_CASE(BackToCase)

class BackToTest : public SceneStackTest, public ::testing::WithParamInterface<BackToCase> {};

TEST_P(BackToTest, NamedRegistrationsOutrankGlobalOnes) {
    const BackToCase& c = GetParam();
    KXScene* first = launch(&pageScene<kFirst>);
    // The two registrations use different pages, so the selector alone tells which one won. The
    // scene is PageFirst, so a registration naming PageMain is not meant for it and leaves the
    // first one standing.
    kx_reg_back_to_scene(first->getSceneLayer(), &pageScene<kMain>, SLIDE_NORMAL, c.firstName);
    kx_reg_back_to_scene(first->getSceneLayer(), &pageScene<kGame>, SLIDE_FROM_LEFT, c.secondName);
    EXPECT_EQ(first->getBackSceneCloneSelector(),
              c.secondWins ? &pageScene<kGame> : &pageScene<kMain>);
}

// Between equals the order matters in opposite ways: of two global registrations the later one
// wins, of two matching named ones the earlier one stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackToTest,
    ::testing::Values(BackToCase{"globalThenGlobal", nullptr, nullptr, true},
                      BackToCase{"globalThenNamed", nullptr, "PageFirst", true},
                      BackToCase{"namedThenGlobal", "PageFirst", nullptr, false},
                      BackToCase{"namedThenNamed", "PageFirst", "PageFirst", false},
                      BackToCase{"emptyCountsAsGlobal", "", "PageFirst", true},
                      BackToCase{"otherNameIgnored", nullptr, "PageMain", false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SceneStackTest, FindSceneLooksAtTheRunningSceneForTheTopAndTheRecordBelow) {
    KXScene* first = launch(&pageScene<kFirst>);
    KXScene* main = pageScene<kMain>();
    kx_push_scene_from_normal(main);
    frames(1);
    // The lookup gives the scene's layer, not the scene. PageFirst is covered and found through
    // its entry, while PageMain is on top, where the entry holds no instance, and is found through
    // the running scene.
    EXPECT_EQ(__kx_find_scene_in_statck("PageFirst"), first->getSceneLayer());
    EXPECT_EQ(__kx_find_scene_in_statck("PageMain"), main->getSceneLayer());
    EXPECT_EQ(__kx_find_scene_in_statck("PageGame"), nullptr);
    EXPECT_TRUE(__kx_can_pop_to("PageFirst"));
    // The top page can be found but is no target for a pop, which needs an entry below the top.
    EXPECT_FALSE(__kx_can_pop_to("PageMain"));
}

TEST_F(SceneStackTest, TheExitHookCleansUpCoveredScenesAndEmptiesTheRecord) {
    build({&pageScene<kMain>, &pageScene<kGame>});
    journal().clear();
    // Resetting the director is what sets off the hook. PageFirst and PageMain are covered, so the
    // record holds their instances and their clean-up is looked for.
    director().reset();
    EXPECT_TRUE(kx_get_scene_stack().empty());
    EXPECT_TRUE(journalHas("PageFirst:cleanup"));
    EXPECT_TRUE(journalHas("PageMain:cleanup"));
    EXPECT_EQ(kx_getNewestSceneForMenu(), nullptr);
    // A new session starts a new record.
    launch(&pageScene<kShop>);
    EXPECT_EQ(kx_get_scene_stack_name_array(), Names{"PageShop"});
}

TEST_F(SceneStackTest, ASlideRemovesTheTaggedNodeOfTheOutgoingScene) {
    KXScene* first = launch(&pageScene<kFirst>);
    first->addChild(glint::Node::create(), 0, kKXSlideRemovesTag);
    kx_push_scene_from_top(pageScene<kMain>(), 0.3f, 8.f);
    // No frame is advanced before this check, so the tagged node must be gone by the time the push
    // returns.
    EXPECT_EQ(first->childByTag(kKXSlideRemovesTag), nullptr);
}

TEST_F(SceneStackTest, TheLoadingSceneHandsOverToTheFirstPageOnTheNextFrame) {
    director().runWithScene(KX_LaunchScene::scene(&pageScene<kFirst>));
    frames(1);
    // The loading scene is on the director but does not count as a KXScene, so there is no running
    // page yet.
    ASSERT_EQ(runningKX(), nullptr);
    auto* loading = dynamic_cast<KX_LaunchScene*>(director().runningScene()->children().front());
    ASSERT_NE(loading, nullptr);
    auto* label = dynamic_cast<glint::LabelTTF*>(loading->children().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Loading...");
    EXPECT_EQ(label->fontName(), "Arial");
    EXPECT_EQ(label->fontSize(), 60.f);
    EXPECT_EQ(label->position(), kx_pos_at(0.5, 0.3));
    frames(2);
    ASSERT_NE(runningKX(), nullptr);
    EXPECT_STREQ(runningKX()->getSceneName(), "PageFirst");
    // The loading scene leaves no entry behind: the first page becomes the root, as if it had been
    // launched directly.
    EXPECT_EQ(kx_get_scene_stack_name_array(), Names{"PageFirst"});
    EXPECT_EQ(kx_getNewestSceneForMenu(), runningKX());
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace widgets_test
