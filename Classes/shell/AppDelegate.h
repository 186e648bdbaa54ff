// AppDelegate: the game's application shell, driven by the host's launch, background and
// foreground hooks.
//
// Launch: the 768 x 1280 design resolution (the whole canvas shows on any window, see
// game_view.h), 60 frames a second, the sprite-sheet directory, the framework's
// initialisation and version check, the title page as the first screen of the scene stack, and
// the seeding of the random generator from the clock. Background: frames and sound stop.
// Foreground: they come back.
//
// Depends on: the engine's director, view and audio; the framework's start-up, sheets, scene
// stack and random numbers; the title page; the record (the saved sound setting).
#pragma once

#include "glint/application.h"

class AppDelegate : public glint::Application {
  public:
    AppDelegate() = default;
    ~AppDelegate() override;

    // Starts decoding the title page's sheet on a worker thread; a host calls it before it opens
    // its window (the asset pack on the search paths), so the launch finds the pixels ready.
    static void prefetchFirstScreen();

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
