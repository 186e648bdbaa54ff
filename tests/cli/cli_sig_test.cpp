// orvanta-cli sig: Java signatures from TYPE,DEPTH,CLASS items.
#include <gtest/gtest.h>

#include "cli_runner.h"

namespace {

TEST(CliSig, ItemsGiveTheSignature) {
    // The last item is the return type and the ones before it are parameters. In
    // "9,2,a.b.C;5,1,;1,0" depth 2 puts two brackets before the class, whose dots become slashes,
    // "5,1," becomes [I, and "1,0" is the Z after the parenthesis.
    struct Case {
        std::string items;
        std::string text;
    } cases[] = {
        {"9,0,java.lang.String", "()Ljava/lang/String;"},
        {"9,0,java.lang.String;9,0,java.lang.String;10,0",
         "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"9,2,a.b.C;5,1,;1,0", "([[La/b/C;[I)Z"},
        {"6,0;7,0;8,0;2,0;3,0;4,15", "(JFDBC)[[[[[[[[[[[[[[[S"},
    };
    for (const Case& c : cases) {
        CliRun run = runCli({"sig", c.items});
        EXPECT_EQ(run.status, 0) << c.items << run.err;
        EXPECT_EQ(run.out, R"({"text":")" + c.text + "\"}\n") << c.items;
    }
}

TEST(CliSig, BadItemsAreBadInput) {
    // Several cases sit just past what passes above: types 0 and 11, depths -1 and 16.
    expectBadInput({
        {"sig"},
        {"sig", ""},
        {"sig", "5"},
        {"sig", "5,0,x,y"},
        {"sig", "0,0"},
        {"sig", "11,0"},
        {"sig", "5,16"},
        {"sig", "5,-1"},
        {"sig", "9,0"},
        {"sig", "9,0,"},
        {"sig", "5,0,java.lang.String"},
        {"sig", "5,0;"},
        {"sig", "5,0", "extra"},
    });
}

}  // namespace
