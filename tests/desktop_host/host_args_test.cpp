// The desktop host's command line: each mode with its options, --data-dir wherever it stands,
// help, and every kind of bad argument stopping the program with a message.
#include "host_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the program name in front, as main's argv has it, so {"--frames", "0"} goes in with a count
// of 3. The vector is taken by value, so the insertion leaves the caller's list alone. No null
// pointer follows the last argument, which means the count alone marks the end.
HostArgs read(std::vector<const char*> args) {
    args.insert(args.begin(), "orvanta");
    return readHostArgs(static_cast<int>(args.size()), args.data());
}

TEST(HostArgs, EachModeWithItsOptions) {
    // --data-dir stands twice, once between two of the game's own options and once after --shot,
    // so its place must not cut the mode's options short.
    HostArgs game = read({"--frames", "60", "--data-dir", "d1", "--shot", "a.png", "--data-dir",
                          "d2", "--allow-offscreen"});
    // An empty exitCode means the program should go on. The assert stops here otherwise, since the
    // fields below would mean nothing, and prints the message that tells why.
    ASSERT_FALSE(game.exitCode) << game.message;
    EXPECT_EQ(game.mode, HostArgs::Mode::Game);
    EXPECT_EQ(game.dataDir, "d2");  // the last one counts
    EXPECT_EQ(game.game.frames, 60u);
    EXPECT_EQ(game.game.shot, "a.png");
    EXPECT_TRUE(game.game.allowOffscreen);

    // The four numbers after --level are taken in order as level, mode, variant and seed. 104 is
    // the highest level accepted, as 105 is refused in the test below, and 4294967295 is the
    // largest 32-bit unsigned value, which a signed parse would lose.
    HostArgs level = read({"--bot", "--level", "104", "2", "4", "4294967295", "--boosters",
                           "--frames", "9", "--data-dir", "d"});
    ASSERT_FALSE(level.exitCode) << level.message;
    EXPECT_EQ(level.mode, HostArgs::Mode::Level);
    EXPECT_EQ(level.level.level.level, 104);
    EXPECT_EQ(level.level.level.mode, 2);
    EXPECT_EQ(level.level.level.variant, 4);
    EXPECT_EQ(level.level.level.seed, 4294967295u);
    EXPECT_TRUE(level.level.bot && level.level.boosters);
    EXPECT_EQ(level.level.window.frames, 9u);
    EXPECT_EQ(level.dataDir, "d");

    // --speed comes before --replay, so the mode has to be found before its options are judged. 16
    // is the top speed, and 100000000 frames pass here although --level refuses 1000001: the limit
    // belongs to the mode.
    HostArgs replay = read({"--speed", "16", "--replay", "a.replay", "--frames", "100000000",
                            "--shot", "end.png", "--allow-offscreen"});
    ASSERT_FALSE(replay.exitCode) << replay.message;
    EXPECT_EQ(replay.mode, HostArgs::Mode::Replay);
    EXPECT_EQ(replay.replay.file, "a.replay");
    EXPECT_EQ(replay.replay.speed, 16);
    EXPECT_EQ(replay.replay.window.frames, 100000000u);
    EXPECT_EQ(replay.replay.window.shot, "end.png");
    EXPECT_TRUE(replay.replay.window.allowOffscreen);

    // No --demo is given: the demo's own options are enough to choose the mode. Seed 0 is a value
    // like another, while frames stays 0 because it was not given.
    HostArgs demo = read({"--nodes", "5", "--headless", "--seed", "0"});
    ASSERT_FALSE(demo.exitCode) << demo.message;
    EXPECT_EQ(demo.mode, HostArgs::Mode::Demo);
    EXPECT_TRUE(demo.demo.headless);
    EXPECT_EQ(demo.demo.nodes, 5);
    EXPECT_EQ(demo.demo.seed, 0u);
    EXPECT_EQ(demo.demo.frames, 0u);
}

