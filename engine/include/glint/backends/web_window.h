// Glint web window: runs the game in the page's canvas (WebGL), with touches and the mouse as
// touches, keys, the tab's visibility, sound and message boxes in the page.
//
// Depends on: Emscripten's HTML5 and WebGL interfaces (behind this header), SDL2_mixer's Web
// Audio for sound (sdl_audio.h), director.h, renderer.h, application.h.
//
// Design decisions:
// - The canvas fills the page (its CSS says so); its drawing buffer is its CSS size times the
//   device pixel ratio, at most 2, so text stays sharp on high-density screens without drawing
//   four times the pixels of a phone at ratio 3. A resize or a turned phone sets the view's
//   frame size again at once.
// - Input: the first finger on the canvas is finger 0, and so is the left mouse button; other
//   fingers are ignored (one finger plays), a cancelled touch is cancelled. Escape and Backspace
//   are the back key (Backspace no longer navigates back in the browser).
// - A hidden tab is the application's background hook, showing it again its foreground hook;
//   the browser stops the animation frames of a hidden tab anyway.
// - Frames come with the browser's animation frames, at most one per animation interval (a
//   120 Hz screen skips every other one), since the game counts its time in frames.
// - Sound: the SDL_mixer device of the desktop, on Web Audio; the browser keeps its audio
//   context suspended until the first touch, click or key, which resumes it.
// - Message boxes are shown in the page over the canvas, never blocking a frame.
// - The page reads what the frames cost: Module.glint.frames holds the frames run, their CPU
//   time in the page in milliseconds (sum and largest) and the WebAssembly heap's size.
#pragma once

#include <memory>
#include <string>

#include "glint/geometry.h"

namespace glint {

class Application;
class Renderer;

struct WebWindowDef {
    std::string canvas = "#canvas";  // CSS selector of the canvas
    float maxPixelRatio = 2.f;       // the drawing buffer's pixels per CSS pixel, at most
    bool audio = true;               // sound through SDL_mixer; false keeps the engine silent
    bool input = true;               // the page's touches and keys reach the game
    // A drawing buffer of this size whatever the canvas's (0: its CSS size times the pixel
    // ratio), shown scaled to fit: a replay's layout is the one it was recorded on.
    Size frameSize{0.f, 0.f};
    // Seconds every frame counts, however long it really took (0: the time it took); a replay
    // runs its recorded frames exactly.
    double fixedStep = 0;
    // Frames run per animation frame of the browser (a replay shown faster than recorded).
    int framesPerTick = 1;
};

class WebWindow {
  public:
    // Makes the WebGL context on the canvas and the renderer and attaches them to the
    // director; null and an error text when the browser gives no WebGL.
    static std::unique_ptr<WebWindow> open(const WebWindowDef& def, std::string* error = nullptr);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Launches `app` and hands the frames to the browser's animation frames; returns at once
    // (the page keeps running). False when the launch hook refused.
    bool run(Application& app);
    Renderer& renderer();
    // The canvas's drawing-buffer size in pixels (the view's frame size).
    Size drawableSize() const;

    struct Impl;

  private:
    explicit WebWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace glint
