// A separate process for the record-safety tests: plays a level on the in-level screen, on the
// real record and store of ORVANTA_WRITABLE_DIR, and is killed (SIGKILL, no exit hooks, no last
// save) the moment the panel it waits for is up.
//
//   level_attempt_tool LEVEL MODE VARIANT SEED won    the screen bot wins the level
//   level_attempt_tool LEVEL MODE VARIANT SEED lost   nobody plays; the offer is refused
//
// Exit status 3 when the level ended on another panel (or not at all).
#include "level_session.h"
#include "screen_player.h"
#include "screens/PageGame.h"

#include "glint/log.h"

#include <csignal>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    ScreenDef def;
    def.level = {std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]),
                 static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10))};
    def.memoryOnly = false;
    def.virtualClockStart = 1767225600;
    const int kind = std::string(argv[5]) == "won" ? 1 : 3;
    LevelSession session;
    if (!session.open(def)) return 2;
    AttemptDef attempt;
    attempt.seed = def.level.seed;
    // Without moves the clock runs out; the player only answers the panels.
    attempt.moves = kind == 1;
    ScreenPlayer player(attempt);
    for (int frame = 0; frame < 200000 && player.step(); ++frame) {
        session.frames(1);
        PageGame* page = session.page();
        if (page && page->panel() && page->isPanelOpen() && page->panelKindOf() == kind)
            std::raise(SIGKILL);
    }
    return 3;
}
