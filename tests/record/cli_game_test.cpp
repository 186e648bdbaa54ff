// orvanta-cli rules, lives and record on the real binary: exact JSON for known cases, the error
// contract for bad input.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// For runs that must succeed: exit status 0, the JSON with a single newline as the whole output,
// and nothing on the error stream. The comparison is exact, so key order and spacing count too.
void expectJson(const std::vector<std::string>& args, const std::string& json) {
    CliRun run = runCli(args);
    std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(run.status, 0) << shown << "\n" << run.err;
    EXPECT_EQ(run.out, json + "\n") << shown;
    EXPECT_EQ(run.err, "") << shown;
}

TEST(CliGame, RulesOfALevel) {
    // Levels count from 0 here as well. The four rewards go by stars, 0 to 3: the gold fits
    // floor(sqrt((stars + 1) * 16 * level number)), so three stars at number 15 give
    // floor(sqrt(960)) = 30, and the jewels fit the same formula with 10 in place of 16.
    expectJson(
        {"rules", "--level", "14"},
        R"({"target":{"0":1990,"1":19,"2":3},"budget":{"0":110,"1":108,"2":59},)"
        R"("extension":{"0":33,"1":64,"2":36},"playOnPrices":[5,8,11,14],"passPrice":16,)"
        R"("goldReward":[15,21,26,30],"jewelReward":[12,17,21,24],"colours":4,"startValue":12})");
    // Variant 4 is the highest accepted; 5 is among the bad inputs below.
    expectJson({"rules", "--level", "0", "--variant", "4"},
               R"({"target":{"0":1296,"1":12,"2":2},"budget":{"0":60,"1":60,"2":30},)"
               R"("extension":{"0":31,"1":62,"2":36},"playOnPrices":[4,6,8,10],"passPrice":13,)"
               R"("goldReward":[4,5,6,8],"jewelReward":[3,4,5,6],"colours":4,"startValue":15})");
}

TEST(CliGame, LivesAtAWallClockSecond) {
    // Spending from a full 6 starts the timer at the current second, with a whole 300 s to wait.
    expectJson({"lives", "--lives", "6", "--max", "6", "--timer", "0", "--now", "1000", "--spend"},
               R"({"lives":5,"lifeTimer":1000,"secondsToNext":300})");
    // 1000 s have passed: three lives take 900 of them, the timer moves on to 1900, and the
    // remaining 100 s count towards the next life, leaving 200.
    expectJson({"lives", "--lives", "0", "--max", "6", "--timer", "1000", "--now", "2000"},
               R"({"lives":3,"lifeTimer":1900,"secondsToNext":200})");
    // 14 is still above the maximum of 9, so spending starts no timer.
    expectJson({"lives", "--lives", "15", "--max", "9", "--timer", "0", "--now", "5000", "--spend"},
               R"({"lives":14,"lifeTimer":0,"secondsToNext":0})");
    // The extremes of the accepted numbers stay defined: no wrap into a negative wait.
    // After 2038 the timer is stored as the clock's low 32 bits, and still counts 300 s.
    expectJson(
        {"lives", "--lives", "6", "--max", "6", "--timer", "0", "--now", "2147483748", "--spend"},
        R"({"lives":5,"lifeTimer":-2147483548,"secondsToNext":300})");
    // The stored timer is the low 32 bits of 2147483748, and the clock is exactly 300 s past that.
    // The life comes back, the lives are full, and the timer returns to 0.
    expectJson(
        {"lives", "--lives", "5", "--max", "6", "--timer", "-2147483548", "--now", "2147484048"},
        R"({"lives":6,"lifeTimer":0,"secondsToNext":0})");
    // The timer lies ahead of the clock, so no life is earned. The wait would be 2147483647 + 300,
    // and is held at the largest 32-bit value.
    expectJson({"lives", "--lives", "0", "--max", "6", "--timer", "2147483647", "--now", "0"},
               R"({"lives":0,"lifeTimer":2147483647,"secondsToNext":2147483647})");
    // 2147483646 s hold 7158278 whole lives of 300 s. The timer moves on by 2147483400 to
    // 2147483401, and 246 s of the next life have gone, leaving 54.
    expectJson(
        {"lives", "--lives", "0", "--max", "2147483647", "--timer", "1", "--now", "2147483647"},
        R"({"lives":7158278,"lifeTimer":2147483401,"secondsToNext":54})");
}

