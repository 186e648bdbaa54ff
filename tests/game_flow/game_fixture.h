// The game as a player gets it, headless: a private data folder, the asset pack, the
// application's own launch on a window of a chosen shape, frames of 1/60 s, touches on what the
// screen shows, and (when asked) real pixels from an offscreen GL surface.
//
//   GameTest::launch({720, 1280});          // the title page of a new player
//   tapNode(page<PageFirst>()->buttonAt(0));  // play: to the map
//   frames(60);
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "KXScene.h"
#include "bridge_fixture.h"
#include "record/PlayerRecord.h"
#include "screens/PageMain.h"
#include "shell/AppDelegate.h"

#include "glint/backends/headless_runner.h"
#include "glint/director.h"
#include "glint/image.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"

class GameTest : public ::testing::Test {
  public:
    // Window shapes: 9:16 (narrower than the design: room above and below the canvas) and 3:4
    // (wider: room beside it).
    static constexpr glint::Size kTall{720.f, 1280.f};
    static constexpr glint::Size kWide{768.f, 1024.f};

  protected:
    void SetUp() override;
    void TearDown() override;

    // Stores `record` as the player's saved record before the launch.
    void storeRecord(PlayerRecord record);
    // Opens the window (with an offscreen GL surface to draw on when `draw`) and runs the
    // application's launch and its first frame. Frames are not drawn (that is slow and
    // changes nothing the game does); pictures are drawn when asked for.
    void launch(glint::Size frame = kTall, bool draw = false);
    void frames(int n);
    // Runs frames until done() holds; false after maxFrames.
    template <class F>
    bool until(F done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }

    // Runs body in a process of its own (forked from this one, so it starts from the same set-up)
    // that ends as the game ends — the director shut down, the exit hooks run — and returns the
    // process's exit status: body's result, or -1 when it did not exit normally.
    int runProcess(const std::function<int()>& body);

    // The running screen's layer when it is a T (null otherwise, and during a transition).
    template <class T>
    T* page() const {
        auto* scene = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
        return scene ? dynamic_cast<T*>(scene->getSceneLayer()) : nullptr;
    }
    // The running screen's name ("" when there is none).
    std::string screenName() const;
    // From the title page (just launched) to the map by its play button, as a player goes;
    // null when the map did not open.
    PageMain* mapFromTitle();
    // A finger down and up on a point of the screen, one frame apart.
    void tap(glint::Point p);
    // A tap on the middle of what the player sees of a node.
    void tapNode(const glint::Node* node);
    // A drag from a to b in `steps` moves, one a frame, released at b.
    void drag(glint::Point a, glint::Point b, int steps);

    // The window's pixels now (launch with draw).
    glint::Image pixels();
    // Runs fn with the renderer attached (a screen that captures the one below it as its
    // backdrop is opened so).
    void withRenderer(const std::function<void()>& fn);
    // Saves them under the build tree's screens/ folder for a person to look at; the path.
    std::string savePicture(const std::string& name);

    // The test's wall clock (microseconds since the epoch); every frame moves it on by 1/60 s.
    static int64_t wallClock();
    static void setWallClock(int64_t micros);
    // Seconds of it, as the lives rules count them.
    static int64_t wallSeconds() { return wallClock() / 1000000; }

    static PlayerRecord defaults();
    static PlayerRecord& record();

    // Settings as a shipped game carries them (a store link, a publisher row for the game's id)
    // are in place from the start of every test; this takes them away again, as in a build
    // whose settings leave them empty. Call before the launch.
    void useEmptySettings();

    std::filesystem::path dir;
    glint::HeadlessRunner runner;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<glint::OffscreenSurface> surface;
    std::unique_ptr<glint::Renderer> renderer;
    // The platform's side of the bridge: the game's id, and what the game asked of it.
    RecordingHost host;
};

// The centre of a node's box in world coordinates.
glint::Point worldCentre(const glint::Node* node);
// A node's box in world coordinates.
glint::Rect worldBox(const glint::Node* node);
