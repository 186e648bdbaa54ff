/*
 * Runs a game in a canvas of a web page: it creates a WebGL context, turns touch, mouse, key and
 * visibility events into calls on the shared Director, and draws from the browser's animation
 * frames. After open, run launches the application and returns while the browser goes on calling
 * tick, so the WebWindow must stay alive after run has returned. Finger and mouse both play touch
 * 0, and whichever starts first shuts the other out until it ends.
 */
#include "glint/backends/web_window.h"

#include "glint/application.h"
#include "glint/audio.h"
#include "glint/backends/sdl_audio.h"
#include "glint/director.h"
#include "glint/log.h"
#include "glint/message_box.h"
#include "glint/platform_pumps.h"
#include "glint/renderer.h"
#include "glint/touch_dispatcher.h"
#include "glint/view.h"
#include "web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace glint {

// The browser's callbacks get this object's address as self, so it stays at one place on the heap
// behind WebWindow.
struct WebWindow::Impl {
    WebWindowDef def;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<Renderer> renderer;
    Application* app = nullptr;
    // Set once the director holds the renderer; tells the destructor that there is a director to
    // shut down.
    bool attached = false;

    bool background = false;
    long touchId = -1;  // the browser's identifier of the finger that plays, -1 for none
    bool mouseDown = false;
    double lastFrame = 0;  // ms, emscripten_get_now()
    // When the next frame is due, on the same millisecond clock as lastFrame.
    double nextFrame = 0;
    // The canvas's size on the page as of the last updateFrameSize; designPoint divides by it.
    Size cssSize;

    ~Impl();
    bool open(std::string& error);
    void updateFrameSize();
    Point designPoint(double cssX, double cssY) const;
    void enterBackground();
    void enterForeground();
    void tick();

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL onContextLost(int, const void*, void* self);
    static void onAnimationFrame(void* self);
};

namespace {

void* loadGL(const char* name) { return emscripten_webgl_get_proc_address(name); }

}  // namespace

// A false return leaves what was already made for the destructor to release.
bool WebWindow::Impl::open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // An opaque canvas: alpha values left in the drawing buffer do not let the page show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.majorVersion = 1;  // WebGL 1 is OpenGL ES 2, the renderer's subset
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context = emscripten_webgl_create_context(def.canvas.c_str(), &attributes);
    // Failure comes back as zero or a negative code, so only a handle above zero is real; the
    // destructor applies the same test.
    if (context <= 0) {
        error = "this browser gives the page no WebGL";
        return false;
    }
    // The renderer is created against the current context, so this has to come first.
    emscripten_webgl_make_context_current(context);

    std::string why;
    renderer = createGLRenderer(&loadGL, &why);
    if (!renderer) {
        error = "no renderer: " + why;
        return false;
    }
    logInfo("window: canvas %s, %s", def.canvas.c_str(), renderer->description().c_str());

    const char* canvas = def.canvas.c_str();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &Impl::onResize);
    if (def.input) {
        emscripten_set_touchstart_callback(canvas, this, EM_FALSE, &Impl::onTouch);
        emscripten_set_touchmove_callback(canvas, this, EM_FALSE, &Impl::onTouch);
        emscripten_set_touchend_callback(canvas, this, EM_FALSE, &Impl::onTouch);
        emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, &Impl::onTouch);
        // Presses are heard on the canvas alone, so a drag can begin only there.
        emscripten_set_mousedown_callback(canvas, this, EM_FALSE, &Impl::onMouse);
        // Moves and the release anywhere in the page: a drag may leave the canvas.
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                          &Impl::onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                        &Impl::onMouse);
        // Listened for on the window because a canvas gets key events only while it has the focus.
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                        &Impl::onKey);
    }
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &Impl::onVisibility);
    emscripten_set_webglcontextlost_callback(
        canvas, this, EM_FALSE, reinterpret_cast<em_webgl_context_callback>(&Impl::onContextLost));

    setMessageBoxPresenter([](const MessageBoxRecord& box) {
        web::showPageMessage(box.title.c_str(), box.text.c_str());
    });

    Director& director = Director::instance();
    // Gives the canvas its pixel size and the view its frame before the director gets the
    // renderer.
    updateFrameSize();
    director.setRenderContext(renderer.get());
    attached = true;
    installPlatformPumps(director);
    AudioEngine::shared().setDevice(def.audio ? createSdlAudioDevice() : nullptr);
    lastFrame = nextFrame = emscripten_get_now();
    return true;
}

