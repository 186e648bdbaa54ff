// shot_screens: the screens `orvanta-cli shot` can render, each registered by the file that
// builds it (ORVANTA_SHOT_SCREEN), the way commands register themselves.
//
// A screen's builder puts its screen on the director headlessly (prepareWindow() gives it the
// window of the request), runs whatever frames it needs to reach the state to show, and keeps
// what must live until the picture is taken in `keep`. The shot command then attaches the GL
// renderer, runs the requested frames drawn, and captures the screen.
#pragma once

#include "cli.h"
#include "level/level_setup.h"
#include "record/PlayerRecord.h"
#include "screens/screen_parts.h"

#include "glint/geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {

struct ShotRequest {
    glint::Size window = screen::kDesignSize;
    LevelSetup level;                    // --index, --mode, --variant, --seed
    std::optional<PlayerRecord> record;  // --record; a new player's when not given
    const Args* args = nullptr;          // for the screen's own options
    std::shared_ptr<void> keep;          // set by the builder
};

struct ShotScreen {
    const char* name;
    // Options of this screen beyond the shared ones, with the number of values each takes.
    std::vector<std::pair<std::string, int>> options;
    // Builds the screen; CliError on bad input or when it cannot be built.
    void (*build)(ShotRequest& request);
};

const std::vector<ShotScreen>& shotScreens();

struct ShotScreenRegistrar {
    explicit ShotScreenRegistrar(ShotScreen screen);
};

#define ORVANTA_SHOT_SCREEN(ident, screen) \
    static const ::cli::ShotScreenRegistrar ident##_shot { screen }

}  // namespace cli