TEST(HostArgs, HelpAndBadArgumentsStopWithTheirMessage) {
    // starts holds only the beginning of the message, so the rest of a help text or error can
    // change without touching the table.
    struct Case {
        std::vector<const char*> args;
        int code;
        const char* starts;
    };
    // Code 0 goes with help and 2 with a bad argument. Help wins over an incomplete line: --level
    // --help gives the level usage although the four numbers are absent.
    const Case cases[] = {
        {{"--help"}, 0, "usage: orvanta [--data-dir DIR]"},
        {{"--level", "0", "0", "0", "0", "-h"}, 0, "usage: orvanta --level"},
        {{"--demo", "--help"}, 0, "usage: orvanta --demo"},
        {{"--data-dir"}, 2, "orvanta: --data-dir needs a folder"},
        {{"--frames", "0"}, 2, "orvanta: bad value '0' for --frames"},
        {{"--data-dir", ""}, 2, "orvanta: --data-dir needs a folder, not an empty name"},
        {{"--frames"}, 2, "orvanta: --frames needs a value"},
        {{"--shot"}, 2, "orvanta: --shot needs a value"},
        {{"--nope"}, 2, "orvanta: unknown option '--nope'"},
        {{"--level", "--help"}, 0, "usage: orvanta --level"},
        {{"--frames", "5", "--shot", "a.png", "x"}, 2, "orvanta: unknown option 'x'"},
        {{"--shot", "a.png", "--allow-offscreen"}, 2, "orvanta: --shot needs --frames"},
        {{"--level", "105", "0", "0", "0"}, 2, "orvanta: --level needs LEVEL MODE VARIANT SEED"},
        {{"--level", "1", "0", "0"}, 2, "orvanta: --level needs LEVEL MODE VARIANT SEED"},
        {{"--level", "1", "0", "0", "0", "--level", "2", "0", "0", "0"},
         2,
         "orvanta: unknown option '--level'"},
        {{"--level", "1", "0", "0", "0", "--boosters"}, 2, "orvanta: --boosters goes with --bot"},
        {{"--level", "1", "0", "0", "0", "--frames", "1000001"}, 2, "orvanta: bad value"},
        {{"--demo", "--data-dir", "d"}, 2, "orvanta: unknown option '--data-dir'"},
        {{"--replay", "a", "--help"}, 0, "usage: orvanta --replay FILE"},
        {{"--replay"}, 2, "orvanta: unknown or incomplete option '--replay'"},
        {{"--replay", "a", "--replay", "b"}, 2, "orvanta: unknown or incomplete option"},
        {{"--replay", "a", "--speed", "17"}, 2, "orvanta: --speed takes 1 to 16, not '17'"},
        {{"--replay", "a", "--shot", "x.png"}, 2, "orvanta: --shot needs --frames"},
        {{"--replay", "a", "--level", "1", "0", "0", "0"}, 2, "orvanta: unknown or incomplete"},
        {{"--replay", "a", "--data-dir", "d"}, 2, "orvanta: --data-dir does not go with --replay"},
        {{"--headless", "--nodes", "100001"}, 2, "orvanta: bad value '100001' for --nodes"},
        {{"--demo", "--seed"}, 2, "orvanta: --seed needs a value"},
    };
    for (const Case& c : cases) {
        HostArgs a = read(c.args);
        std::string args;
        for (const char* s : c.args) args += std::string(s) + " ";
        // This tests that a code is present, not that it is nonzero, so help with code 0 passes.
        // It must come before the dereference below, which needs a value.
        ASSERT_TRUE(a.exitCode) << args;
        EXPECT_EQ(*a.exitCode, c.code) << args;
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for a message with this prefix and npos for any other.
        EXPECT_EQ(a.message.rfind(c.starts, 0), 0u) << args << "\n" << a.message;
        // What is wrong, in one line that says where the help is.
        if (c.code == 2) {
            // The first line break must also be the last character: "ab\n" has size 3 and its
            // break at 2. A second line would put the first break earlier, and a message without a
            // break gives npos.
            EXPECT_EQ(a.message.find('\n'), a.message.size() - 1) << args << "\n" << a.message;
            EXPECT_NE(a.message.find("(see orvanta "), std::string::npos) << a.message;
        }
    }
}

}  // namespace
