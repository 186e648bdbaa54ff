// Replays on the real binary: an attempt recorded by play and played again by replay, in another
// process and without the bot, reports the same result and the same state hash every second —
// over all modes and board shapes, across reshuffles of the wheel, with boosters and play-ons.
// A replay that is not the recording's (another clock, another touch) is told apart.
#include "cli_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// `text` with its first line that starts with `prefix` replaced by `line`.
std::string replaceLine(std::string text, const std::string& prefix, const std::string& line) {
    const size_t at = text.find("\n" + prefix) + 1;
    EXPECT_NE(at, 0u) << prefix;
    return text.replace(at, text.find('\n', at) - at, line);
}

// What play printed, as replay prints it for a matching replay.
std::string withHashesMatch(std::string playOut) {
    return playOut.substr(0, playOut.rfind('}')) + ",\"hashesMatch\":true}\n";
}

struct Attempt {
    const char* index;
    const char* mode;
    const char* variant;
    const char* seed;
    std::vector<std::string> extra;
};

class ReplayCli : public ::testing::Test {
  protected:
    // play with --record-replay into `file`; its output.
    CliRun record(const Attempt& a, const std::string& file) {
        std::vector<std::string> args = {"play",      "--index", a.index,  "--mode", a.mode,
                                         "--variant", a.variant, "--seed", a.seed};
        args.insert(args.end(), a.extra.begin(), a.extra.end());
        args.insert(args.end(), {"--record-replay", file});
        return runCli(args);
    }
    glint_test::TempDir dir;
};

TEST_F(ReplayCli, AReplayPlaysTheRecordedAttemptAgainFrameForFrame) {
    // Every mode and every board shape; a milestone; the random bot; boosters and play-ons;
    // attempts whose dead boards spin the wheel.
    const Attempt cases[] = {
        {"0", "0", "0", "42", {}},
        {"14", "0", "0", "3", {}},
        {"6", "1", "3", "7", {}},
        {"80", "1", "3", "5", {}},
        {"50", "2", "1", "3", {}},
        {"9", "2", "1", "5", {"--bot", "random"}},
        {"23", "0", "2", "11", {"--boosters"}},
        {"41", "2", "4", "3", {"--boosters", "--play-on"}},
        {"75", "1", "1", "9", {"--play-on"}},
    };
    int reshuffled = 0;
    for (const Attempt& a : cases) {
        SCOPED_TRACE(std::string(a.index) + " " + a.mode + " " + a.variant + " " + a.seed);
        const std::string file = dir.file(std::string("attempt-") + a.index + ".replay");
        const CliRun played = record(a, file);
        ASSERT_EQ(played.status, 0) << played.err;
        const CliRun again = runCli({"replay", file});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, withHashesMatch(played.out));
        EXPECT_EQ(again.err, "");
        if (played.out.find("\"reshuffles\":0,") == std::string::npos) ++reshuffled;
    }
    EXPECT_GE(reshuffled, 2);  // the table keeps attempts that go through the wheel
}

TEST_F(ReplayCli, AReplayOnAnotherClockOrWithAnotherTouchDoesNotMatch) {
    // Three dead boards: the wheel reseeds the generator from the clock each time.
    const std::string file = dir.file("wheel.replay");
    const CliRun played = record({"80", "1", "3", "5", {}}, file);
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_EQ(played.out.find("\"reshuffles\":0,"), std::string::npos) << played.out;
    const std::string text = glint_test::readFile(file);
    const size_t touch = text.find("\nt ") + 1;
    const std::string firstTouch = text.substr(touch, text.find('\n', touch) - touch);

    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a second later", replaceLine(text, "clock ", "clock 1767225601")},
        {"the first touch elsewhere",
         replaceLine(text, firstTouch, firstTouch.substr(0, firstTouch.rfind(' ')) + " 20")},
        {"another seed", replaceLine(text, "seed ", "seed 6")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glint_test::writeFile(file, c.text);
        const CliRun again = runCli({"replay", file});
        // A failed check: the object all the same, and exit status 1 for the scripts.
        EXPECT_EQ(again.status, 1) << again.err;
        EXPECT_EQ(again.err, "");
        EXPECT_NE(again.out.find("\"hashesMatch\":false,\"firstMismatchFrame\":"),
                  std::string::npos)
            << again.out;
    }
}

TEST_F(ReplayCli, TheMovesOfAReplayAreCountedFromItsTouches) {
    // The header's tally edited: the replay still reports the moves its touches make.
    const std::string file = dir.file("moves.replay");
    const CliRun played = record({"50", "2", "1", "3", {}}, file);
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string moves = played.out.substr(played.out.find("\"moves\":"));
    const std::string count = moves.substr(8, moves.find(',') - 8);
    ASSERT_NE(count, "0");
    glint_test::writeFile(file, replaceLine(glint_test::readFile(file), "moves ", "moves 9999"));
    const CliRun again = runCli({"replay", file});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, withHashesMatch(played.out));
}

TEST_F(ReplayCli, BadReplayFilesAndArgumentsGetOneErrorLine) {
    const std::string damaged = dir.file("damaged.replay");
    glint_test::writeFile(damaged, "orvanta-replay 1\nlevel 3\nmode 9\n");
    const std::string folder = dir.file("folder");
    glint_test::writeFile(folder + "/x", "");
    // Replays are read and written only as regular files: a FIFO is neither waited on nor
    // replaced.
    const std::string fifo = dir.file("fifo.replay");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    expectBadInput({
        {"replay", fifo},
        {"play", "--index", "0", "--mode", "0", "--variant", "0", "--seed", "1", "--max-frames",
         "60", "--record-replay", fifo},
        {"replay"},
        {"replay", dir.file("missing.replay")},
        {"replay", damaged},
        {"replay", folder},
        {"replay", damaged, "extra"},
        {"play", "--index", "0", "--mode", "0", "--variant", "0", "--seed", "1", "--record-replay",
         dir.file("no/such/folder/x.replay")},
        {"play", "--index", "0", "--mode", "0", "--variant", "0", "--seed", "1", "--record-replay"},
    });
    const CliRun bad = runCli({"replay", damaged});
    EXPECT_NE(bad.err.find(damaged + ": line 3: mode must be"), std::string::npos) << bad.err;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
