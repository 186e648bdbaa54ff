// orvanta-cli play and shot on the real binary: attempts on the real in-level screen end on a
// panel with the board's invariants kept, the same arguments give the same attempt, shots are
// pictures of the window's size, and bad input gets the error contract.
#include "cli_runner.h"

#include "glint/image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the command-line program as a child would be run from a shell and judges it by exit status,
// output and error text. The play tests build their argument lists here: level holds index, mode,
// variant and seed in that order and must have four entries, and extra options go on the end. The
// shot tests draw into per-process temporary files, then read the picture back from disk instead
// of relying on the reported size alone. Refused command lines go through a shared check in both
// halves.
std::vector<std::string> playArgs(const std::vector<std::string>& level,
                                  const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"play",      "--index", level[0], "--mode", level[1],
                                     "--variant", level[2],  "--seed", level[3]};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Attempts over the modes and shapes, with boosters and play-ons: each ends on its won or lost
// panel and the board's invariants held through every frame.
TEST(CliPlay, AttemptsEndOnAPanelWithTheBoardsRulesKept) {
    struct Case {
        std::vector<std::string> level, extra;
    };
    const Case cases[] = {{{"0", "0", "0", "42"}, {}},
                          {{"6", "1", "3", "7"}, {}},
                          {{"9", "2", "1", "5"}, {"--bot", "random"}},
                          {{"23", "0", "2", "11"}, {"--boosters"}},
                          {{"41", "2", "4", "3"}, {"--boosters", "--play-on"}},
                          {{"75", "1", "1", "9"}, {"--play-on"}},
                          // Won: the first booster unlocks and its shop page covers the panel.
                          {{"50", "2", "1", "3"}, {}}};
    for (const Case& c : cases) {
        const std::vector<std::string> args = playArgs(c.level, c.extra);
        // The option values sit at the even places after "play", so the first case is traced as "0
        // 0 0 42".
        SCOPED_TRACE(args[2] + " " + args[4] + " " + args[6] + " " + args[8]);
        CliRun run = runCli(args);
        // An ASSERT leaves the whole test, so the remaining cases are not run once an attempt
        // exits with an error.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Fields are compared as raw JSON text: a string keeps its quotes, while numbers, true and
        // [] stand bare.
        const std::string panel = jsonField(run.out, "panel");
        EXPECT_TRUE(panel == "\"won\"" || panel == "\"lost\"") << run.out;
        EXPECT_EQ(jsonField(run.out, "won"), panel == "\"won\"" ? "true" : "false");
        EXPECT_EQ(jsonField(run.out, "violations"), "[]") << run.out;
        // An empty result counts as a missing field. The numbers below need the text, as std::stoi
        // throws on an empty string.
        for (const char* key :
             {"stars", "score", "used", "budget", "target", "frames", "moves", "reshuffles"})
            EXPECT_NE(jsonField(run.out, key), "") << key;
        EXPECT_GT(std::stoi(jsonField(run.out, "moves")), 0);
        // Ended by its panel, not by running out of frames.
        EXPECT_LT(std::stoi(jsonField(run.out, "frames")), 200000);
    }
}

TEST(CliPlay, TheSameArgumentsPlayTheSameAttempt) {
    const std::vector<std::string> args = playArgs({"30", "2", "3", "8"}, {"--boosters"});
    CliRun first = runCli(args), second = runCli(args);
    ASSERT_EQ(first.status, 0) << first.err;
    // The whole output is compared, so a difference in any reported count, score or panel fails
    // the test.
    EXPECT_EQ(first.out, second.out);
}

TEST(CliPlay, BadInputIsRefused) {
    // Each list is one command line. The second lacks only its seed; the later ones spoil one
    // value or option of an otherwise complete call. Index 105 is one past the last level, since
    // indices start at 0, and --boosters is a switch that takes no value.
    expectBadInput({{"play"},
                    {"play", "--index", "0", "--mode", "0", "--variant", "0"},
                    playArgs({"105", "0", "0", "1"}),
                    playArgs({"0", "3", "0", "1"}),
                    playArgs({"0", "0", "5", "1"}),
                    playArgs({"0", "0", "0", "-1"}),
                    playArgs({"0", "0", "0", "1"}, {"--bot", "clever"}),
                    playArgs({"0", "0", "0", "1"}, {"--max-frames", "0"}),
                    playArgs({"0", "0", "0", "1"}, {"--record", "not a record"}),
                    playArgs({"0", "0", "0", "1"}, {"--boosters", "yes"})});
}

