// Glint SDL window: runs the game in a desktop window with OpenGL drawing, mouse input as
// touches, keys, focus changes, sound and native message boxes.
//
// Depends on: SDL2 and SDL2_mixer (behind this header), director.h, renderer.h, application.h.
//
// Design decisions:
// - The window is resizable and high-DPI aware; its default size fits the desktop and keeps
//   the canvas's aspect. The view's frame size is the drawable size in pixels, so the design
//   canvas maps onto real pixels on a high-DPI screen.
// - The GL context is asked for as OpenGL ES 2 (Mesa and most drivers give ES 3.x, which runs
//   the same shaders); where ES is not offered, a desktop compatibility context is used.
// - Input: the left mouse button is finger 0 at design coordinates (View::windowToPoint);
//   Escape, Backspace and the Android back key are the back key; focus lost (or the window
//   minimised) is the application's background hook, focus regained its foreground hook.
// - Frames run at the director's animation interval and never faster (the game counts time in
//   frames): vsync where the driver offers it keeps them tear-free, a sleep paces them. While
//   the application is in the background the loop only waits for events.
// - Message boxes are shown by a helper process (see message_box_process.h) so they never stop
//   the frame loop; the helper must be started before any other thread, so open the window
//   first thing in main().
// - Closing the window ends the loop; destruction shuts down in order: the director, the
//   platform services (store, audio, HTTP), the renderer, the GL context and window, SDL.
#pragma once

#include <memory>
#include <string>

#include "glint/geometry.h"

namespace glint {

class Application;
class Renderer;

// How the window is made.
struct WindowDef {
    std::string title = "Orvanta Burst";
    Size canvas{768.f, 1280.f};  // the aspect a default-sized window keeps
    int width = 0, height = 0;   // window size in screen points; 0 fits the desktop
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;          // no window on screen (tests)
    bool allowOffscreen = false;  // accept SDL's offscreen driver when there is no display (tests)
    bool messageBoxes = true;     // show message boxes natively (a helper process)
    // After an end with a failure status (Director::endWithFailure), how long the process waits
    // at most for the player to close the message boxes that say why, once the window is gone
    // (0: not at all, as a scripted run that nobody watches).
    double failureBoxSeconds = 120;
    bool audio = true;  // sound through SDL_mixer; false keeps the audio engine silent
    // The mouse and the keys reach the game; false leaves only closing the window (a replay
    // plays its own touches, and a finger of the viewer would change what it shows).
    bool input = true;
    // Seconds every frame counts, however long it really took (0: the time it took): a replay's
    // actions then end on the frames they ended on when it was recorded, also when it is shown
    // faster than that (frames still come at most once per animation interval).
    double fixedStep = 0;
};

class SdlWindow {
  public:
    // Opens the window, its GL context and renderer and attaches them to the director; null
    // and an error text when there is no display or no usable GL.
    static std::unique_ptr<SdlWindow> open(const WindowDef& def, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Launches `app` and runs frames until the window closes or the director ends; 0 on a
    // normal end, the director's exit status after an end with a failure, 1 when the launch
    // hook refused.
    int run(Application& app);
    // Calls the launch hook (run() does it); false when it refused.
    bool launch(Application& app);
    // One turn of the loop: events, a frame of the director (while animating), the swap.
    // False once the loop should stop (window closed, director ended).
    bool runFrame();

    // Whether the window was asked to close.
    bool closeRequested() const;
    // The renderer drawing into the window.
    Renderer& renderer();
    // The drawable size in pixels (the view's frame size).
    Size drawableSize() const;
    // The SDL video driver in use ("x11", "wayland", "offscreen"...).
    std::string videoDriver() const;

    struct Impl;

  private:
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Opens a window, runs `app` in it and closes it; the exit code for main() (1 with a message
// on stderr when no window could be opened).
int runInWindow(Application& app, const WindowDef& def = {});

}  // namespace glint
