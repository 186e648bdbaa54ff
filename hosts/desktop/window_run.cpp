/*
 * Carries a windowed run from opening to exit code. runGameWindow opens the window and runs the
 * application the caller's factory builds; that application's launch can call runLevelScene for
 * its scene and endAfterFrames for its limit. These work on the shared director, whose frame count
 * decides the end and is printed after a normal run.
 */
#include "window_run.h"

#include "KXScene.h"
#include "asset_folder.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/level_entry.h"

#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/renderer.h"

#include <cstdio>
#include <optional>

bool runLevelScene(const LevelSetup& level) {
    glint::FileUtils::shared().addSearchPath(assetDirectory());
    KXScene* scene = openLevel(level);
    if (!scene) {
        std::fprintf(stderr,
                     "orvanta: the in-level screen could not be built (is the asset pack at %s?)\n",
                     assetDirectory().c_str());
        return false;
    }
    glint::Director::instance().runWithScene(scene);
    // No title page here to tell the player what happened to the saved progress: a box does.
    const std::string notice = PageData::shareInstance()->takeNotice();
    // The notice goes in as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    if (!notice.empty()) kx_msg_utf8(PageData::kNoticeTitle, "%s", notice.c_str());
    return true;
}

void endAfterFrames(glint::SdlWindow& window, const WindowRun& run) {
    if (run.frames == 0) return;
    // The pump runs after this call has returned, so run is copied; window is held by reference
    // and must outlive the pump.
    glint::Director::instance().addFramePump(glint::PumpPhase::AfterDraw, [&window, run] {
        glint::Director& d = glint::Director::instance();
        // With frames = 120 the pump does nothing up to count 119 and acts at 120; the hasEnded
        // test keeps a later call from saving and ending again.
        if (d.frameCount() < run.frames || d.hasEnded()) return;
        if (!run.shot.empty()) {
            std::string error;
            std::optional<glint::Image> image = window.renderer().captureScreen(d.runningScene());
            if (!image || !glint::savePngFile(*image, run.shot, &error)) {
                std::fprintf(stderr, "orvanta: cannot write %s: %s\n", run.shot.c_str(),
                             image ? error.c_str() : "nothing drawn");
                d.endWithFailure(1);
                return;
            }
        }
        d.end();
    });
}

int runGameWindow(
    const WindowRun& run, const char* label,
    const std::function<std::unique_ptr<glint::Application>(glint::SdlWindow&)>& makeApp) {
    glint::WindowDef def;
    def.allowOffscreen = run.allowOffscreen;
    // Nobody reads the boxes of a scripted run: it ends when its frames are done.
    if (run.frames > 0) def.failureBoxSeconds = 0;
    std::string error;
    std::unique_ptr<glint::SdlWindow> window = glint::SdlWindow::open(def, &error);
    if (!window) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 1;
    }
    // Made after the window and so destroyed before it, which keeps a window reference held by the
    // application valid throughout its life.
    std::unique_ptr<glint::Application> app = makeApp(*window);
    const int rc = window->run(*app);
    if (rc == 0)
        std::printf("%s: %llu frames drawn\n", label,
                    static_cast<unsigned long long>(glint::Director::instance().frameCount()));
    return rc;
}