class CliShot : public ::testing::Test {
  protected:
    // Only builds a path and creates nothing. The process id keeps test processes running side by
    // side apart, and the name keeps the files of one process apart.
    std::string file(const std::string& name) {
        return (std::filesystem::temp_directory_path() /
                ("cli-shot-" + std::to_string(::getpid()) + "-" + name + ".png"))
            .string();
    }
};

TEST_F(CliShot, TheGameScreenIsAPictureOfTheWindow) {
    struct Case {
        const char* size;
        int width, height;
        std::vector<std::string> extra;
    };
    // The first and last cases share a size and therefore a file name, which is why each pass
    // removes its picture before the next begins.
    const Case cases[] = {{"720x1280", 720, 1280, {}},
                          {"960x1280", 960, 1280, {"--mode", "2", "--index", "4"}},
                          {"720x1280", 720, 1280, {"--panel", "pause"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string out = file(c.size);
        std::vector<std::string> args = {"shot", "--screen", "game", "--out",
                                         out,    "--size",   c.size};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        CliRun run = runCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(jsonField(run.out, "width"), std::to_string(c.width));
        EXPECT_EQ(jsonField(run.out, "height"), std::to_string(c.height));
        std::optional<glint::Image> image = glint::loadPngFile(out);
        // Must stay an ASSERT: the lines below dereference the optional, which is empty when the
        // picture could not be loaded.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        // Real pixels: the top bar's purple and the board's dark blue are not one colour.
        EXPECT_NE(image->pixel(c.width / 2, 20).b, image->pixel(c.width / 2, c.height / 2).b);
        std::filesystem::remove(out);
    }
}

TEST_F(CliShot, BadInputIsRefused) {
    const std::string out = file("bad");
    // In order: no screen, no output, an unknown screen, a size that is not a number pair, a size
    // too small, an unknown panel, zero frames and a directory that does not exist.
    expectBadInput({{"shot", "--out", out},
                    {"shot", "--screen", "game"},
                    {"shot", "--screen", "nowhere", "--out", out},
                    {"shot", "--screen", "game", "--out", out, "--size", "big"},
                    {"shot", "--screen", "game", "--out", out, "--size", "10x10"},
                    {"shot", "--screen", "game", "--out", out, "--panel", "menu"},
                    {"shot", "--screen", "game", "--out", out, "--frames", "0"},
                    {"shot", "--screen", "game", "--out", "/nonexistent-dir/x.png"}});
    // The cases that name this path must be refused without leaving a file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliShot, APictureReplacesOnlyAMissingOrARegularFile) {
    namespace fs = std::filesystem;
    const std::string fifo = file("fifo"), link = file("link"), target = file("target");
    // mkfifo fails on a path that already exists, so a leftover from an earlier process with the
    // same id has to go first. The link below is cleared for the same reason.
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The temporary stream closes at the end of this statement, so the text is on disk before any
    // shot runs.
    std::ofstream(target) << "a file the link points at";
    fs::remove(link);
    fs::create_symlink(target, link);
    struct Case {
        std::string out;
        const char* kind;
    };
    const Case cases[] = {
        {fifo, "a FIFO"}, {link, "a symbolic link"}, {"/dev/null", "a character device"}};
    for (const Case& c : cases) {
        CliRun run = runCli({"shot", "--screen", "title", "--out", c.out});
        EXPECT_EQ(run.status, 2) << c.out;
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("refusing to replace " + c.out + ": it is " + c.kind),
                  std::string::npos)
            << run.err;
    }
    // The refusal must also leave the three paths as they were, so each is checked for its kind
    // again.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A picture written through the link would leave the link itself intact, so only the target's
    // text can show that nothing followed it.
    std::ifstream in(target);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "a file the link points at");
    // Removing a symbolic link does not remove what it points at, so the target is listed
    // separately.
    for (const std::string& f : {fifo, link, target}) fs::remove(f);
}

}  // namespace
