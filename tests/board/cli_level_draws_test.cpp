// orvanta-cli level --draw run many times in one process, as the fuzzer and other in-process
// callers do: the drawing surface is kept between pictures, and nothing of one picture may show
// in the next.
#include "cli.h"
#include "cli_runner.h"

#include "glint/image.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> levelArgs(const char* index, const char* seed, const std::string& file) {
    return {"level",  "--index", index,    "--mode", "0",      "--variant", "1",
            "--seed", seed,      "--rows", "9",      "--draw", file};
}

std::optional<glint::Image> drawnIn(const std::string& file) {
    std::optional<glint::Image> image = glint::loadPngFile(file);
    std::remove(file.c_str());
    return image;
}

TEST(CliLevelDraws, EveryPictureInOneProcessIsTheOneAFreshProcessDraws) {
    const std::string base = "/tmp/orvanta-level-draws-" + std::to_string(::getpid());
    // A shaped board (its flow arrows are drawn over it), a plain one, the shaped one again.
    const std::vector<std::vector<std::string>> runs = {levelArgs("57", "42", base + "-a.png"),
                                                        levelArgs("3", "9", base + "-b.png"),
                                                        levelArgs("57", "42", base + "-c.png")};
    std::vector<glint::Image> pictures;
    for (const auto& args : runs) {
        std::string out, err;
        ASSERT_EQ(cli::runCommandLine(args, out, err), 0) << err;
        std::optional<glint::Image> image = drawnIn(args.back());
        ASSERT_TRUE(image);
        pictures.push_back(std::move(*image));
    }
    std::vector<std::string> fresh = levelArgs("57", "42", base + "-d.png");
    CliRun run = runCli(fresh);
    ASSERT_EQ(run.status, 0) << run.err;
    std::optional<glint::Image> alone = drawnIn(fresh.back());
    ASSERT_TRUE(alone);

    EXPECT_NE(pictures[0].pixels, pictures[1].pixels);
    EXPECT_EQ(pictures[2].pixels, pictures[0].pixels);
    EXPECT_EQ(alone->pixels, pictures[0].pixels);
}

}  // namespace
