/*
 * Runs a game in a desktop window: SDL supplies the window, the GL context and the events, and the
 * shared Director receives touches, keys and frame steps. SdlWindow forwards to an Impl that holds
 * the state. Opening comes first, then launch hands over the application, then runFrame repeats
 * until the window is closed or the director has ended. Impl's destructor undoes whatever part of
 * opening was reached, so the failing paths of open simply return.
 */
#include "glint/backends/sdl_window.h"

#include "glint/application.h"
#include "glint/audio.h"
#include "glint/backends/message_box_process.h"
#include "glint/backends/sdl_audio.h"
#include "glint/director.h"
#include "glint/log.h"
#include "glint/message_box.h"
#include "glint/platform_pumps.h"
#include "glint/renderer.h"

#include <SDL.h>
#include <cmath>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace glint {

using Clock = std::chrono::steady_clock;

// The defaults mean "not acquired yet". The destructor tests them one by one, which lets it run
// after open has stopped at any step.
struct SdlWindow::Impl {
    WindowDef def;
    sdl::MessageBoxProcess boxes;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool vsync = false;
    bool attached = false;  // to the director and the platform services
    // Borrowed, and null until launch; the background and foreground changes skip the
    // application's callbacks while it is null.
    Application* app = nullptr;

    bool closed = false;
    bool background = false;
    bool pressed = false;  // the left button is down inside a touch
    // When the last drawn frame began; the measured dt counts from here.
    Clock::time_point lastFrame;
    // The earliest time at which the next frame may begin.
    Clock::time_point nextFrame;

    ~Impl();
    bool open(std::string& error);
    bool createContext(bool es, int width, int height, std::string& error);
    void updateFrameSize();
    Point designPoint(int x, int y) const;
    void handle(const SDL_Event& e);
    void enterBackground();
    void enterForeground();
    bool runFrame();
};

namespace {

// The default window: as tall as fits comfortably on the desktop, with the canvas's aspect.
void defaultWindowSize(Size canvas, int& w, int& h) {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        usable = {0, 0, 1280, 800};
    // A 640x960 canvas on a 1280x800 desktop has limits of 1152x720: the height becomes 720 and
    // the width 480. A 2000x1000 canvas would be 1440 wide at that height, so the width is cut to
    // 1152 and the height follows as 576.
    float aspect = canvas.height > 0 ? canvas.width / canvas.height : 0.6f;
    float maxW = float(usable.w) * 0.9f, maxH = float(usable.h) * 0.9f;
    float height = std::min(maxH, canvas.height > 0 ? canvas.height : maxH);
    float width = height * aspect;
    if (width > maxW) {
        width = maxW;
        height = width / aspect;
    }
    // A canvas of zero width gives an aspect of 0 and so a width of 0; the window still needs at
    // least one pixel each way.
    w = std::max(1, static_cast<int>(std::lround(width)));
    h = std::max(1, static_cast<int>(std::lround(height)));
}

}  // namespace

