// The replay file: what is written reads back the same (touch points to the last bit), and a
// damaged or edited file is refused with the line and what is wrong.
#include "replay_file.h"
#include "record/PageData.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The one well-formed replay the tests below share. The edits further down match its text
// literally and name its line numbers, so changing a value here, or adding a line to the format,
// means going through the table of damaged files too.
Replay sample() {
    Replay r;
    // The seed is above 2147483647, so it survives only if it is written and read as an unsigned
    // 32-bit number.
    r.level = LevelSetup{.level = 50, .mode = 2, .variant = 1, .seed = 4000000000u};
    r.bot = BoardBot::Style::Random;
    r.boosters = true;
    r.maxFrames = 20000;
    r.clockStart = 1767225600;
    r.window = glint::Size(768.f, 1024.f);
    r.record.reset();
    r.record.jewels = 77;
    r.moves = 3;
    r.boostersUsed = 1;
    // Points that need every bit of a float, one touch after the last frame, touches on both
    // sides of a hash.
    r.touches = {{59, glint::TouchPhase::Began, 0, {0.1f, 1.f / 3.f}},
                 {60, glint::TouchPhase::Moved, 0, {-7.25f, 1e-7f}},
                 {60, glint::TouchPhase::Ended, 0, {384.f, 640.f}},
                 {125, glint::TouchPhase::Cancelled, 5, {99999.9f, 0.f}}};
    // The first hash starts with a zero digit, which the writer has to keep for the text to hold
    // 16 digits; the second fills all 64 bits.
    r.hashes = {0x0123456789abcdefull, 0xffffffffffffffffull};
    // Hashes come every 60 frames, so 125 frames need 125 / 60 = 2 of them, after frames 60 and
    // 120. This must agree with the two hashes above or the parser refuses the text.
    r.frames = 125;
    r.endHash = 42;
    return r;
}

// Compares field by field with EXPECT, so one run shows every field that differs. A field added to
// Replay needs its own line here, or losing it between writing and reading can go unnoticed.
void expectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.level.level, b.level.level);
    EXPECT_EQ(a.level.mode, b.level.mode);
    EXPECT_EQ(a.level.variant, b.level.variant);
    EXPECT_EQ(a.level.seed, b.level.seed);
    EXPECT_EQ(a.bot, b.bot);
    EXPECT_EQ(a.boosters, b.boosters);
    EXPECT_EQ(a.playOn, b.playOn);
    EXPECT_EQ(a.maxFrames, b.maxFrames);
    EXPECT_EQ(a.clockStart, b.clockStart);
    EXPECT_EQ(a.window, b.window);
    // Records are compared by their encoded text. Encoding works on local copies, so the replays
    // passed in stay as they are whatever encode does to its argument.
    PlayerRecord ra = a.record, rb = b.record;
    EXPECT_EQ(PageData::encode(ra), PageData::encode(rb));
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.boostersUsed, b.boostersUsed);
    EXPECT_EQ(a.touches, b.touches);
    EXPECT_EQ(a.hashes, b.hashes);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.endHash, b.endHash);
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay r = sample();
    const std::string text = replayText(r);
    Replay back;
    std::string error;
    ASSERT_TRUE(parseReplay(text, back, error)) << error << "\n" << text;
    expectSame(r, back);
    // Writing the parsed replay again must give identical text, which also covers anything the
    // writer prints that expectSame does not look at.
    EXPECT_EQ(replayText(back), text);
    // The hash after frame 60 stands between the touches before frame 60 and those after it.
    EXPECT_LT(text.find("t 59 down"), text.find("h 60 0123456789abcdef"));
    // A touch stamped 60 comes after the hash of frame 60, though both carry the same number; the
    // parser relies on this order as well.
    EXPECT_LT(text.find("h 60 0123456789abcdef"), text.find("t 60 move"));
}

