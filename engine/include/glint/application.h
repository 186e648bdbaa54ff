// Glint application: the hooks through which a host drives the game's application delegate.
//
// Depends on: nothing.
//
// Design decisions:
// - The game derives its delegate from Application; the host (desktop window, headless runner,
//   Android glue) constructs it once and calls the hooks on the main thread.
// - One application per process: current() is the most recently constructed one still alive.
#pragma once

namespace glint {

// The game's side of the process lifecycle.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application alive now, or null.
    static Application* current();

    // Start-up: set up the director and run the first scene; false aborts the launch.
    virtual bool didFinishLaunching() = 0;
    // The app went to the background (stop animation, pause sound).
    virtual void didEnterBackground() {}
    // The app is coming back to the foreground.
    virtual void willEnterForeground() {}
};

}  // namespace glint
