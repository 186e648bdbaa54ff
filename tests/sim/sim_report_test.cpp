// What a difficulty run reports from its attempts, the files it writes and reads back, and how
// the parts of a run are joined — made-up outcomes, no attempts played.
#include "sim_report.h"
#include "sim_diff.h"
#include "sim_files.h"
#include "sim_merge.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Checks the path from attempt outcomes to reports, files, merged runs and comparisons, with
// outcomes computed from the plan instead of played. smallRun gives 40 attempts: level 14 in three
// modes and level 15 in one, ten runs each. outcomesFor turns a plan and a win rule into matching
// outcomes, which the tests hand to buildReport, the CSV and manifest writers, mergeParts or
// diffRuns. Outcomes pair with attempts by position, so both lists must keep the same order and
// length.
SimDef smallRun() {
    SimDef def;
    def.levels = levelRange(14, 15);
    def.runs = 10;
    def.seed = 9;
    return def;
}

// Outcomes for the plan: attempt i scores i * 100, uses i seconds, wins when `wins(i)`.
template <class Wins>
std::vector<AttemptOutcome> outcomesFor(const std::vector<PlannedAttempt>& plan, Wins wins) {
    std::vector<AttemptOutcome> out;
    for (const PlannedAttempt& a : plan) {
        AttemptOutcome o;
        o.index = a.index;
        // The rule is called exactly once per attempt and in plan order; the test of walls passes
        // a rule that counts its calls and depends on this.
        o.won = wins(a);
        o.stars = o.won ? 1 + static_cast<int>(a.run % 3) : 0;
        // Values follow the run number within a level and mode, not the index, so each group has
        // the same spread: runs 0-9 score 100-1000 and use 1-10.
        o.score = a.run * 100 + 100;
        o.used = static_cast<uint32_t>(a.run + 1);
        o.budget = 60;
        o.frames = 600;
        o.reshuffles = a.run == 0 ? 2 : 0;
        // Panel and end cause must agree, because the CSV reader refuses rows where they do not. A
        // run 9 that is not won stands for an attempt stopped at the frame limit, with no panel.
        o.panel = o.won ? "won" : a.run == 9 ? "none" : "lost";
        o.endCause = o.won ? EndCause::Won : a.run == 9 ? EndCause::Frames : EndCause::Budget;
        o.goalReached = o.won;
        out.push_back(o);
    }
    return out;
}

