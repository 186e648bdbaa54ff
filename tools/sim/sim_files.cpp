/*
 * Writes a run's folder and reads back its run.txt and attempts.csv; the other tables, the chart
 * and the page are made from the same values through buildReport. Each format that is read again
 * has a parser to match its writer. Parsers throw ValueError at the bad word; parseManifest and
 * parseRows catch it, add the line number and return false. They fill local values and hand them
 * over only when the whole text is good. kAttemptsHeader, attemptRow and parseRow share one order
 * of columns, so a change to one needs the others.
 */
#include "sim_files.h"

#include "level/game_rules.h"
#include "sim_chart.h"
#include "sim_html.h"
#include "text_values.h"
#include "whole_file.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// The limits readSimFolder passes when it reads: 65536 bytes for run.txt and 1073741824 for
// attempts.csv.
constexpr uintmax_t kMaxManifestBytes = 1u << 16;
constexpr uintmax_t kMaxAttemptsBytes = 1u << 30;

// "A-B" or "K/N" as two numbers.
std::pair<int64_t, int64_t> pairOf(std::string_view w, char sep, const char* what, int64_t min,
                                   int64_t max) {
    // Only the first separator splits, so "1/2/3" gives wholeNumber "1" and "2/3". Both halves get
    // the same range; how they compare with each other is left to the caller.
    const size_t at = w.find(sep);
    if (at == std::string_view::npos)
        throw ValueError(std::string(what) + " is two numbers with '" + sep + "' between, not '" +
                         std::string(w) + "'");
    return {wholeNumber(w.substr(0, at), what, min, max),
            wholeNumber(w.substr(at + 1), what, min, max)};
}

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A CSV field that may hold commas and quotes.
std::string quoted(const std::string& text) {
    // Empty text stays a bare empty field. Otherwise quotes are doubled, as csvFields expects, and
    // line breaks become spaces, because the table is taken apart by lines before quotes are
    // looked at. So say "hi" is written as "say ""hi""".
    if (text.empty()) return "";
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += "\"\"";
        else out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return out + "\"";
}

// parseRows compares the first line with this text exactly, so a renamed or added column makes
// earlier tables unreadable. parseRow goes by position, not by these names.
const char* const kAttemptsHeader =
    "index,level,mode,variant,run,seed,won,stars,score,used,budget,target,frames,moves,"
    "reshuffles,boosters_used,panel,end_cause,goal_reached,budget_left,specials_made,"
    "specials_fired,boosters_cross,boosters_colour,boosters_area,boosters_upgrade,"
    "boosters_double,boosters_shuffle,play_ons,violations,first_violation";
// The number of names in kAttemptsHeader: 22 up to specials_fired, 6 boosters, then play_ons,
// violations and first_violation.
constexpr size_t kAttemptFields = 31;

// Compares with the names endCauseName gives, so reading accepts what attemptRow writes. A new
// cause must join this list, or its rows are refused. On false, cause keeps its value.
bool endCauseOfName(std::string_view name, EndCause& cause) {
    for (EndCause c : {EndCause::Won, EndCause::Budget, EndCause::Wheel, EndCause::Frames})
        if (name == endCauseName(c)) {
            cause = c;
            return true;
        }
    return false;
}

