// The SDL window backend driven by synthetic SDL events: touches at design coordinates, the
// back key, focus as background/foreground, real pixels from the window's context, and a
// clean close. Runs on the X display when there is one, else on SDL's offscreen driver.
#include "render_fixture.h"

#include "glint/backends/message_box_process.h"
#include "glint/backends/sdl_window.h"
#include "glint/color_layer.h"

#include <SDL.h>
#include <cmath>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace glint::test {
namespace {

class InputLayer : public Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool touchBegan(Touch* t, Event*) override {
        log.push_back("began " + where(t));
        return true;
    }
    void touchMoved(Touch* t, Event*) override { log.push_back("moved " + where(t)); }
    void touchEnded(Touch* t, Event*) override { log.push_back("ended " + where(t)); }
    void touchCancelled(Touch*, Event*) override { log.push_back("cancelled"); }
    void keyBackClicked() override { log.push_back("back"); }

    std::vector<std::string> log;

  private:
    static std::string where(Touch* t) {
        return std::to_string(std::lround(t->location().x)) + "," +
               std::to_string(std::lround(t->location().y));
    }
};

class WindowApp : public Application {
  public:
    bool didFinishLaunching() override {
        Director& d = Director::instance();
        d.view().setDesignResolution(Size(768, 1280), ResolutionPolicy::NoBorder);
        scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4B{0, 0, 255, 255}), -1);
        ColorLayer* corner = ColorLayer::create(Color4B{255, 0, 0, 255}, 100, 100);
        scene->addChild(corner);
        input = createNode<InputLayer>();
        scene->addChild(input);
        d.runWithScene(scene);
        return true;
    }
    void didEnterBackground() override {
        log.push_back("background");
        Director::instance().stopAnimation();
    }
    void willEnterForeground() override {
        log.push_back("foreground");
        Director::instance().startAnimation();
    }

    Scene* scene = nullptr;
    InputLayer* input = nullptr;
    std::vector<std::string> log;
};

void push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::instance().reset();
        WindowDef def;
        def.width = 384;  // half the canvas: one pixel is two points
        def.height = 640;
        def.hidden = true;
        def.allowOffscreen = true;
        def.messageBoxes = false;
        def.audio = false;
        adjust(def);
        std::string error;
        window = SdlWindow::open(def, &error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->launch(app));
        ASSERT_TRUE(window->runFrame());  // the scene starts running
    }
    void TearDown() override {
        window.reset();
        Director::instance().reset();
    }
    virtual void adjust(WindowDef&) {}

    WindowApp app;
    std::unique_ptr<SdlWindow> window;
};

TEST_F(WindowTest, MouseIsATouchAtDesignPointsAndKeysGoBack) {
    ASSERT_EQ(window->drawableSize(), Size(384, 640));
    push(mouse(SDL_MOUSEBUTTONDOWN, 192, 160));
    push(mouse(SDL_MOUSEMOTION, 200, 170));
    push(mouse(SDL_MOUSEBUTTONUP, 10, 630));
    push(mouse(SDL_MOUSEMOTION, 50, 50));  // no button: not a touch
    push(key(SDLK_ESCAPE));
    push(key(SDLK_BACKSPACE));
    push(key(SDLK_BACKSPACE, true));  // auto-repeat is not another press
    push(key(SDLK_a));
    ASSERT_TRUE(window->runFrame());
    EXPECT_EQ(app.input->log, (std::vector<std::string>{"began 384,960", "moved 400,940",
                                                        "ended 20,20", "back", "back"}));
}

TEST_F(WindowTest, FocusIsBackgroundAndForeground) {
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // the same state: no second hook
    ASSERT_TRUE(window->runFrame());
    uint64_t frames = Director::instance().frameCount();
    ASSERT_TRUE(window->runFrame());
    EXPECT_EQ(Director::instance().frameCount(), frames) << "no frames while in the background";
    push(mouse(SDL_MOUSEBUTTONUP, 100, 100));  // the touch was cancelled; this lift is nobody's
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(window->runFrame());
    EXPECT_GT(Director::instance().frameCount(), frames);
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(app.input->log, (std::vector<std::string>{"began 200,1080", "cancelled"}));
}

// A window that only shows (a replay): no mouse or key reaches the game, a finger put down by
// the program itself outlives losing the focus, and every frame counts the fixed step.
class ShowingWindowTest : public WindowTest {
  protected:
    void adjust(WindowDef& def) override {
        def.input = false;
        def.fixedStep = 0.25;
    }
};

TEST_F(ShowingWindowTest, NothingButClosingReachesTheGameAndFramesCountTheFixedStep) {
    push(mouse(SDL_MOUSEBUTTONDOWN, 192, 160));
    push(mouse(SDL_MOUSEBUTTONUP, 192, 160));
    push(key(SDLK_ESCAPE));
    Director::instance().touchDispatcher().touchDown(3, Point(10, 10));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(window->runFrame());
    EXPECT_EQ(app.input->log, (std::vector<std::string>{"began 10,10"}));
    EXPECT_EQ(Director::instance().touchDispatcher().activeTouchCount(), 1u);
    EXPECT_FLOAT_EQ(Director::instance().deltaTime(), 0.25f);
    push(SDL_Event{SDL_QUIT});
    EXPECT_FALSE(window->runFrame());
}