// The main loop is cancelled first so that no tick reaches an object being destroyed. The director
// and the services go before the renderer they may use, and the renderer goes before the context
// that owns its GL objects.
WebWindow::Impl::~Impl() {
    emscripten_cancel_main_loop();
    if (attached) {
        Director& director = Director::instance();
        director.shutdown();
        // A render context set by someone else in the meantime is left alone.
        if (director.renderContext() == renderer.get()) director.setRenderContext(nullptr);
        shutdownPlatformServices();
    }
    renderer.reset();
    setMessageBoxPresenter(nullptr);
    if (context > 0) emscripten_webgl_destroy_context(context);
}

// Sizes the drawing buffer from the canvas's CSS size and the screen's pixel ratio. A 400x300
// canvas at ratio 3 with maxPixelRatio 2 gets an 800x600 buffer.
void WebWindow::Impl::updateFrameSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(def.canvas.c_str(), &cssW, &cssH);
    cssW = std::max(1.0, cssW);
    cssH = std::max(1.0, cssH);
    // maxPixelRatio must be at least 1, since std::clamp needs its upper bound not to lie below
    // the lower one.
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, double(def.maxPixelRatio));
    int w = std::max(1, int(cssW * ratio + 0.5)), h = std::max(1, int(cssH * ratio + 0.5));
    // A frame size in the definition, if both sides are positive, replaces the computed one
    // whatever the canvas measures; the page then fits that shape into the canvas's box.
    if (def.frameSize.width > 0 && def.frameSize.height > 0) {
        w = int(def.frameSize.width);
        h = int(def.frameSize.height);
        web::fitCanvas(def.canvas.c_str());
    }
    emscripten_set_canvas_element_size(def.canvas.c_str(), w, h);
    // Stored together with the view's frame size, because designPoint divides one by the other.
    cssSize = Size(float(cssW), float(cssH));
    Director::instance().view().setFrameSize(Size(float(w), float(h)));
}

Point WebWindow::Impl::designPoint(double cssX, double cssY) const {
    // Events come in CSS pixels of the canvas; the view counts drawing-buffer pixels.
    Size frame = Director::instance().view().frameSize();
    // With a canvas 400 CSS pixels wide and a frame of 800, an event at x = 50 becomes 100 before
    // the view converts it.
    float sx = cssSize.width > 0 ? frame.width / cssSize.width : 1.f;
    float sy = cssSize.height > 0 ? frame.height / cssSize.height : 1.f;
    return Director::instance().view().windowToPoint(Vec2(float(cssX) * sx, float(cssY) * sy));
}

// Cancels the running touch and forgets both finger and mouse, so a release that arrives later
// finds nothing to end. The flag also stops new presses, keys and frames until enterForeground.
void WebWindow::Impl::enterBackground() {
    if (background) return;
    background = true;
    Director::instance().touchDispatcher().cancelAllTouches();
    touchId = -1;
    mouseDown = false;
    if (app) app->didEnterBackground();
}

void WebWindow::Impl::enterForeground() {
    if (!background) return;
    background = false;
    // The time spent away is not a frame interval.
    lastFrame = nextFrame = emscripten_get_now();
    if (app) app->willEnterForeground();
}

EM_BOOL WebWindow::Impl::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<Impl*>(self)->updateFrameSize();
    return EM_FALSE;
}

// Follows a single finger by the browser's identifier. A second finger that lands while the first
// is down is not taken up, and its later moves and release match no touchId and are passed over.
EM_BOOL WebWindow::Impl::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* w = static_cast<Impl*>(self);
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists the other fingers on the screen too; only the changed ones are its
        // subject.
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (w->touchId >= 0 || w->mouseDown || w->background) continue;
            w->touchId = t.identifier;
            touches.touchDown(0, w->designPoint(t.targetX, t.targetY));
        } else if (t.identifier == w->touchId) {
            Point at = w->designPoint(t.targetX, t.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                touches.touchMove(0, at);
            } else {
                // Cleared before the dispatch, so the finger already counts as gone while the game
                // handles its end.
                w->touchId = -1;
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) touches.touchUp(0, at);
                else touches.touchCancel(0, at);
            }
        }
    }
    // Taken: no scrolling, zooming or emulated mouse events on the canvas.
    return EM_TRUE;
}

EM_BOOL WebWindow::Impl::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* w = static_cast<Impl*>(self);
    // Only the left button, number 0, plays. Moves are let through because their button field
    // reports no press.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    // Moves and releases are reported on the window: place them against the canvas.
    double x = e->targetX, y = e->targetY;
    // If the canvas starts 100 pixels from the left edge of the viewport, a clientX of 150 becomes
    // x = 50.
    if (type != EMSCRIPTEN_EVENT_MOUSEDOWN) {
        double left = 0, top = 0;
        web::canvasOrigin(w->def.canvas.c_str(), &left, &top);
        x = e->clientX - left;
        y = e->clientY - top;
    }
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (w->mouseDown || w->touchId >= 0 || w->background) return EM_FALSE;
            w->mouseDown = true;
            touches.touchDown(0, w->designPoint(x, y));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // A move with no button held is no touch, so hovering does nothing.
            if (w->mouseDown) touches.touchMove(0, w->designPoint(x, y));
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!w->mouseDown) return EM_FALSE;
            w->mouseDown = false;
            touches.touchUp(0, w->designPoint(x, y));
            return EM_FALSE;
        default: return EM_FALSE;
    }
}