TEST(ReplayFile, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    std::string text = replayText(sample());
    std::string edited = "# recorded on a designer's machine\r\n\r\n";
    // Rebuilds the text line by line with \r\n ends. The walk needs the text to end in a newline:
    // a failed find would give npos, and npos + 1 is 0, which starts it over.
    for (size_t at = 0; at < text.size();) {
        const size_t nl = text.find('\n', at);
        edited += text.substr(at, nl - at) + "\r\n";
        // Puts an indented comment and a line of blanks right after the header line, while the
        // comment added before the loop comes ahead of it, so neither place may upset the parser.
        if (at == 0) edited += "   # the level\n\t\n";
        at = nl + 1;
    }
    Replay back;
    std::string error;
    ASSERT_TRUE(parseReplay(edited, back, error)) << error;
    expectSame(sample(), back);
}

// The sample's text with `from` replaced by `to` (the first time it appears).
std::string edit(const std::string& from, const std::string& to) {
    std::string text = replayText(sample());
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE does not stop the function, and replace at npos would throw, so a missing `from`
    // returns the text unedited; the test has already been marked as failed by then.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The sample's text with the line that starts with `prefix` replaced by `line`.
std::string lineReplaced(const std::string& prefix, const std::string& line) {
    // Searching for a newline plus the prefix matches only at the start of a line, so the first
    // line cannot be chosen. It suits lines such as the record, whose long value is not spelled
    // out in the test; the prefix has to be present.
    std::string text = replayText(sample());
    const size_t at = text.find("\n" + prefix) + 1;
    return text.replace(at, text.find('\n', at) - at, line);
}

TEST(ReplayFile, DamagedOrEditedFilesAreRefusedWithTheLineAndTheReason) {
    const std::string whole = replayText(sample());
    struct Case {
        std::string text;
        std::string error;  // what the message must hold
    };
    const Case cases[] = {
        {"", "empty file"},
        {"hello\n", "line 1: not a replay"},
        {edit("orvanta-replay 1", "orvanta-replay 2"), "line 1: replay version 2 is not supported"},
        {edit("level 50", "level 105"), "line 2: level must be a whole number from 0 to 104"},
        {edit("mode 2", "mode two"), "line 3: mode must be"},
        {edit("seed 4000000000", "seed 4294967296"), "line 5: seed"},
        {edit("bot random", "bot clever"), "line 6: bot must be greedy, random or search"},
        {edit("boosters yes", "boosters 1"), "line 7: boosters must be yes or no"},
        {edit("window 768 1024", "window 768"), "line 11: 'window' takes 2 values, not 1"},
        {lineReplaced("record ", "record QUJD"), "line 12: record is not a whole saved record"},
        {edit("moves 3\n", ""), "'moves' is missing"},
        {edit("moves 3\n", "moves 3\nmoves 4\n"), "line 14: 'moves' given twice"},
        {edit("h 60", "seed 9\nh 60"), "line 16: 'seed' after the touches"},
        {edit("t 59 down", "x 59 down"), "line 15: unknown line 'x'"},
        {edit("t 59 down 0", "t 59 press 0"), "line 15: a touch is down, move, up or cancel"},
        {edit("t 59 down 0", "t 59 down 64"), "line 15: a finger must be"},
        {edit("0.1 ", "nan "), "line 15: a touch's x and y are numbers within"},
        {edit("0.1 ", "1e9 "), "line 15: a touch's x and y are numbers within"},
        {edit("t 59 down", "t 61 down"), "line 16: touches and hashes must come in frame order"},
        {edit("h 60 0123456789abcdef", "h 60 0123456789abcdeg"), "line 16: a hash is 16 hex"},
        {edit("h 60 0123456789abcdef\n", ""), "line 18: the hash after frame 60 should come next"},
        {edit("h 120", "h 180"), "line 19: the hash after frame 120 should come next"},
        {edit("end 125", "end 119"),
         "line 21: the end after frame 119 needs 1 hashes before it, not 2"},
        {edit("end 125", "end 20001"), "line 21: the end after max-frames (20000)"},
        {edit("t 125 cancel", "t 126 cancel"), "line 21: a touch after the end"},
        {whole + "t 125 up 0 1 1\n", "line 22: nothing may follow the end line"},
        {whole.substr(0, whole.find("end ")), "no end line: the replay was cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Replay out;
        // A value the sample never holds, so the check at the end of the loop can tell an
        // untouched result from a partly filled one.
        out.moves = -5;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(out.moves, -5);  // nothing of a refused file is taken
    }
}

// Covers the disk side: a round trip through a file, then errors for a missing file, a cut one and
// an unwritable path. Errors about content carry the path ahead of the parser's own message.
TEST(ReplayFile, FilesOnDiskAreWrittenWholeAndMissingOnesAreNamed) {
    glint_test::TempDir dir;
    const std::string path = dir.file("attempt.replay");
    std::string error;
    ASSERT_TRUE(writeReplayFile(path, sample(), error)) << error;
    // Written whole: the folder holds the replay and nothing it was made through.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().string(), path);
        ++files;
    }
    EXPECT_EQ(files, 1u);
    Replay back;
    ASSERT_TRUE(readReplayFile(path, back, error)) << error;
    expectSame(sample(), back);

    EXPECT_FALSE(readReplayFile(dir.file("none"), back, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(path, std::ios::trunc) << "orvanta-replay 1\nlevel 1\n";
    EXPECT_FALSE(readReplayFile(path, back, error));
    EXPECT_NE(error.find(path + ": no end line"), std::string::npos) << error;
    // A folder that cannot take the file: the error says so and nothing is left behind.
    EXPECT_FALSE(writeReplayFile(dir.file("missing/x.replay"), sample(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// countMoves sees only touches, not the board, so moves are inferred from how presses, drags and
// lifts follow each other.
TEST(ReplayFile, MovesAreCountedFromTheTouchesAsTheBotsMakeThem) {
    using P = glint::TouchPhase;
    const glint::Point a{100, 200}, b{180, 200};
    struct Case {
        const char* what;
        std::vector<ReplayTouch> touches;
        int moves;
    };
    // A press that moves is one move, even if cancelled or never lifted. A tap lifted on a later
    // frame is one move too, unless it directly follows another tap: lifted at 11 and pressed at
    // 12 makes a pair and one move, while lifted at 11 and pressed at 40 makes two. The table does
    // not fix where between those gaps the limit lies. A pair is used up once counted, so three
    // quick taps give 2, and a drag does not pair with the tap after it. Down and up within one
    // frame count as nothing and do not pair either.
    const Case cases[] = {
        {"a drag",
         {{10, P::Began, 0, a}, {11, P::Moved, 0, b}, {12, P::Moved, 0, b}, {13, P::Ended, 0, b}},
         1},
        {"two taps that swap a pair",
         {{10, P::Began, 0, a}, {11, P::Ended, 0, a}, {12, P::Began, 0, b}, {13, P::Ended, 0, b}},
         1},
        {"a tap that fires a piece, then another later",
         {{10, P::Began, 0, a}, {11, P::Ended, 0, a}, {40, P::Began, 0, b}, {41, P::Ended, 0, b}},
         2},
        {"a button pressed within one frame", {{10, P::Began, 0, a}, {10, P::Ended, 0, a}}, 0},
        {"a press, then a tap on the next frame",
         {{10, P::Began, 0, a}, {10, P::Ended, 0, a}, {11, P::Began, 0, b}, {12, P::Ended, 0, b}},
         1},
        {"a drag, then a tap right after it",
         {{10, P::Began, 0, a},
          {11, P::Moved, 0, b},
          {12, P::Ended, 0, b},
          {13, P::Began, 0, a},
          {14, P::Ended, 0, a}},
         2},
        {"a cancelled drag",
         {{10, P::Began, 0, a}, {11, P::Moved, 0, b}, {12, P::Cancelled, 0, b}},
         1},
        {"a drag the attempt ended in", {{10, P::Began, 0, a}, {11, P::Moved, 0, b}}, 1},
        {"a finger lifted that never went down", {{10, P::Ended, 3, a}}, 0},
        {"three taps in a row: a swap, then a tap",
         {{10, P::Began, 0, a},
          {11, P::Ended, 0, a},
          {12, P::Began, 0, b},
          {13, P::Ended, 0, b},
          {14, P::Began, 0, a},
          {15, P::Ended, 0, a}},
         2},
    };
    for (const Case& c : cases) EXPECT_EQ(countMoves(c.touches), c.moves) << c.what;
}

}  // namespace