TEST(CliGame, RecordDefaultsDecodeBackToThemselves) {
    CliRun defaults = runCli({"record", "defaults"});
    ASSERT_EQ(defaults.status, 0) << defaults.err;
    const std::string& out = defaults.out;
    EXPECT_NE(out.find(R"("size":3768)"), std::string::npos);
    EXPECT_NE(
        out.find(
            R"("fields":{"sound":1,"gold":100,"jewels":30,"lives":6,"maxLives":6,"lifeTimer":0,)"
            R"("boosters":[4,3,5,0,3,3],"mode":3,"level":0,"variant":0,"mapFlags":0,"topLevel":0,)"
            R"("boosterUnlocked":[0,0,0,0,0,0],"tipsDue":0,"tipsDone":0,"shopPage":0,)"
            R"("shopReturn":0,"outOfLives":0,"regionSeen":[0,0,0,0,0,0,0],)"),
        std::string::npos)
        << out;
    // Skips the 10 characters of the key, colon and opening quote; the text then runs to the next
    // quote.
    size_t start = out.find(R"("base64":")") + 10;
    std::string text = out.substr(start, out.find('"', start) - start);
    // 3,768 divides by 3, so there is no padding. In the bad texts below, 5,020 characters hold
    // 3,765 bytes and "AAA=" adds two, giving 3,767, while "AA==" adds one to the full text,
    // giving 3,769.
    EXPECT_EQ(text.size(), 5024u);  // 3,768 bytes in Base64

    CliRun decoded = runCli({"record", "decode", text});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    // Runs to the end of the output, closing brace and newline included, so the comparison covers
    // the whole rest of both outputs.
    std::string fields = out.substr(out.find(R"("fields")"));
    EXPECT_EQ(decoded.out, R"({"valid":true,)" + fields);

    // One byte short, one byte long, and text that stops decoding half-way.
    for (const std::string& bad : {text.substr(0, 5020) + "AAA=", text + "AA==",
                                   text.substr(0, 2000) + "!" + text.substr(2001)})
        expectJson({"record", "decode", bad}, R"({"valid":false})");
}

TEST(CliGame, RecordMakeSetsFieldsAndElementsOfANewPlayersRecord) {
    // The arguments apply in order: boosters=9999 fills the six elements, then boosters[2]=5
    // changes one. The gold and tipsDue values are the largest that signed and unsigned 32 bits
    // hold.
    CliRun made = runCli({"record", "make", "gold=2147483647", "boosters=9999", "boosters[2]=5",
                          "tipsDue=4294967295", "stars[314]=3"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find(R"("gold":2147483647,"jewels":30,)"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find(R"("boosters":[9999,9999,5,9999,9999,9999])"), std::string::npos);
    EXPECT_NE(made.out.find(R"("tipsDue":4294967295,)"), std::string::npos);
    // The record reads back as made.
    const size_t start = made.out.find(R"("base64":")") + 10;
    const std::string text = made.out.substr(start, made.out.find('"', start) - start);
    CliRun decoded = runCli({"record", "decode", text});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.out.substr(decoded.out.find(R"("fields")")),
              made.out.substr(made.out.find(R"("fields")")));
    const std::string stars = decoded.out.substr(decoded.out.find(R"("stars":[)"));
    // Keeps the last digit and the bracket of the list: "...,3]" becomes "3]". This shows that
    // element 314 is the last one and kept its value.
    EXPECT_EQ(stars.substr(0, stars.find(']') + 1).substr(stars.find(']') - 1), "3]");
}

TEST(CliGame, BadInputGivesOneErrorLineAndExitTwo) {
    // Several cases sit one step past a limit: level 105, variant 5, gold and timer at 2147483648,
    // sound at 256, stars[315], boosters[6]. Others break the form: a missing option or value, a
    // word too many (--spend takes no value), an unknown field, an unclosed bracket.
    const std::vector<std::vector<std::string>> cases = {
        {"rules"},
        {"rules", "--level", "105"},
        {"rules", "--level", "-1"},
        {"rules", "--level", "3", "--variant", "5"},
        {"rules", "--level", "x"},
        {"rules", "--level", "3", "extra"},
        {"lives", "--lives", "1", "--max", "6", "--timer", "0"},
        {"lives", "--lives", "-1", "--max", "6", "--timer", "0", "--now", "1"},
        {"lives", "--lives", "1", "--max", "6", "--timer", "0", "--now", "253402300800"},
        {"lives", "--lives", "1", "--max", "6", "--timer", "2147483648", "--now", "1"},
        {"lives", "--lives", "1", "--max", "6", "--timer", "0", "--now", "1", "--spend", "2"},
        {"record"},
        {"record", "encode"},
        {"record", "decode"},
        {"record", "defaults", "extra"},
        {"record", "make", "gold"},
        {"record", "make", "gold=x"},
        {"record", "make", "gold=2147483648"},
        {"record", "make", "sound=256"},
        {"record", "make", "nope=1"},
        {"record", "make", "stars[315]=1"},
        {"record", "make", "boosters[6]=1"},
        {"record", "make", "boosters[1=1"},
    };
    expectBadInput(cases);
}

}  // namespace
