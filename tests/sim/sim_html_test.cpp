// report.html as a reader gets it: one file that needs nothing from outside, opened in headless
// Chromium, whose table sorts by the column the address names; the walls and free levels with
// their intervals. Where Chromium is not installed the page's structure is still checked and the
// test says it skipped the browser.
#include "child_process.h"
#include "sim_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// Made-up outcomes: level L mode M wins (L + M) % 4 of 4 runs, so the rates are known.
std::vector<AttemptOutcome> outcomesOf(const std::vector<PlannedAttempt>& plan) {
    std::vector<AttemptOutcome> out;
    for (const PlannedAttempt& a : plan) {
        AttemptOutcome o;
        o.index = a.index;
        o.won = a.run < (a.level + a.mode) % 4 || a.level == 12;
        o.panel = o.won ? "won" : "lost";
        o.endCause = o.won ? EndCause::Won : a.run % 2 ? EndCause::Wheel : EndCause::Budget;
        o.goalReached = o.won;
        o.stars = o.won ? 2 : 0;
        o.budget = 60;
        o.used = 30;
        o.budgetLeft = o.won ? 30 : 0;
        o.frames = 1800;
        out.push_back(o);
    }
    return out;
}

// The levels and modes of the table's rows, in the order the page shows them.
std::vector<std::pair<int, std::string>> rowsOf(const std::string& html) {
    std::vector<std::pair<int, std::string>> rows;
    const std::regex row(
        "<tr data-order=\"[0-9]+\"[^>]*><td class=\"num\" data-value=\"([0-9]+)\">"
        "[^<]*</td><td data-value=\"[0-9]\">([a-z ]+)</td>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row);
         it != std::sregex_iterator(); ++it)
        rows.emplace_back(std::stoi((*it)[1]), (*it)[2]);
    return rows;
}

std::string chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

TEST(SimHtml, TheReportIsOneFileThatSortsItsTableInABrowser) {
    glint_test::TempDir dir;
    SimDef def;
    def.levels = {10, 11, 12, 30};
    def.runs = 4;
    def.seed = 3;
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    std::string error;
    ASSERT_TRUE(writeSimFolder(dir.file("run"), def, plan, outcomesOf(plan), error)) << error;
    const std::string html = glint_test::readFile(dir.file("run/report.html"));

    // Self-contained: the chart inside, nothing to fetch.
    EXPECT_NE(html.find("<img id=\"chart\" alt=\"difficulty curve\""), std::string::npos);
    EXPECT_NE(html.find("src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
    EXPECT_EQ(html.find("http://"), std::string::npos);
    EXPECT_EQ(html.find("https://"), std::string::npos);
    EXPECT_EQ(html.find(" src=\"/"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    // The run's settings, the table of every level and mode in the plan's order.
    EXPECT_NE(html.find("<dt>levels</dt><dd>10-12,30</dd>"), std::string::npos);
    for (const char* key : {"level", "mode", "win_rate", "win_low", "budget_left", "lost_budget",
                            "lost_wheel", "lost_frames", "reshuffles"})
        EXPECT_NE(html.find(std::string("<th data-key=\"") + key + "\""), std::string::npos) << key;
    const auto asWritten = rowsOf(html);
    ASSERT_EQ(asWritten.size(), 10u);  // three levels in three modes, the milestone in one
    EXPECT_EQ(asWritten.front(), (std::pair<int, std::string>{10, "score"}));
    // Level 12 won every attempt (12 of 12: 76-100%): not proof of a free level.
    EXPECT_NE(html.find("none proven by these attempts"), std::string::npos);
    EXPECT_NE(html.find("<dt>lost on the reshuffle wheel</dt>"), std::string::npos);

    const std::string browser = chromium();
    if (browser.empty())
        GTEST_SKIP() << "the page's structure holds; Chromium is not installed (scripts/deps "
                        "installs it), so the sorting in a browser was skipped";
    std::vector<std::string> args = {browser,
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + dir.file("profile"),
                                     "--dump-dom",
                                     "file://" + dir.file("run/report.html") + "#sort=-win_rate"};
    if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    const ChildRun shown = runChild(args);
    ASSERT_EQ(shown.status, 0) << shown.err;
    const auto sorted = rowsOf(shown.out);
    ASSERT_EQ(sorted.size(), asWritten.size()) << shown.out.substr(0, 2000);
    // Level 12 (all won) first, then by falling win rate.
    EXPECT_EQ(sorted[0].first, 12);
    EXPECT_NE(shown.out.find("<th data-key=\"win_rate\" aria-sort=\"descending\">"),
              std::string::npos);
    double last = 2;
    for (const auto& [level, mode] : sorted) {
        const int m = mode == "score" ? 0 : mode == "ice" ? 1 : 2;
        const double rate = level == 12 ? 1.0 : ((level + m) % 4) / 4.0;
        EXPECT_LE(rate, last) << level << " " << mode;
        last = rate;
    }
}

}  // namespace