// Makes the window and its context as a pair, because SDL reads the GL attributes when it creates
// the window: trying another profile takes a new window. On failure both members are null again,
// so open can simply call this a second time.
bool SdlWindow::Impl::createContext(bool es, int width, int height, std::string& error) {
    SDL_GL_ResetAttributes();
    if (es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width, height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string(es ? "no OpenGL ES 2 context: " : "no OpenGL 2.1 context: ") +
                SDL_GetError();
        // Clearing the pointer as well keeps the destructor from destroying this window again if
        // no second attempt succeeds.
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

// Acquires things in the order the later steps depend on. A false return leaves the earlier steps
// in place for the destructor to release.
bool SdlWindow::Impl::open(std::string& error) {
    // The helper process is forked before SDL (or anything else) starts a thread.
    if (def.messageBoxes && boxes.start()) {
        // The presenter holds this Impl's address, so the destructor has to remove it before the
        // object goes.
        setMessageBoxPresenter([this](const MessageBoxRecord& box) { boxes.present(box); });
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    sdlStarted = true;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // These drivers show nothing on a screen, so the game would seem to run with no window; that
    // counts as a failure unless the definition allows it.
    if ((driver == "offscreen" || driver == "dummy") && !def.allowOffscreen) {
        error = "no display to open a window on (SDL fell back to its " + driver +
                " driver); set DISPLAY or run under xvfb-run";
        return false;
    }

    int w = def.width, h = def.height;
    // One missing dimension replaces both: 800x0 gets the default size, not a width of 800.
    if (w <= 0 || h <= 0) defaultWindowSize(def.canvas, w, h);
    std::string esError;
    // OpenGL ES 2 is tried first and desktop OpenGL second. Losing the first is only a warning;
    // when both fail, the error carries both reasons.
    if (!createContext(true, w, h, esError)) {
        std::string compatError;
        if (!createContext(false, w, h, compatError)) {
            error = esError + "; " + compatError;
            return false;
        }
        logWarning("window: %s; drawing through a desktop OpenGL context", esError.c_str());
    }
    // The swap interval and the renderer's setup both act on the current context, so this comes
    // before them.
    SDL_GL_MakeCurrent(window, context);
    vsync = def.vsync && SDL_GL_SetSwapInterval(1) == 0;

    std::string why;
    renderer = createGLRenderer(&SDL_GL_GetProcAddress, &why);
    if (!renderer) {
        error = "no renderer: " + why;
        return false;
    }
    logInfo("window: %dx%d on %s, %s%s", w, h, driver.c_str(), renderer->description().c_str(),
            vsync ? ", vsync" : "");

    Director& director = Director::instance();
    updateFrameSize();
    director.setRenderContext(renderer.get());
    // From here on the director holds a pointer to the renderer, and the destructor must shut the
    // director down before freeing it.
    attached = true;
    installPlatformPumps(director);
    AudioEngine::shared().setDevice(def.audio ? createSdlAudioDevice() : nullptr);
    lastFrame = nextFrame = Clock::now();
    return true;
}

// Takes things down in reverse of their use: director and services, renderer, context, window,
// boxes, SDL. The exit status is read first, since it decides the fate of the boxes only after the
// director has been shut down. Keeping a failure box open can hold this destructor for about
// failureBoxSeconds.
SdlWindow::Impl::~Impl() {
    const bool failed = Director::instance().exitStatus() != 0;
    if (attached) {
        Director& director = Director::instance();
        director.shutdown();
        // Only our own renderer is taken out; a context that someone else has set since stays.
        if (director.renderContext() == renderer.get()) director.setRenderContext(nullptr);
        // Services first: their callbacks and workers may still reach scenes, sound or the store.
        shutdownPlatformServices();
    }
    // The renderer frees its GL names while the context is current.
    if (context) SDL_GL_MakeCurrent(window, context);
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    setMessageBoxPresenter(nullptr);
    // A box that says why the game failed stays readable after the window has gone; any other
    // box goes with the game.
    if (failed && def.failureBoxSeconds > 0) boxes.finish(def.failureBoxSeconds);
    else boxes.stop();
    if (sdlStarted) SDL_Quit();
}

// The view works in drawable pixels, which can outnumber window points: an 800x600 window at
// double density gives a frame of 1600x1200.
void SdlWindow::Impl::updateFrameSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    Director::instance().view().setFrameSize(Size(float(w), float(h)));
}

Point SdlWindow::Impl::designPoint(int x, int y) const {
    // Events come in window points; the view counts drawable pixels (more of them on high DPI).
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // With a window 800 points wide and 1600 pixels drawable, an event at x = 100 becomes 200
    // before the view converts it. A size of zero falls back to a scale of 1 instead of dividing
    // by zero.
    float sx = ww > 0 ? float(dw) / float(ww) : 1.f, sy = wh > 0 ? float(dh) / float(wh) : 1.f;
    return Director::instance().view().windowToPoint(Vec2(float(x) * sx, float(y) * sy));
}

// Losing the focus and being minimized can both be reported for one switch; the early return lets
// the application hear of it once.
void SdlWindow::Impl::enterBackground() {
    if (background) return;
    background = true;
    // Without input from the window every finger down is someone else's (a replay's).
    if (def.input) Director::instance().touchDispatcher().cancelAllTouches();
    // The touch is already cancelled, so the button's later release must not send a touchUp for
    // it.
    pressed = false;
    if (app) app->didEnterBackground();
}

// A focus gain with no loss before it, such as the one when the window first appears, stops at the
// first test.
void SdlWindow::Impl::enterForeground() {
    if (!background) return;
    background = false;
    // The time spent away is not a frame interval.
    lastFrame = nextFrame = Clock::now();
    if (app) app->willEnterForeground();
}

// The left button plays a single finger, always touch 0. The pressed flag pairs the calls: a move
// or release is passed on only after a press that was passed on.
void SdlWindow::Impl::handle(const SDL_Event& e) {
    Director& director = Director::instance();
    TouchDispatcher& touches = director.touchDispatcher();
    switch (e.type) {
        // Closing only sets the flag; runFrame sees it and ends the loop.
        case SDL_QUIT: closed = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: updateFrameSize(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!def.input) break;
            if (e.button.button == SDL_BUTTON_LEFT && !pressed && !background) {
                pressed = true;
                touches.touchDown(0, designPoint(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // No test of def.input is needed here, because pressed becomes true only when input is
            // on.
            if (pressed) touches.touchMove(0, designPoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                pressed = false;
                touches.touchUp(0, designPoint(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYDOWN:
            // Holding a key down counts as one press, so a held Escape goes back one step and not
            // many.
            if (e.key.repeat || !def.input) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK: director.keypadDispatcher().dispatchBack(); break;
                case SDLK_MENU: director.keypadDispatcher().dispatchMenu(); break;
                default: break;
            }
            break;
        default: break;
    }
}

// Handles waiting events, then draws at most one frame. The result is false when the loop should
// end, and true also when nothing was drawn.
bool SdlWindow::Impl::runFrame() {
    Director& director = Director::instance();
    SDL_Event e;
    // The wait is limited to 100 ms so that an end or a resumed animation not brought by an event
    // is still noticed soon.
    if (!director.isAnimating()) {
        // In the background: nothing to draw, so wait for the event that brings the game back.
        if (SDL_WaitEventTimeout(&e, 100)) handle(e);
    }
    while (!closed && SDL_PollEvent(&e)) handle(e);
    // Tested after the events, since handling them can close the window or end the director.
    if (closed || director.hasEnded()) return false;
    if (!director.isAnimating()) return true;

    Clock::time_point now = Clock::now();
    // A fixed step makes dt independent of the clock, but the waiting further down still applies.
    float dt = def.fixedStep > 0 ? float(def.fixedStep)
                                 : std::chrono::duration<float>(now - lastFrame).count();
    lastFrame = now;
    director.mainLoop(dt);
    SDL_GL_SwapWindow(window);
    // The game counts time in frames, so frames must not come faster than the animation
    // interval even where vsync runs at 120 Hz or more (or is claimed but not honoured).
    auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director.animationInterval()));
    // Counting from the due time rather than from now keeps small delays from adding up. With a 16
    // ms interval and a frame due at 100, the next is due at 116: work done at 105 sleeps until
    // then, while work done at 130 moves the due time to 130, so lost frames are not made up in a
    // burst.
    nextFrame += interval;
    Clock::time_point after = Clock::now();
    if (nextFrame > after) std::this_thread::sleep_until(nextFrame);
    else nextFrame = after;
    return !director.hasEnded();
}

// ---------------------------------------------------------------------------------------------

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
SdlWindow::~SdlWindow() = default;

// On failure the half-opened Impl is destroyed on return, which releases what it had acquired. The
// error pointer may be null.
std::unique_ptr<SdlWindow> SdlWindow::open(const WindowDef& def, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->def = def;
    std::string why;
    if (!impl->open(why)) {
        if (error) *error = why;
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

bool SdlWindow::launch(Application& app) {
    // Only the address is kept, so the application must outlive the frames run through this
    // window. It is set first so that it is in place while the application launches.
    impl_->app = &app;
    return app.didFinishLaunching();
}

int SdlWindow::run(Application& app) {
    if (!launch(app)) {
        logError("window: the application refused to launch");
        return 1;
    }
    while (runFrame()) {}
    return Director::instance().exitStatus();
}

bool SdlWindow::runFrame() { return impl_->runFrame(); }
bool SdlWindow::closeRequested() const { return impl_->closed; }
// Never null on an open window, because open fails when there is no renderer.
Renderer& SdlWindow::renderer() { return *impl_->renderer; }

Size SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return Size(float(w), float(h));
}

// Empty when SDL has no video driver running.
std::string SdlWindow::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

int runInWindow(Application& app, const WindowDef& def) {
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(def, &error);
    if (!window) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 1;
    }
    // The status is taken before the window is destroyed on return, so the shutdown cannot change
    // it.
    return window->run(app);
}

}  // namespace glint