TEST_F(WindowTest, DrawsRealPixelsAndClosesCleanly) {
    // The window's own buffer, read after drawing and before the swap, and a capture.
    std::optional<Image> drawn;
    PumpId pump = Director::instance().addFramePump(PumpPhase::AfterDraw, [&] {
        if (!drawn) drawn = window->renderer().readPixels();
    });
    bool ran = window->runFrame();
    Director::instance().removeFramePump(pump);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(drawn);
    std::optional<Image> shot = window->renderer().captureScreen(app.scene);
    ASSERT_TRUE(shot);
    EXPECT_EQ(drawn->pixels, shot->pixels);
    ASSERT_EQ(shot->width, 384);
    ASSERT_EQ(shot->height, 640);
    EXPECT_TRUE(near(shot->pixel(20, 620), kRed)) << "the 100-point corner is 50 pixels";
    EXPECT_TRUE(near(shot->pixel(60, 620), kBlue));
    EXPECT_TRUE(near(shot->pixel(300, 100), kBlue));

    push(SDL_Event{SDL_QUIT});
    EXPECT_FALSE(window->runFrame());
    EXPECT_TRUE(window->closeRequested());
    window.reset();
    EXPECT_EQ(Director::instance().runningScene(), nullptr)
        << "closing the window ends the director";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// The helper process's stand-in for a native box: appends "title|text" to a file, slowly, as a
// player reading the box would.
std::string gBoxFile;
void recordBox(const std::string& title, const std::string& text) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::ofstream(gBoxFile, std::ios::app)
        << title << "|" << text.size() << "|" << text.substr(0, 20) << "\n";
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MessageBoxProcess, ShowsBoxesInOrderWithoutBlockingAndFinishesWhatIsQueued) {
    gBoxFile = testing::TempDir() + "boxes-" + std::to_string(getpid()) + ".txt";
    std::remove(gBoxFile.c_str());
    sdl::MessageBoxProcess boxes;
    ASSERT_TRUE(boxes.start(&recordBox));
    boxes.present({"first", "hello"});
    boxes.present({"long", std::string(20000, 'x')});  // cut to what one packet holds
    // A flood while the helper is busy: the game goes on, boxes that do not fit are dropped.
    for (int i = 0; i < 3000; ++i) boxes.present({"flood", std::to_string(i)});
    pid_t helper = boxes.helperPid();
    // The end of a failed game: what is queued is shown (the player reads why), then the
    // helper is gone.
    boxes.finish(30);
    EXPECT_FALSE(boxes.running());
    boxes.present({"late", "after finish"});  // ignored, not a crash
    EXPECT_EQ(waitpid(helper, nullptr, WNOHANG), -1) << "finish() reaped the helper";
    std::vector<std::string> lines = linesOf(gBoxFile);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first|5|hello");
    EXPECT_EQ(lines[1].substr(0, 10), "long|8187|") << "title, separator and text fill one packet";
    EXPECT_LT(lines.size(), 3002u);
    for (const std::string& l : lines) EXPECT_EQ(l.find("late"), std::string::npos);
    std::remove(gBoxFile.c_str());
}

// A box that stays open, as a player who never reads it, drawn (as SDL's native box is) by a
// process the box's own process starts: writes both process ids to gBoxFile, then waits.
void boxThatStaysOpen(const std::string&, const std::string&) {
    pid_t drawer = fork();
    if (drawer == 0) {
        for (;;) pause();
    }
    std::ofstream(gBoxFile) << getpid() << " " << drawer << "\n";
    for (;;) pause();
}

// Whether a process is alive (a zombie no init has reaped yet is not).
bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The processes of the open box, once it shows.
std::vector<pid_t> openBox() {
    for (int waited = 0; waited < 10000; waited += 5) {
        std::ifstream in(gBoxFile);
        pid_t box = 0, drawer = 0;
        if (in >> box >> drawer) return {box, drawer};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

bool allGoneSoon(const std::vector<pid_t>& pids) {
    for (int waited = 0; waited < 5000; waited += 10) {
        bool any = false;
        for (pid_t p : pids) any |= alive(p);
        if (!any) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(MessageBoxProcess, NothingOfItOutlivesTheGameHoweverTheGameEnds) {
    gBoxFile = testing::TempDir() + "open-box-" + std::to_string(getpid()) + ".txt";
    // Ended by the game: as usual (stop), and after a failure whose box nobody closes (finish,
    // which waits a bounded time).
    struct Ending {
        const char* what;
        void (*end)(sdl::MessageBoxProcess&);
    };
    const Ending endings[] = {
        {"a game that ends as usual with a box open", [](sdl::MessageBoxProcess& b) { b.stop(); }},
        {"a failed game whose box the player never closes",
         [](sdl::MessageBoxProcess& b) { b.finish(0.3); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        std::remove(gBoxFile.c_str());
        sdl::MessageBoxProcess boxes;
        ASSERT_TRUE(boxes.start(&boxThatStaysOpen));
        boxes.present({"Saved progress", "a box nobody closes"});
        std::vector<pid_t> pids = openBox();
        ASSERT_EQ(pids.size(), 2u);
        pids.push_back(boxes.helperPid());
        e.end(boxes);
        EXPECT_TRUE(allGoneSoon(pids));
    }
    {
        SCOPED_TRACE("a game killed with a box open");
        std::remove(gBoxFile.c_str());
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t game = fork();
        if (game == 0) {
            sdl::MessageBoxProcess boxes;
            boxes.start(&boxThatStaysOpen);
            boxes.present({"Saved progress", "a box nobody closes"});
            const pid_t helper = boxes.helperPid();
            ssize_t ignored = write(pipeFds[1], &helper, sizeof helper);
            (void)ignored;
            for (;;) pause();
        }
        pid_t helper = -1;
        ASSERT_EQ(read(pipeFds[0], &helper, sizeof helper), ssize_t(sizeof helper));
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<pid_t> pids = openBox();
        ASSERT_EQ(pids.size(), 2u);
        pids.push_back(helper);
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        EXPECT_TRUE(allGoneSoon(pids)) << "the helper or its box outlived the killed game";
    }
    std::remove(gBoxFile.c_str());
}

}  // namespace
}  // namespace glint::test