TEST(SimReport, RatesSpreadsAndTheCurveComeFromTheAttempts) {
    const SimDef def = smallRun();
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    // Level 14: mode 0 wins 2 of 10 (a wall exactly at 20% is not one), mode 1 none, mode 2
    // all; level 15 (a milestone, mode 0 only) wins 10 of 10.
    const auto wins = [](const PlannedAttempt& a) {
        if (a.level == 15 || a.mode == 2) return true;
        return a.mode == 0 && a.run < 2;
    };
    const SimReport r = buildReport(def, plan, outcomesFor(plan, wins));
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.attempts, 40u);
    const LevelModeStats& m0 = r.rows[0];
    EXPECT_EQ(m0.level, 14);
    EXPECT_EQ(m0.mode, 0);
    EXPECT_DOUBLE_EQ(m0.winRate, 0.2);
    // Counted by number of stars: eight losses with none, run 0 with one, run 1 with two. The mean
    // below divides these 3 stars by all ten attempts, lost ones included.
    EXPECT_EQ(m0.stars, (std::array<uint64_t, 4>{8, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(m0.meanStars, 0.3);
    // Scores 100..1000: nearest-rank percentiles.
    EXPECT_DOUBLE_EQ(m0.score.mean, 550);
    EXPECT_EQ(m0.score.p10, 100);
    // Nearest rank takes the fifth of ten sorted values, 500, and does not interpolate to 550.
    EXPECT_EQ(m0.score.median, 500);
    EXPECT_EQ(m0.score.p90, 900);
    EXPECT_EQ(m0.used.median, 5);
    EXPECT_DOUBLE_EQ(m0.reshufflesPerAttempt, 0.2);
    // 600 frames count as 10 seconds, that is 60 frames a second.
    EXPECT_DOUBLE_EQ(m0.secondsMean, 10);
    EXPECT_EQ(m0.unfinished, 1u);  // the run that ended on no panel
    EXPECT_TRUE(r.rows[3].milestone);

    // The curve is indexed by level minus one and has entries for levels that were not played,
    // such as level 1 below with 0 attempts.
    const LevelCurve& c14 = r.curve[13];
    EXPECT_EQ(c14.attempts, 30u);
    EXPECT_DOUBLE_EQ(c14.winRate, 12.0 / 30);
    EXPECT_EQ(c14.modeWinRate, (std::array<double, 3>{0.2, 0, 1}));
    // -1 marks a mode that was not played, which keeps it apart from a mode played and never won,
    // whose rate is 0.
    EXPECT_EQ(r.curve[14].modeWinRate, (std::array<double, 3>{1, -1, -1}));
    EXPECT_EQ(r.curve[0].attempts, 0u);
    // 10 of 10 won is not yet proof of a free level (its interval reaches down to 72%).
    EXPECT_EQ(r.walls, std::vector<int>{});
    EXPECT_EQ(r.free, std::vector<int>{});
    EXPECT_EQ(r.curve[14].interval, wilsonInterval(10, 10));
}

TEST(SimReport, WinRatesCarryTheirWilsonIntervals) {
    struct Case {
        uint64_t wins, attempts;
        double low, high;
    };
    // These are 95% intervals (z = 1.96): for 10 of 10 the low end is 10 / (10 + 1.96²) = 0.7225,
    // and 0 of 10 mirrors it. With no attempts nothing is known, so the interval is the whole
    // range 0 to 1.
    const Case cases[] = {
        {5, 10, 0.236593, 0.763407}, {0, 10, 0, 0.277533}, {10, 10, 0.722467, 1},
        {1, 30, 0.005909, 0.166704}, {0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const Interval i = wilsonInterval(c.wins, c.attempts);
        EXPECT_NEAR(i.low, c.low, 1e-6) << c.wins << "/" << c.attempts;
        EXPECT_NEAR(i.high, c.high, 1e-6) << c.wins << "/" << c.attempts;
    }
    // Exactly 0 and 1 at the ends, not a rounding off them.
    EXPECT_EQ(wilsonInterval(0, 7).low, 0.0);
    EXPECT_EQ(wilsonInterval(7, 7).high, 1.0);
}

TEST(SimReport, WallsAndFreeLevelsAreNamedOnlyWhenTheirWholeIntervalIsBeyondTheLimit) {
    SimDef def;
    def.levels = levelRange(1, 5);
    def.runs = 26;  // 78 attempts a level, 26 a mode
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    // Level 1: 10 of 78 (13%, interval 7-22%): under the limit, but not surely: no wall.
    // Level 2: mode 0 never won (interval 0-13%), the others always: the level is between, its
    // mode 0 a wall. Level 3: 78 of 78 (95.3-100%): free. Level 4: 16 of 78: between.
    // Level 5: 3 of 78 (1-11%): a wall.
    const int winsOf[5] = {10, -1, 78, 16, 3};
    std::map<int, int> given;
    const SimReport r = buildReport(def, plan, outcomesFor(plan, [&](const PlannedAttempt& a) {
                                        if (a.level == 2) return a.mode != 0;
                                        // Counts the level's attempts so far, so the first winsOf
                                        // of them in plan order win. The plan finishes one mode
                                        // before the next, which is why 10 wins of level 1 all
                                        // land among the 26 runs of mode 0.
                                        return given[a.level]++ < winsOf[a.level - 1];
                                    }));
    EXPECT_EQ(r.walls, std::vector<int>{5});
    EXPECT_EQ(r.free, std::vector<int>{3});
    EXPECT_EQ(r.curve[0].cls, LevelClass::Between);
    EXPECT_LT(r.curve[0].winRate, kWallWinRate);
    EXPECT_EQ(r.curve[1].cls, LevelClass::Between);
    // By mode: the wins of levels 1, 4 and 5 all fell in mode 0, leaving 0 of 26 in the others.
    const std::vector<std::pair<int, int>> modeWalls = {{1, 1}, {1, 2}, {2, 0}, {4, 1},
                                                        {4, 2}, {5, 1}, {5, 2}};
    // Zero of 26 has an interval up to 13%, under the 20% limit. Level 5 in mode 0 is not listed:
    // its 3 of 26 reach up to about 29%, although the level as a whole is a wall.
    EXPECT_EQ(r.modeWalls, modeWalls);
    // 26 of 26 in one mode is not enough to call a mode free (its interval reaches 87%).
    EXPECT_EQ(r.modeFree, (std::vector<std::pair<int, int>>{}));
}

TEST(SimReport, LossesAreCountedByHowTheAttemptsEnded) {
    SimDef def = smallRun();
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    std::vector<AttemptOutcome> outcomes = outcomesFor(plan, [](auto& a) { return a.run < 4; });
    for (size_t i = 0; i < plan.size(); ++i) {
        AttemptOutcome& o = outcomes[i];
        if (o.won) {
            o.budgetLeft = 10 * plan[i].run;  // 0, 10, 20, 30: 15 at the win on average
            o.playOns = 1;
        } else if (o.panel == "lost") {
            o.endCause = plan[i].run % 2 ? EndCause::Wheel : EndCause::Budget;
            o.goalReached = plan[i].run == 5;  // reached, then lost on the wheel
        }
        o.specialsMade = 2;
        o.boostersByKind[3] = 1;
    }
    const SimReport r = buildReport(def, plan, outcomes);
    const LevelModeStats& m0 = r.rows[0];
    // Runs 4-8 lost (4, 6, 8 on the budget; 5, 7 on the wheel), run 9 at the frame limit.
    EXPECT_EQ(m0.losses.budget, 3u);
    EXPECT_EQ(m0.losses.wheel, 2u);
    EXPECT_EQ(m0.losses.frames, 1u);
    // The four wins and run 5, which reached the goal but still lost.
    EXPECT_EQ(m0.goalReached, 5u);
    // Averaged over the four wins only: (0 + 10 + 20 + 30) / 4. The per-attempt figures below
    // divide by all ten, so 4 play-ons give 0.4.
    EXPECT_DOUBLE_EQ(m0.budgetLeftAtWin, 15);
    EXPECT_DOUBLE_EQ(m0.specialsMadePerAttempt, 2);
    EXPECT_DOUBLE_EQ(m0.boostersPerAttempt, 1);
    EXPECT_DOUBLE_EQ(m0.playOnsPerAttempt, 0.4);
    // Each mode has 3 + 2 + 1 = 6 losses; level 14 adds up three modes, and the whole run adds
    // level 15's single one.
    EXPECT_EQ(r.curve[13].losses.total(), 3 * 6u);
    EXPECT_EQ(r.losses.total(), 3 * 6u + 6u);
}

TEST(SimFiles, RunsAndAttemptsWriteAndReadBackTheSame) {
    SimDef def = smallRun();
    // The settings differ from those of a plain run, so a key that was dropped on writing or
    // ignored on reading would show in the comparison.
    def.bot = BoardBot::Style::Random;
    def.playOn = true;
    def.everyVariant = true;
    def.maxFrames = 5000;
    def.shard = 2;
    def.shards = 3;
    SimDef back;
    std::string error;
    ASSERT_TRUE(parseManifest(manifestText(def), back, error)) << error;
    EXPECT_EQ(back, def);

    const std::vector<PlannedAttempt> plan = shardAttempts(def);
    std::vector<AttemptOutcome> outcomes = outcomesFor(plan, [](auto&) { return true; });
    outcomes[1].violationCount = 3;
    // The comma, the quotes and the line break are the characters that could split a CSV field or
    // row if they were written unescaped.
    outcomes[1].violations = {"frame 7: cell (1, 2), \"twice\"\nand more"};
    const std::string csv = attemptsCsv(plan, outcomes);
    std::vector<PlannedAttempt> plan2;
    std::vector<AttemptOutcome> outcomes2;
    ASSERT_TRUE(parseAttemptsCsv(csv, plan2, outcomes2, error)) << error;
    EXPECT_EQ(outcomes2[1].firstViolation(), "frame 7: cell (1, 2), \"twice\" and more");
    // The line break is the one thing not kept, so the expected value takes the text as read;
    // every other field must compare equal without help.
    outcomes[1].violations = outcomes2[1].violations;  // line breaks become spaces
    EXPECT_EQ(outcomes2, outcomes);
    ASSERT_EQ(plan2.size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) EXPECT_EQ(plan2[i].seed, plan[i].seed);
    // Writing what was read must give the same text, which also covers the planned columns that
    // the loop above does not compare.
    EXPECT_EQ(attemptsCsv(plan2, outcomes2), csv);
}

TEST(SimFiles, DamagedRunFilesAreRefusedWithTheLineAndTheReason) {
    const std::string manifest = manifestText(smallRun());
    const std::string csv =
        attemptsCsv(planAttempts(smallRun()),
                    outcomesFor(planAttempts(smallRun()), [](auto&) { return false; }));
    auto edit = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        // Without this check, a changed file format would let a case run on undamaged text and
        // fail for a confusing reason.
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The flag chooses the parser; error is a fragment that must occur in the message, not the
    // whole message.
    struct Case {
        bool manifest;
        std::string text, error;
    };
    const Case cases[] = {
        {true, "", "empty: not a run of sim"},
        {true, edit(manifest, "orvanta-sim 1", "orvanta-sim 2"), "line 1: not a run of sim"},
        {true, edit(manifest, "levels 14-15", "levels 15-14"), "line 2: a range of levels runs"},
        {true, edit(manifest, "levels 14-15", "levels 14-x"), "line 2: levels are numbers 1-105"},
        {true, edit(manifest, "bot greedy", "bot smart"), "line 5: bot must be greedy, random"},
        {true, edit(manifest, "runs 10", "runs 0"), "line 3: runs must be"},
        {true, edit(manifest, "variants game", "variants all"), "line 9: variants must be"},
        {true, edit(manifest, "shard 1/1", "shard 3/2"), "line 10: shard K/N needs K from 1"},
        {true, edit(manifest, "seed 9\n", ""), "'seed' is missing"},
        {true, edit(manifest, "runs 10", "runs 10 11"), "line 3: 'runs' takes one value"},
        {true, manifest + "colour blue\n", "line 11: unknown key 'colour'"},
        {false, "", "empty: not the attempts"},
        {false, edit(csv, "index,", "number,"), "line 1: not the attempts of a sim run"},
        {false, edit(csv, ",lost,budget,", ",lost,\"budget,"), "line 2: a quoted field is not"},
        {false, edit(csv, ",lost,budget,", ",lost,x,budget,"),
         "line 2: a row has 31 fields, not 32"},
        {false, edit(csv, ",lost,budget,", ",lose,budget,"), "line 2: panel must be"},
        {false, edit(csv, ",lost,budget,", ",lost,lost,"), "line 2: end_cause must be won, budget"},
        // Rows that contradict themselves.
        {false, edit(csv, ",0,0,100,1,60,", ",1,0,100,1,60,"),
         "line 2: won is 1 but the panel is lost"},
        {false, edit(csv, ",lost,budget,", ",won,budget,"),
         "line 2: won is 0 but the panel is won"},
        {false, edit(csv, ",lost,budget,", ",lost,frames,"),
         "line 2: end_cause frames does not go with the panel lost"},
        {false, edit(csv, "\n1,14,", "\n0,14,"), "line 3: rows must come in index order"},
        {false, edit(csv, "\n1,14,0,", "\n1,106,0,"), "line 3: level must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        SimDef def;
        std::vector<PlannedAttempt> plan;
        std::vector<AttemptOutcome> outcomes;
        EXPECT_FALSE(c.manifest ? parseManifest(c.text, def, error)
                                : parseAttemptsCsv(c.text, plan, outcomes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A part of the run: its shard's planned attempts with outcomes.
SimPart part(SimDef def, int shard, int shards) {
    // def is a copy, so naming the shard here leaves the caller's run unchanged.
    def.shard = shard;
    def.shards = shards;
    SimPart p;
    p.name = "part" + std::to_string(shard);
    p.def = def;
    p.attempts = shardAttempts(def);
    // This must stay the same win rule as the one for the whole run in the join test, or the
    // merged outcomes could not match.
    p.outcomes = outcomesFor(p.attempts, [](const PlannedAttempt& a) { return a.run % 2 == 0; });
    return p;
}

TEST(SimMerge, TheShardsOfARunJoinIntoTheWholeRun) {
    const SimDef def = smallRun();
    const std::vector<PlannedAttempt> whole = planAttempts(def);
    const std::vector<AttemptOutcome> wholeOutcomes =
        outcomesFor(whole, [](const PlannedAttempt& a) { return a.run % 2 == 0; });
    SimDef merged;
    std::vector<PlannedAttempt> attempts;
    std::vector<AttemptOutcome> outcomes;
    std::string error;
    // The parts are given as 3, 1, 2, so the join has to put the attempts back in plan order by
    // itself.
    ASSERT_TRUE(mergeParts({part(def, 3, 3), part(def, 1, 3), part(def, 2, 3)}, merged, attempts,
                           outcomes, error))
        << error;
    // The joined run must no longer carry a shard number: it equals the definition the shards were
    // cut from.
    EXPECT_EQ(merged, def);
    EXPECT_EQ(outcomes, wholeOutcomes);
    EXPECT_EQ(attemptsCsv(attempts, outcomes), attemptsCsv(whole, wholeOutcomes));
}

TEST(SimMerge, PartsThatDoNotMakeOneRunAreRefused) {
    const SimDef def = smallRun();
    SimDef otherSeed = def;
    otherSeed.seed = 10;
    SimPart tampered = part(def, 2, 2);
    // Flips one bit of a single seed and leaves count, index and level right, so only a comparison
    // with the planned seeds can notice it.
    tampered.attempts[3].seed ^= 1;
    SimPart short2 = part(def, 2, 2);
    // Both lists are shortened together so that they still match each other; only the number
    // planned for the shard, 20 of the 40 attempts, gives the gap away.
    short2.attempts.pop_back();
    short2.outcomes.pop_back();
    struct Case {
        std::vector<SimPart> parts;
        std::string error;
    };
    // Parts must agree on the number of shards as well as on the plan: shard 1/2 and shard 2/3 of
    // the same run are refused.
    const Case cases[] = {
        {{}, "no parts to join"},
        {{part(def, 1, 2)}, "shard 2/2 is missing"},
        {{part(def, 1, 2), part(def, 1, 2)}, "shard 1/2 is given twice"},
        {{part(def, 1, 2), part(otherSeed, 2, 2)}, "part2 is not a part of the run part1"},
        {{part(def, 1, 2), part(def, 2, 3)}, "part2 is not a part of the run part1"},
        {{part(def, 1, 2), tampered}, "is not the one its run plans"},
        {{part(def, 1, 2), short2}, "part2 holds 19 attempts, its shard 2/2 plans 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        SimDef merged;
        std::vector<PlannedAttempt> attempts;
        std::vector<AttemptOutcome> outcomes;
        std::string error;
        EXPECT_FALSE(mergeParts(c.parts, merged, attempts, outcomes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SimFiles, AWholeRunsFolderHoldsItsTablesAndChartAShardsOnlyItsAttempts) {
    glint_test::TempDir dir;
    const SimDef def = smallRun();
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    std::string error;
    ASSERT_TRUE(writeSimFolder(dir.file("whole"), def, plan,
                               outcomesFor(plan, [](auto&) { return true; }), error))
        << error;
    for (const char* f : {"run.txt", "attempts.csv", "levels.csv", "curve.csv", "curve.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("whole/") + f))) << f;
    std::ifstream curve(dir.file("whole/curve.csv"));
    std::stringstream text;
    text << curve.rdbuf();
    // Only played levels get a row. The mean of 1.9 is 19 stars over ten runs (1, 2, 3 repeating),
    // unplayed modes are left blank, and class is blank because a low end of 0.8865 does not yet
    // prove a free level.
    EXPECT_EQ(text.str(),
              "level,index,milestone,attempts,win_rate,win_low,win_high,mean_stars,"
              "win_rate_mode_0,win_rate_mode_1,win_rate_mode_2,lost_budget,lost_wheel,"
              "lost_frames,class\n"
              "14,13,0,30,1.0000,0.8865,1.0000,1.900,1.0000,1.0000,1.0000,0,0,0,\n"
              "15,14,1,10,1.0000,0.7225,1.0000,1.900,1.0000,,,0,0,0,\n");

    // A shard written over a whole run's folder keeps no tables of the whole run.
    const SimPart p = part(def, 1, 2);
    // Renaming puts the whole run's tables in the shard's way, so their absence afterwards shows
    // that writing a shard removes them.
    std::filesystem::rename(dir.file("whole"), dir.file("shard"));
    ASSERT_TRUE(writeSimFolder(dir.file("shard"), p.def, p.attempts, p.outcomes, error));
    for (const char* f : {"levels.csv", "curve.csv", "curve.png"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string("shard/") + f))) << f;
    SimDef read;
    std::vector<PlannedAttempt> attempts;
    std::vector<AttemptOutcome> outcomes;
    ASSERT_TRUE(readSimFolder(dir.file("shard"), read, attempts, outcomes, error)) << error;
    EXPECT_EQ(read, p.def);
    EXPECT_EQ(outcomes, p.outcomes);

    EXPECT_FALSE(readSimFolder(dir.file("nothing"), read, attempts, outcomes, error));
    EXPECT_NE(error.find("cannot read " + dir.file("nothing") + "/run.txt"), std::string::npos)
        << error;
    // A plain file stands where the folder should go, so creating the folder must fail and be
    // reported.
    glint_test::writeFile(dir.file("file"), "x");
    EXPECT_FALSE(writeSimFolder(dir.file("file"), def, plan,
                                outcomesFor(plan, [](auto&) { return true; }), error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

TEST(SimDiff, ALevelHasMovedOnlyWhenEachRateLiesOutsideTheOtherRunsInterval) {
    const SimDef def = smallRun();  // levels 14 (three modes) and 15, ten runs each
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    // Before: level 14 mode 0 wins 1 of 10, mode 1 wins 4, mode 2 wins 5; level 15 wins 5.
    // After: level 14 mode 0 wins 10 of 10 (moved), mode 1 wins 6 (within noise), mode 2 wins
    // 5; level 15 wins 6.
    const SimReport before =
        buildReport(def, plan, outcomesFor(plan, [](const PlannedAttempt& a) {
                        // Level 15 is tested first because its only mode is 0 and it would
                        // otherwise take the numbers meant for level 14.
                        const int wins = a.level == 15 ? 5 : a.mode == 0 ? 1 : a.mode == 1 ? 4 : 5;
                        return a.run < wins;
                    }));
    const SimReport after =
        buildReport(def, plan, outcomesFor(plan, [](const PlannedAttempt& a) {
                        const int wins = a.level == 15 ? 6 : a.mode == 0 ? 10 : a.mode == 1 ? 6 : 5;
                        return a.run < wins;
                    }));
    const SimDiff d = diffRuns(before, after);
    // Levels are counted here, not their modes: 14 and 15, although four pairs of level and mode
    // were played.
    EXPECT_EQ(d.compared, 2);
    // Mode 1 went from 4 to 6 of 10, but the interval of 4 of 10 is about 17-69% and still holds
    // 60%, so it has not moved. Mode 0 started with at most about 40% and ended with at least 72%.
    ASSERT_EQ(d.modes.size(), 1u);
    EXPECT_EQ(d.modes[0].level, 14);
    EXPECT_EQ(d.modes[0].mode, 0);
    EXPECT_DOUBLE_EQ(d.modes[0].before, 0.1);
    EXPECT_DOUBLE_EQ(d.modes[0].after, 1.0);
    // Over its modes level 14 went from 10 of 30 to 21 of 30: intervals 19-52% and 52-84%.
    ASSERT_EQ(d.levels.size(), 1u);
    EXPECT_EQ(d.levels[0].level, 14);
    // -1 stands for the level over all its modes.
    EXPECT_EQ(d.levels[0].mode, -1);
    // The same run against itself moved nowhere; a level only one run played is left out.
    EXPECT_TRUE(diffRuns(before, before).levels.empty());
    SimDef one = def;
    // Level 15 is now only in the first run, which leaves one level to compare.
    one.levels = {14};
    const std::vector<PlannedAttempt> plan14 = planAttempts(one);
    EXPECT_EQ(
        diffRuns(before, buildReport(one, plan14, outcomesFor(plan14, [](auto&) { return true; })))
            .compared,
        1);
}

}  // namespace
