// orvanta-cli level on the real binary: a generated board pinned down for a few seeds (any change
// to generation shows here), the square of variant 2, and the error contract.
#include "cli_runner.h"

#include "glint/image.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Puts the subcommand in front, so the tests below list only the options that follow it.
CliRun level(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"level"};
    all.insert(all.end(), args.begin(), args.end());
    return runCli(all);
}

TEST(CliLevel, GeneratedBoardsStayTheSame) {
    CliRun run =
        level({"--index", "57", "--mode", "1", "--variant", "1", "--seed", "42", "--rows", "11"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(jsonField(run.out, "target"), "27");
    EXPECT_EQ(jsonField(run.out, "budget"), "252");
    EXPECT_EQ(jsonField(run.out, "rows"), "11");
    // Shape and types must agree on the holes: the top row "...+++..." here lines up with
    // "...146..." below, a dot standing for a hole in both.
    EXPECT_EQ(
        jsonField(run.out, "shape"),
        R"(["...+++...","..+++++..",".+++.+++.","+++++++++","+++.+++++","+++++.+++","+++++++++",)"
        R"("++.+++++.","++.++++++","+++++++++","+++++++.+"])");
    EXPECT_EQ(
        jsonField(run.out, "types"),
        R"(["...146...","..15413..",".516.665.","132231213","566.56622","23235.465","345434311",)"
        R"("53.21212.","14.343315","561332436","3465166.6"])");
    EXPECT_EQ(
        jsonField(run.out, "ice"),
        R"([".........",".....T...","......T..",".........",".........",".........","TT.......",)"
        R"("...T.....",".T.......","..T......","T.T......"])");
    // Cells are [column,row] with rows counted from the bottom, while the grids list the top row
    // first. With 11 rows the top one is row 10, and its three playable cells are columns 3 to 5.
    EXPECT_EQ(jsonField(run.out, "spawnCells"), "[[3,10],[4,10],[5,10]]");

    // Default height: what the in-level screen's layout leaves between its bars.
    run = level({"--index", "96", "--mode", "2", "--variant", "3", "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(jsonField(run.out, "rows"), "9");
    EXPECT_EQ(jsonField(run.out, "itemKinds"), "[0,1]");
    EXPECT_EQ(
        jsonField(run.out, "types"),
        R"(["326365212","112724771","645273565","274...471","513...757","622..3574","656473457",)"
        R"("515517276","464317226"])");
    EXPECT_EQ(jsonField(run.out, "feeds"), "[]");
    // A second run with the same options has to repeat the whole output, which also covers the
    // fields not pinned above.
    EXPECT_EQ(level({"--index", "96", "--mode", "2", "--variant", "3", "--seed", "7"}).out,
              run.out);
}

TEST(CliLevel, TheSquareSitsInTheMiddle) {
    CliRun run =
        level({"--index", "0", "--mode", "2", "--variant", "2", "--seed", "1", "--rows", "13"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Builds the expected grid: of 13 rows, 3 to 9 carry the square, leaving three empty rows
    // above and below, and one empty column on each side of its seven cells.
    std::string square = "[";
    for (int t = 0; t < 13; ++t)
        square +=
            std::string(t ? "," : "") + (t >= 3 && t <= 9 ? "\".+++++++.\"" : "\".........\"");
    EXPECT_EQ(jsonField(run.out, "shape"), square + "]");
    EXPECT_EQ(jsonField(run.out, "target"), "2");
    EXPECT_EQ(jsonField(run.out, "budget"), "40");
    // Rings: 4 around the edge-most rectangles and column 4 from row 4 to row 8.
    EXPECT_NE(run.out.find(R"(],[[4,4],[4,5],[4,6],[4,7],[4,8]]])"), std::string::npos);
}

// Rows of a grid field ("shape", "types") as strings, top row first.
std::vector<std::string> rowsOf(const std::string& array) {
    std::vector<std::string> rows;
    // Each pass takes one quoted string, so quotes must come in pairs. In ["12","3."] the first
    // opens at 1 and closes at 4, giving 12; the search resumes at 5, past the closing quote,
    // which would otherwise be taken for an opening one.
    for (size_t at = array.find('"'); at != std::string::npos; at = array.find('"', at)) {
        size_t end = array.find('"', at + 1);
        rows.push_back(array.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return rows;
}

TEST(CliLevel, TheDrawingShowsTheBoardsPieces) {
    // The process id keeps test runs going on at the same time from sharing a picture.
    const std::string file = "/tmp/orvanta-level-draw-" + std::to_string(::getpid()) + ".png";
    CliRun run = level({"--index", "40", "--mode", "0", "--variant", "0", "--seed", "3", "--rows",
                        "9", "--draw", file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(jsonField(run.out, "file"), "\"" + file + "\"");
    std::optional<glint::Image> image = glint::loadPngFile(file);
    // Removed before the checks on the image, so a failure there leaves no file behind.
    std::remove(file.c_str());
    ASSERT_TRUE(image);
    // The size checks are fatal because the pixel lookup below has 768 and 1279 built in.
    ASSERT_EQ(image->width, 768);
    ASSERT_EQ(image->height, 1280);
    // The origin is the centre of cell 0,0 measured from the bottom left; cellPixel relies on
    // these two numbers.
    EXPECT_EQ(jsonField(run.out, "origin"), "[64,237]");
    std::vector<std::string> types = rowsOf(jsonField(run.out, "types"));
    ASSERT_EQ(types.size(), 9u);

    auto pixel = [&](int x, int yFromBottom) {
        // Pixels are four bytes each with the top row first, so y is flipped: the point 10,1270
        // lies in image row 9 and starts at byte (9 * 768 + 10) * 4 = 27688.
        const uint8_t* p = &image->pixels[(static_cast<size_t>(1279 - yFromBottom) * 768 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // A point inside each cell, off the centre where a piece's highlight may sit.
    auto cellPixel = [&](int column, int row) {
        // Cells are 80 apart, so cell 0,0 is sampled at 58,227 and cell 8,8 at 698,867.
        return pixel(64 + column * 80 - 6, 237 + row * 80 - 10);
    };
    // Taken near the top left corner, well above the highest row of cells, whose centre is at 877.
    const std::vector<int> background = pixel(10, 1270);
    std::map<char, std::vector<int>> seen;
    int holes = 0;
    for (int t = 0; t < 9; ++t)
        for (int x = 0; x < 9; ++x) {
            const char kind = types[t][x];
            // The text starts with the top row, so line t is board row 8 - t.
            const std::vector<int> p = cellPixel(x, 8 - t);
            if (kind == '.') {
                ++holes;
                EXPECT_EQ(p, background) << "hole " << x << "," << 8 - t;
                continue;
            }
            EXPECT_NE(p, background) << "cell " << x << "," << 8 - t;
            // Every piece of a kind looks the same, and no two kinds look alike.
            auto [it, fresh] = seen.emplace(kind, p);
            // emplace leaves an existing entry alone, so each later piece is compared with the
            // first one found of its kind.
            EXPECT_EQ(it->second, p) << "kind " << kind << " at " << x << "," << 8 - t;
        }
    // Without a hole on this board the background comparison above would never have run.
    EXPECT_GT(holes, 0);
    EXPECT_EQ(seen.size(), 5u);  // level 41 uses five colours
    for (auto a = seen.begin(); a != seen.end(); ++a)
        for (auto b = std::next(a); b != seen.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << b->first;
}

// Apart from the empty command, each case spoils one thing in an otherwise good call: a missing
// seed, a number just outside its range (index 105, mode 3, rows 8, seed 2^32), an option without
// its value, an unknown option, or a picture path that cannot be written.
TEST(CliLevel, BadInputGivesOneErrorLineAndExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--index", "0", "--mode", "0", "--variant", "0"},
        {"--index", "105", "--mode", "0", "--variant", "0", "--seed", "1"},
        {"--index", "0", "--mode", "3", "--variant", "0", "--seed", "1"},
        {"--index", "0", "--mode", "0", "--variant", "5", "--seed", "1"},
        {"--index", "0", "--mode", "0", "--variant", "0", "--seed", "-1"},
        {"--index", "0", "--mode", "0", "--variant", "0", "--seed", "4294967296"},
        {"--index", "0", "--mode", "0", "--variant", "0", "--seed", "1", "--rows", "8"},
        {"--index", "0", "--mode", "0", "--variant", "0", "--seed", "1", "--rows"},
        {"--index", "0", "--mode", "0", "--variant", "0", "--seed", "1", "--colour", "2"},
        {"--index", "0", "--mode", "0", "--variant", "0", "--seed", "1", "--draw",
         "/nonexistent-dir/x.png"},
    };
    std::vector<std::vector<std::string>> commands;
    for (const auto& args : cases) {
        commands.push_back({"level"});
        commands.back().insert(commands.back().end(), args.begin(), args.end());
    }
    expectBadInput(commands);
}

}  // namespace
