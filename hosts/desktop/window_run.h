// window_run: what every mode of the desktop game does with its window — open it, end a
// scripted run after its frames (saving the last one when asked), run the application and say
// how many frames it drew.
#pragma once

#include "host_args.h"

#include "glint/application.h"
#include "glint/backends/sdl_window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Ends the director after run.frames drawn frames (never for 0), saving the last frame to
// run.shot first when one is named. Call from the application's launch.
void endAfterFrames(glint::SdlWindow& window, const WindowRun& run);

// Opens the window (an error line and exit code 1 when it cannot), runs the application
// makeApp builds over it, and prints "<label>: N frames drawn" after a normal end.
int runGameWindow(
    const WindowRun& run, const char* label,
    const std::function<std::unique_ptr<glint::Application>(glint::SdlWindow&)>& makeApp);