// Returns EM_TRUE only for the two keys it uses, which keeps the browser from acting on them as
// well; other keys stay with the page.
EM_BOOL WebWindow::Impl::onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto* w = static_cast<Impl*>(self);
    if (e->repeat || w->background) return EM_FALSE;
    // Keys typed into the page's own controls (a dialog's button) are theirs.
    if (web::focusIsOnControl()) return EM_FALSE;
    if (std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "Backspace") == 0) {
        Director::instance().keypadDispatcher().dispatchBack();
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL WebWindow::Impl::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* w = static_cast<Impl*>(self);
    if (e->hidden) w->enterBackground();
    else w->enterForeground();
    return EM_FALSE;
}

EM_BOOL WebWindow::Impl::onContextLost(int, const void*, void*) {
    logError("window: the browser took the WebGL context away; reload the page");
    web::showPageMessage("Orvanta Burst",
                         "The browser stopped the game's drawing. Reload the page to go on.");
    // EM_FALSE leaves the browser's default in force, under which a lost context is not restored;
    // hence the request to reload.
    return EM_FALSE;
}

// Called once per animation frame of the browser, which may come more often than the game wants
// frames; a call that comes too early returns without drawing.
void WebWindow::Impl::tick() {
    Director& director = Director::instance();
    if (director.hasEnded()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!director.isAnimating() || background) return;
    const double interval = director.animationInterval() * 1000.0;
    // With a 16 ms interval and a frame due at 100, a call at 95 is skipped and one at 96 draws. A
    // fixed step skips this test and draws at every call.
    const double now = emscripten_get_now();
    // A little slack: an animation frame of a 60 Hz screen comes a hair early now and then.
    if (def.fixedStep <= 0 && now < nextFrame - interval * 0.25) return;
    // Drawing at 97 when 100 was due makes the next due at 116, so the slack does not speed the
    // game up. Drawing at 130 moves it to 130, so missed frames are not caught up.
    nextFrame = std::max(nextFrame + interval, now);

    // Runs at least one frame even if framesPerTick is zero or less, and stops early if a frame
    // ends the director.
    for (int i = 0; i < std::max(1, def.framesPerTick) && !director.hasEnded(); ++i) {
        const double started = emscripten_get_now();
        // Without a fixed step, each further frame of the same tick gets just the time since the
        // previous one began.
        float dt = def.fixedStep > 0 ? float(def.fixedStep) : float((started - lastFrame) / 1000.0);
        lastFrame = started;
        director.mainLoop(dt);
        web::recordFrame(emscripten_get_now() - started);
    }
}

void WebWindow::Impl::onAnimationFrame(void* self) { static_cast<Impl*>(self)->tick(); }

// ---------------------------------------------------------------------------------------------

WebWindow::WebWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as its unique_ptr requires.
WebWindow::~WebWindow() = default;

std::unique_ptr<WebWindow> WebWindow::open(const WebWindowDef& def, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->def = def;
    std::string why;
    if (!impl->open(why)) {
        if (error) *error = why;
        return nullptr;
    }
    return std::unique_ptr<WebWindow>(new WebWindow(std::move(impl)));
}

// False means that the application refused and no loop was started. The application is kept by
// address and must outlive the loop.
bool WebWindow::run(Application& app) {
    impl_->app = &app;
    if (!app.didFinishLaunching()) {
        logError("window: the application refused to launch");
        return false;
    }
    // A tab opened in the background starts there.
    EmscriptenVisibilityChangeEvent state;
    // The visibility callback reports changes only, so a page that is already hidden has to be
    // asked about once.
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden)
        impl_->enterBackground();
    // A rate of 0 ties the loop to the browser's animation frames, and EM_FALSE makes this call
    // return instead of unwinding the stack.
    emscripten_set_main_loop_arg(&Impl::onAnimationFrame, impl_.get(), 0, EM_FALSE);
    return true;
}

Renderer& WebWindow::renderer() { return *impl_->renderer; }

// In drawing-buffer pixels as last set by updateFrameSize, not in CSS pixels.
Size WebWindow::drawableSize() const { return Director::instance().view().frameSize(); }

}  // namespace glint