// The fields of a CSV line; the last may be quoted.
std::vector<std::string> csvFields(std::string_view line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        if (at < line.size() && line[at] == '"') {
            std::string field;
            size_t i = at + 1;
            for (; i < line.size(); ++i) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                field += line[i];
            }
            if (i >= line.size()) throw ValueError("a quoted field is not closed");
            out.push_back(field);
            at = i + 1;
            // Only a comma or the end of the line may follow the closing quote; otherwise the step
            // over the comma below would swallow some other character.
            if (at < line.size() && line[at] != ',') throw ValueError("text after a quoted field");
        } else {
            const size_t comma = line.find(',', at);
            out.emplace_back(
                line.substr(at, comma == std::string_view::npos ? line.size() - at : comma - at));
            at = comma == std::string_view::npos ? line.size() : comma;
        }
        if (at >= line.size()) break;
        ++at;  // the comma
        // A line that ends in a comma has one more field, an empty one. Rows without a violation
        // end so, and would otherwise come out with 30 fields and be refused.
        if (at == line.size()) {
            out.emplace_back();
            break;
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// run.txt

std::string manifestText(const SimDef& d) {
    std::ostringstream s;
    s << "orvanta-sim 1\n";
    s << "levels " << levelListText(d.levels) << "\n";
    s << "runs " << d.runs << "\nseed " << d.seed << "\nbot " << styleName(d.bot) << "\n";
    // Written only when they change play, so a run of the bots' plain settings reads as before.
    if (d.bot == BoardBot::Style::Search) s << "effort " << d.effort << "\n";
    if (d.paceMs != 0) s << "pace-ms " << d.paceMs << "\n";
    s << "boosters " << (d.boosters ? "yes" : "no") << "\nplay-on " << (d.playOn ? "yes" : "no")
      << "\n";
    s << "max-frames " << d.maxFrames << "\nvariants " << (d.everyVariant ? "every" : "game")
      << "\n";
    // Written for a whole run too, as 1/1: parseManifest requires the key, and writeSimFolder
    // knows a whole run by its shards being 1.
    s << "shard " << d.shard << "/" << d.shards << "\n";
    return s.str();
}

// Takes the keys after the first line in whatever order they come, refusing repeats and unknown
// ones, then looks for required keys that never came. `out` is replaced only at the end, so a bad
// text leaves it as it was.
bool parseManifest(std::string_view text, SimDef& out, std::string& error) {
    SimDef d;
    // Asking for a key not met yet adds it as false, which reads as not seen.
    std::map<std::string, bool> seen;
    size_t lineNo = 0;
    try {
        forEachLine(text, [&](size_t n, std::string_view line) {
            lineNo = n;
            // Words are split at white space, so a value cannot hold a space: "levels 1-15, 30"
            // has a third word and is refused.
            std::istringstream words{std::string(line)};
            std::string key, value, extra;
            words >> key >> value;
            if (key.empty()) return;
            if (n == 1) {
                if (key != "orvanta-sim" || value != "1")
                    throw ValueError("not a run of sim (it starts with 'orvanta-sim 1')");
                // Marked here because the return skips the common marking below, and the check for
                // missing keys includes this one.
                seen[key] = true;
                return;
            }
            if (value.empty() || (words >> extra))
                throw ValueError("'" + key + "' takes one value");
            if (seen[key]) throw ValueError("'" + key + "' given twice");
            seen[key] = true;
            if (key == "levels") {
                std::string why;
                if (!parseLevelList(value, d.levels, why)) throw ValueError(why);
            } else if (key == "effort") {
                d.effort = static_cast<int>(wholeNumber(value, "effort", 1, 100000));
            } else if (key == "pace-ms") {
                d.paceMs = static_cast<int>(wholeNumber(value, "pace-ms", 0, 60000));
            } else if (key == "runs") {
                d.runs = static_cast<int>(wholeNumber(value, "runs", 1, 1000000));
            } else if (key == "seed") {
                d.seed = static_cast<uint32_t>(wholeNumber(value, "seed", 0, UINT32_MAX));
            } else if (key == "bot") {
                if (!styleOfName(value, d.bot))
                    throw ValueError("bot must be greedy, random or search");
            } else if (key == "boosters") {
                d.boosters = yesOrNo(value, "boosters");
            } else if (key == "play-on") {
                d.playOn = yesOrNo(value, "play-on");
            } else if (key == "max-frames") {
                d.maxFrames = static_cast<uint64_t>(wholeNumber(value, "max-frames", 1, 100000000));
            } else if (key == "variants") {
                if (value != "game" && value != "every")
                    throw ValueError("variants must be game or every");
                d.everyVariant = value == "every";
            } else if (key == "shard") {
                // 3/8 is part 3 of 8. 9/8 gets through pairOf, since each half is in range, and is
                // refused by the next check.
                const auto [k, n2] = pairOf(value, '/', "shard", 1, 1000000);
                if (k > n2) throw ValueError("shard K/N needs K from 1 to N");
                d.shard = static_cast<int>(k);
                d.shards = static_cast<int>(n2);
            } else {
                throw ValueError("unknown key '" + key + "'");
            }
        });
        // A missing key has no line of its own, so the error must not carry the number of the last
        // line read.
        lineNo = 0;
        // effort and pace-ms are not asked for, since manifestText leaves them out for other bots
        // and for a pace of 0; the defaults of SimDef then stand.
        for (const char* key : {"orvanta-sim", "levels", "runs", "seed", "bot", "boosters",
                                "play-on", "max-frames", "variants", "shard"})
            if (!seen[key])
                throw ValueError(std::string(key) == "orvanta-sim"
                                     ? "empty: not a run of sim"
                                     : "'" + std::string(key) + "' is missing");
    } catch (const ValueError& bad) {
        error = onLine(lineNo, bad);
        return false;
    }
    out = d;
    return true;
}

// ---------------------------------------------------------------------------------------------
// attempts.csv

std::string attemptRow(const PlannedAttempt& a, const AttemptOutcome& o) {
    std::ostringstream s;
    s << a.index << ',' << a.level << ',' << a.mode << ',' << a.variant << ',' << a.run << ','
      << a.seed << ',' << (o.won ? 1 : 0) << ',' << o.stars << ',' << o.score << ',' << o.used
      << ',' << o.budget << ',' << o.target << ',' << o.frames << ',' << o.moves << ','
      << o.reshuffles << ',' << o.boostersUsed << ',' << o.panel << ',' << endCauseName(o.endCause)
      << ',' << (o.goalReached ? 1 : 0) << ',' << o.budgetLeft << ',' << o.specialsMade << ','
      << o.specialsFired;
    // One column for each entry, in the array's order. The header names six, so another size means
    // changing the header, kAttemptFields and the positions in parseRow from field 28 on.
    for (int n : o.boostersByKind) s << ',' << n;
    s << ',' << o.playOns << ',' << o.violationCount << ',' << quoted(o.firstViolation()) << '\n';
    return s.str();
}

std::string attemptsCsv(const std::vector<PlannedAttempt>& attempts,
                        const std::vector<AttemptOutcome>& outcomes) {
    std::string out = std::string(kAttemptsHeader) + "\n";
    // Plan and outcome are paired by position, not by index, so both lists must be in the same
    // order. If one is longer, its extra entries get no row.
    for (size_t i = 0; i < attempts.size() && i < outcomes.size(); ++i)
        out += attemptRow(attempts[i], outcomes[i]);
    return out;
}

namespace {

// One row; ValueError says what is wrong with it.
void parseRow(std::string_view line, PlannedAttempt& a, AttemptOutcome& o) {
    const std::vector<std::string> f = csvFields(line);
    if (f.size() != kAttemptFields)
        throw ValueError("a row has " + std::to_string(kAttemptFields) + " fields, not " +
                         std::to_string(f.size()));
    // Each range lies within the type its number is cast to, so the casts below keep the value. A
    // range wider than its type would let a number wrap without an error.
    a.index = static_cast<uint32_t>(wholeNumber(f[0], "index", 0, UINT32_MAX));
    a.level = static_cast<int>(wholeNumber(f[1], "level", 1, GameRules::kLevelCount));
    a.mode = static_cast<int>(wholeNumber(f[2], "mode", 0, GameRules::kModeCount - 1));
    a.variant = static_cast<int>(wholeNumber(f[3], "variant", 0, GameRules::kVariantCount - 1));
    a.run = static_cast<int>(wholeNumber(f[4], "run", 0, 1000000));
    a.seed = static_cast<uint32_t>(wholeNumber(f[5], "seed", 0, UINT32_MAX));
    // The outcome's index has no column of its own; it is the plan's.
    o.index = a.index;
    o.won = wholeNumber(f[6], "won", 0, 1) == 1;
    o.stars = static_cast<int>(wholeNumber(f[7], "stars", 0, 3));
    o.score = static_cast<uint32_t>(wholeNumber(f[8], "score", 0, UINT32_MAX));
    o.used = static_cast<uint32_t>(wholeNumber(f[9], "used", 0, UINT32_MAX));
    o.budget = static_cast<int>(wholeNumber(f[10], "budget", INT32_MIN, INT32_MAX));
    o.target = static_cast<int>(wholeNumber(f[11], "target", INT32_MIN, INT32_MAX));
    o.frames = static_cast<uint64_t>(wholeNumber(f[12], "frames", 0, INT64_MAX));
    o.moves = static_cast<int>(wholeNumber(f[13], "moves", 0, INT32_MAX));
    o.reshuffles = static_cast<int>(wholeNumber(f[14], "reshuffles", 0, INT32_MAX));
    o.boostersUsed = static_cast<int>(wholeNumber(f[15], "boosters_used", 0, INT32_MAX));
    if (f[16] != "won" && f[16] != "lost" && f[16] != "offer" && f[16] != "pause" &&
        f[16] != "none")
        throw ValueError("panel must be won, lost, offer, pause or none, not '" + f[16] + "'");
    o.panel = f[16];
    if (!endCauseOfName(f[17], o.endCause))
        throw ValueError("end_cause must be won, budget, wheel or frames, not '" + f[17] + "'");
    o.goalReached = wholeNumber(f[18], "goal_reached", 0, 1) == 1;
    o.budgetLeft = static_cast<int>(wholeNumber(f[19], "budget_left", 0, INT32_MAX));
    o.specialsMade = static_cast<int>(wholeNumber(f[20], "specials_made", 0, INT32_MAX));
    o.specialsFired = static_cast<int>(wholeNumber(f[21], "specials_fired", 0, INT32_MAX));
    for (size_t k = 0; k < o.boostersByKind.size(); ++k)
        o.boostersByKind[k] = static_cast<int>(wholeNumber(f[22 + k], "boosters", 0, INT32_MAX));
    o.playOns = static_cast<int>(wholeNumber(f[28], "play_ons", 0, INT32_MAX));
    o.violationCount = static_cast<size_t>(wholeNumber(f[29], "violations", 0, INT64_MAX));
    // At most one text comes back, so the list may be shorter than the count: a row with 5
    // violations gives violationCount 5 and one text.
    if (!f[30].empty()) o.violations.push_back(f[30]);
    // A row that contradicts itself is damage, not an attempt: it would be counted one way in
    // the win rate and another in the losses.
    const bool wonPanel = o.panel == "won";
    if (o.won != wonPanel)
        throw ValueError(std::string("won is ") + (o.won ? "1" : "0") + " but the panel is " +
                         o.panel);
    // Compares two yes-or-no values, so it refuses a win with another cause as well as the cause
    // won without a win.
    if ((o.endCause == EndCause::Won) != o.won)
        throw ValueError("end_cause " + f[17] + " does not go with won " + f[6]);
    // The lost panel goes with budget and wheel in both directions. An attempt that ended by
    // frames may therefore show offer, pause or none; the won panel is already ruled out above.
    if ((o.panel == "lost") != (o.endCause == EndCause::Budget || o.endCause == EndCause::Wheel))
        throw ValueError("end_cause " + f[17] + " does not go with the panel " + o.panel);
    // The reverse is allowed: an attempt may reach its goal and still not be won.
    if (o.won && !o.goalReached) throw ValueError("a won attempt has its goal reached");
}

}  // namespace

namespace {

// The rows of an attempts table (its header first); `inOrder`: the indexes must grow.
bool parseRows(std::string_view text, bool inOrder, std::vector<PlannedAttempt>& attempts,
               std::vector<AttemptOutcome>& outcomes, std::string& error) {
    // Rows gather here, so one bad row leaves the caller's lists unchanged, however many good ones
    // came before it.
    std::vector<PlannedAttempt> as;
    std::vector<AttemptOutcome> os;
    size_t lineNo = 0;
    try {
        forEachLine(text, [&](size_t n, std::string_view line) {
            lineNo = n;
            if (n == 1) {
                if (line != kAttemptsHeader) throw ValueError("not the attempts of a sim run");
                return;
            }
            if (line.empty()) return;
            PlannedAttempt a;
            AttemptOutcome o;
            parseRow(line, a, o);
            // An equal index is refused as well, so an ordered table cannot hold one attempt
            // twice: 4, 7, 7 stops at the second 7.
            if (inOrder && !as.empty() && a.index <= as.back().index)
                throw ValueError("rows must come in index order");
            as.push_back(a);
            os.push_back(o);
        });
    } catch (const ValueError& bad) {
        error = onLine(lineNo, bad);
        return false;
    }
    attempts = std::move(as);
    outcomes = std::move(os);
    return true;
}

}  // namespace

bool parseAttemptsCsv(std::string_view text, std::vector<PlannedAttempt>& attempts,
                      std::vector<AttemptOutcome>& outcomes, std::string& error) {
    // parseRows checks the header only when a first line arrives, so empty text gets its own
    // answer here.
    if (text.empty()) {
        error = "empty: not the attempts of a sim run";
        return false;
    }
    return parseRows(text, true, attempts, outcomes, error);
}

std::string journalHeader() { return std::string(kAttemptsHeader) + "\n"; }

bool parseJournal(std::string_view text, std::vector<PlannedAttempt>& attempts,
                  std::vector<AttemptOutcome>& outcomes, std::string& error) {
    // A run stopped half-way through writing a row leaves that row without its line end.
    const size_t whole = text.rfind('\n');
    // Drops what follows the last line end: of a header, one row and a loose "12,3", the header
    // and the row stay. Without a line end nothing is left, not even the header. A damaged row
    // that has its line end is still an error.
    text = whole == std::string_view::npos ? std::string_view() : text.substr(0, whole + 1);
    // Rows stand in the order the attempts ended, so their indexes need not grow.
    return parseRows(text, false, attempts, outcomes, error);
}

// ---------------------------------------------------------------------------------------------
// levels.csv, curve.csv

std::string levelsCsv(const SimReport& report) {
    // Names and values meet only by position, so a column added here needs its value at the same
    // place in the stream below.
    std::string out =
        "level,index,mode,milestone,attempts,wins,win_rate,win_low,win_high,class,mean_stars,"
        "stars_0,stars_1,stars_2,stars_3,score_mean,score_p10,score_median,score_p90,used_mean,"
        "used_p10,used_median,used_p90,budget_mean,budget_left_at_win,goal_reached,"
        "lost_budget,lost_wheel,lost_frames,reshuffles_per_attempt,specials_made_per_attempt,"
        "specials_fired_per_attempt,boosters_per_attempt,play_ons_per_attempt,seconds_mean,"
        "unfinished,violations\n";
    for (const LevelModeStats& r : report.rows) {
        std::ostringstream s;
        s << r.level << ',' << r.level - 1 << ',' << r.mode << ',' << (r.milestone ? 1 : 0) << ','
          << r.attempts << ',' << r.wins << ',' << fixed(r.winRate, 4) << ','
          << fixed(r.interval.low, 4) << ',' << fixed(r.interval.high, 4) << ',' << className(r.cls)
          << ',' << fixed(r.meanStars, 3) << ',' << r.stars[0] << ',' << r.stars[1] << ','
          << r.stars[2] << ',' << r.stars[3] << ',' << fixed(r.score.mean, 1) << ',' << r.score.p10
          << ',' << r.score.median << ',' << r.score.p90 << ',' << fixed(r.used.mean, 2) << ','
          << r.used.p10 << ',' << r.used.median << ',' << r.used.p90 << ','
          << fixed(r.budgetMean, 2) << ',' << fixed(r.budgetLeftAtWin, 2) << ',' << r.goalReached
          << ',' << r.losses.budget << ',' << r.losses.wheel << ',' << r.losses.frames << ','
          << fixed(r.reshufflesPerAttempt, 3) << ',' << fixed(r.specialsMadePerAttempt, 3) << ','
          << fixed(r.specialsFiredPerAttempt, 3) << ',' << fixed(r.boostersPerAttempt, 3) << ','
          << fixed(r.playOnsPerAttempt, 3) << ',' << fixed(r.secondsMean, 1) << ',' << r.unfinished
          << ',' << r.violations << '\n';
        out += s.str();
    }
    return out;
}

std::string curveCsv(const SimReport& report) {
    std::string out =
        "level,index,milestone,attempts,win_rate,win_low,win_high,mean_stars,win_rate_mode_0,"
        "win_rate_mode_1,win_rate_mode_2,lost_budget,lost_wheel,lost_frames,class\n";
    for (const LevelCurve& c : report.curve) {
        // A level without attempts has no rate to show and gets no row.
        if (c.attempts == 0) continue;
        std::ostringstream s;
        s << c.level << ',' << c.level - 1 << ',' << (c.milestone ? 1 : 0) << ',' << c.attempts
          << ',' << fixed(c.winRate, 4) << ',' << fixed(c.interval.low, 4) << ','
          << fixed(c.interval.high, 4) << ',' << fixed(c.meanStars, 3);
        // A negative rate means the mode has none. Its field stays empty but keeps its comma, so
        // the columns after it do not shift.
        for (double rate : c.modeWinRate) s << ',' << (rate < 0 ? "" : fixed(rate, 4));
        s << ',' << c.losses.budget << ',' << c.losses.wheel << ',' << c.losses.frames << ','
          << className(c.cls) << '\n';
        out += s.str();
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The folder

bool writeSimFolder(const std::string& dir, const SimDef& def,
                    const std::vector<PlannedAttempt>& attempts,
                    const std::vector<AttemptOutcome>& outcomes, std::string& error) {
    std::error_code ec;
    // A folder that is already there is no error, and create_directories then returns false, so
    // the outcome is judged by ec and by dir being a folder.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot make the folder " + dir + (ec ? ": " + ec.message() : "");
        return false;
    }
    const std::string at = dir + "/";
    // These two come first for whole runs and shards alike, since they are all that readSimFolder
    // reads.
    if (!writeWholeFile(at + "run.txt", manifestText(def), error) ||
        !writeWholeFile(at + "attempts.csv", attemptsCsv(attempts, outcomes), error))
        return false;
    // Removal reports through ec instead of throwing, and a file that is not there does not stop a
    // shard.
    if (def.shards != 1) {
        // A whole run's tables left in the folder would not be this part's.
        for (const char* name : {"levels.csv", "curve.csv", "curve.png", "report.html"})
            std::filesystem::remove(at + name, ec);
        return true;
    }
    const SimReport report = buildReport(def, attempts, outcomes);
    std::string html;
    // Each step runs only if those before it succeeded, and reportHtml must fill html before the
    // last write. A failure leaves the files already written in the folder.
    return writeWholeFile(at + "levels.csv", levelsCsv(report), error) &&
           writeWholeFile(at + "curve.csv", curveCsv(report), error) &&
           drawCurve(report, at + "curve.png", error) && reportHtml(report, html, error) &&
           writeWholeFile(at + "report.html", html, error);
}

bool readSimFolder(const std::string& dir, SimDef& def, std::vector<PlannedAttempt>& attempts,
                   std::vector<AttemptOutcome>& outcomes, std::string& error) {
    const std::string manifest = dir + "/run.txt", rows = dir + "/attempts.csv";
    std::string text;
    if (!readWholeFile(manifest, kMaxManifestBytes, text, error)) return false;
    if (!parseManifest(text, def, error)) {
        // The parser knows lines but not files, so the path goes in front of its message.
        error = manifest + ": " + error;
        return false;
    }
    // def is already filled by now, so a failure from here on leaves the caller with the new def
    // beside its old attempts.
    if (!readWholeFile(rows, kMaxAttemptsBytes, text, error)) return false;
    if (!parseAttemptsCsv(text, attempts, outcomes, error)) {
        error = rows + ": " + error;
        return false;
    }
    return true;
}
