// replay: an attempt played again from its replay file — the recorded touches on the same
// level, record and run clock, no bot — reporting what play reported, and whether the state
// hash of every second and of the end matched the recording (exit 1 when one did not).
#include "attempt_json.h"
#include "cli.h"
#include "replay_run.h"

#include "glint/log.h"

#include <string>

namespace {

void runReplay(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {});
    const std::string path = args.next("replay file");
    args.finish();
    Replay replay;
    std::string error;
    if (!readReplayFile(path, replay, error)) throw cli::CliError(error);

    // The engine's diagnostics would otherwise reach stderr, which belongs to the error line.
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    ReplayedAttempt again;
    if (!replayAttempt(replay, again, error)) throw cli::CliError(error);

    out.beginObject();
    cli::attemptFields(out, again.result);
    out.key("hashesMatch").boolean(again.hashesMatch);
    if (!again.hashesMatch) out.field("firstMismatchFrame", again.firstMismatch);
    out.endObject();
    // A replay that played differently is a failed check, whatever a script reads of the object.
    if (!again.hashesMatch) out.setExitStatus(1);
}

}  // namespace

ORVANTA_CLI_COMMAND(replay, "replay", "replay FILE", runReplay);
