// level: the board of a level right after its start-up sequence, as the game generates it from
// a seed — shape, pieces, ice, refill flow and rings — and, with --draw, a picture of it.
#include "asset_folder.h"
#include "cli.h"
#include "game_args.h"
#include "level/game_rules.h"
#include "level_draw.h"
#include "screens/level_preview.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <string>

namespace {

// Writes the set as an array of [x, y] pairs, in the order the set iterates.
void positions(cli::JsonWriter& out, const char* name, const PosSet& set) {
    out.key(name).beginArray();
    for (POS p : set) out.beginArray().number(p.x).number(p.y).endArray();
    out.endArray();
}

// Writes one string per row of the board, as boardGrid renders the chosen layer.
void grid(cli::JsonWriter& out, const char* name, mGame& board, BoardGrid what) {
    out.key(name).beginArray();
    for (const std::string& row : boardGrid(board, what)) out.string(row);
    out.endArray();
}

// Everything that can fail, the start of the board and the drawing included, comes before the
// first JSON call. An error thrown here reaches runCommandLine, which then prints the error line
// and no object.
void runLevel(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--index", 1},
                                       {"--mode", 1},
                                       {"--variant", 1},
                                       {"--seed", 1},
                                       {"--rows", 1},
                                       {"--draw", 1}});
    // The command takes options and no positional words, so the tokens can be closed before any
    // option is read.
    args.finish();
    LevelSetup setup;
    // Indexes start at 0, so the highest one accepted is the count less one; mode and variant
    // follow the same rule.
    setup.level =
        static_cast<int>(cli::requiredInteger(args, "--index", 0, GameRules::kLevelCount - 1));
    setup.mode =
        static_cast<int>(cli::requiredInteger(args, "--mode", 0, GameRules::kModeCount - 1));
    setup.variant =
        static_cast<int>(cli::requiredInteger(args, "--variant", 0, GameRules::kVariantCount - 1));
    // The range is checked on the wider integer first, so the cast to 32 bits cannot change the
    // seed.
    setup.seed = static_cast<uint32_t>(cli::requiredInteger(args, "--seed", 0, UINT32_MAX));
    // Leaving out --rows gives 0, which the failure branch below reads as "not given".
    setup.rows = static_cast<int>(
        cli::optionalInteger(args, "--rows", BoardLimits::kMinRows, BoardLimits::kMaxRows, 0));
    std::optional<std::string> drawTo = args.value("--draw");
    setup.lookOnly = true;  // the board is shown as its start-up leaves it, never played

    // The engine's diagnostics would otherwise reach stderr, which belongs to the error line.
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    // The asset folder must be on the search path before start(), which needs the in-level layout
    // from the asset pack when no row count is given.
    glint::FileUtils::shared().addSearchPath(assetDirectory());

    LevelPreview preview;
    if (!preview.start(setup)) {
        // The same failure gets two messages: without --rows the layout is the thing to name, and
        // the user can get past it by giving a height.
        if (setup.rows == 0)
            throw cli::CliError(
                "cannot read the in-level layout from the asset pack (give --rows)");
        throw cli::CliError("the board did not start");
    }
    // The board is dereferenced only after start() has succeeded, and it is reached through
    // preview, which has to stay alive until the last field is written.
    mGame& board = *preview.board();
    if (drawTo) {
        std::string error;
        if (!drawLevel(board, *drawTo, &error))
            throw cli::CliError("cannot draw " + *drawTo + ": " + error);
    }

    out.beginObject();
    out.field("target", board.targetOf()).field("budget", board.budgetOf());
    out.field("rows", mGame::ghigh).field("cols", mGame::gwith);
    // The origin is a static of mGame rather than part of this board, so it is read after start().
    out.key("origin").beginArray().number(mGame::_ms_orgin.x).number(mGame::_ms_orgin.y).endArray();
    out.field("colours", GameRules::colourCount(setup.level));
    // The order is fixed: the kind for true comes first, then the kind for false.
    out.key("itemKinds")
        .beginArray()
        .number(board.itemKind(true))
        .number(board.itemKind(false))
        .endArray();
    grid(out, "shape", board, BoardGrid::Shape);
    grid(out, "types", board, BoardGrid::Types);
    grid(out, "ice", board, BoardGrid::Ice);
    positions(out, "spawnCells", board.spawnCellSet());
    positions(out, "exitCells", board.exitCellSet());
    // Each feed is four numbers, the cell and then its source: [2, 3, 2, 4] says that cell (2, 3)
    // is fed from (2, 4).
    out.key("feeds").beginArray();
    for (POS p : board.feedMap().cells()) {
        // The lookup result can be dereferenced because p comes from the cells of the same map.
        const POS& src = *board.feedMap().find(p);
        out.beginArray().number(p.x).number(p.y).number(src.x).number(src.y).endArray();
    }
    out.endArray();
    out.key("rings").beginArray();
    // All five rings are written, an empty one as an empty array, so a ring's place in the output
    // is its index.
    for (int i = 0; i < 5; ++i) {
        hc_queue<POS>& ring = board.ringAt(i);
        out.beginArray();
        for (int k = 0; k < ring.size(); ++k)
            out.beginArray().number(ring[k].x).number(ring[k].y).endArray();
        out.endArray();
    }
    out.endArray();
    out.field("pattern", board.shapePatternOf());
    out.field("iceCount", board.iceCountOf());
    out.field("frames", preview.startFrames());
    if (drawTo) out.field("file", *drawTo);
    out.endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(level, "level",
                    "level --index L --mode M --variant V --seed S [--rows H] [--draw FILE.png]",
                    runLevel);
