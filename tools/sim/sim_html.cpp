/*
 * Builds one HTML page for a run with its style, script and chart inside, so that it opens without
 * other files. reportHtml gets the chart first, then appends section after section to one string
 * stream, which row and levelTags write to as well. The table and kScript work together through
 * attributes: rows carry a data-order, most cells a data-value and headers a data-key, and the
 * script sorts by them. The caller's string is set only when the page is complete.
 */
#include "sim_html.h"

#include "kx_data.h"
#include "sim_chart.h"

#include <cstdio>
#include <sstream>

namespace {

// Indexed by mode, so a row's mode must be 0 to 2.
const char* const kModeNames[3] = {"score", "ice", "drop items"};

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Takes a share from 0 to 1: 0.4567 becomes 45.7%.
std::string percent(double rate) { return fixed(rate * 100, 1) + "%"; }

// 0.1 and 0.25 become 10.0 and 25.0 with a dash between and one percent sign at the end. The dash
// is an HTML entity, so the result must not go through escaped.
std::string interval(const Interval& i) {
    return fixed(i.low * 100, 1) + "&ndash;" + fixed(i.high * 100, 1) + "%";
}

// Text for the page: the characters HTML gives a meaning escaped.
std::string escaped(const std::string& text) {
    // Entities go only to `out`, which is not read again, so their own ampersands are not escaped
    // a second time.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The buffer is as long as kx_base64_encode_len says and is then cut to what the encoder returns.
// Sizes pass through int, so the bytes must number less than 2 GiB.
std::string base64(const std::string& bytes) {
    std::string out(static_cast<size_t>(kx_base64_encode_len(static_cast<int>(bytes.size()))),
                    '\0');
    const int n = kx_base64_encode(out.data(), bytes.data(), static_cast<int>(bytes.size()), false);
    // A count of zero or below gives empty text. Zero bytes at the end are dropped next, since
    // they are not base64 characters and would land in the image's data.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

// Rows and tags take className's text as their class, so wall and free here must match it to be
// coloured. The milestone rule picks the first cell, so the level has to stay the first column.
const char* const kStyle = R"(
body{font-family:"DejaVu Sans",Verdana,sans-serif;margin:24px 32px;color:#262633;background:#fff}
h1{font-size:26px;margin:0 0 4px} h2{font-size:19px;margin:28px 0 8px}
p.sub{color:#666;margin:0 0 16px} .num{text-align:right;font-variant-numeric:tabular-nums}
table{border-collapse:collapse;font-size:13px} th,td{padding:3px 8px;border-bottom:1px solid #e4e4ea}
th{background:#f3f3f7;position:sticky;top:0;cursor:pointer;white-space:nowrap}
th[aria-sort=ascending]::after{content:" \25B2"} th[aria-sort=descending]::after{content:" \25BC"}
tr.wall td{background:#fde3e1} tr.free td{background:#e1f5e4} tr.milestone td:first-child{font-weight:bold;color:#9a7a0a}
.list{line-height:1.7} .tag{display:inline-block;padding:0 7px;margin:0 4px 4px 0;border-radius:9px;font-size:13px}
.tag.wall{background:#fde3e1;color:#8a1c14} .tag.free{background:#e1f5e4;color:#1b5e2c}
img{max-width:100%;border:1px solid #e4e4ea} dl{display:grid;grid-template-columns:max-content auto;gap:2px 16px;margin:0}
dt{color:#666} dd{margin:0}
)";

// Sorts a table by a column when its header is clicked, numbers by their data-value; the
// address may name a column to sort by at opening (#sort=key or #sort=-key).
const char* const kScript = R"(
(function(){
  function sortBy(table, key, descending){
    var head = table.querySelector('th[data-key="' + key + '"]');
    if (!head) return;
    var col = Array.prototype.indexOf.call(head.parentNode.children, head);
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function(a, b){
      var x = a.cells[col].getAttribute('data-value'), y = b.cells[col].getAttribute('data-value');
      var d = (x !== null && y !== null) ? parseFloat(x) - parseFloat(y)
                                         : a.cells[col].textContent.localeCompare(b.cells[col].textContent);
      if (d === 0) d = parseFloat(a.getAttribute('data-order')) - parseFloat(b.getAttribute('data-order'));
      return descending ? -d : d;
    });
    rows.forEach(function(r){ body.appendChild(r); });
    Array.prototype.forEach.call(table.querySelectorAll('th'), function(th){ th.removeAttribute('aria-sort'); });
    head.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
  }
  var table = document.getElementById('levels');
  Array.prototype.forEach.call(table.querySelectorAll('th'), function(th){
    th.addEventListener('click', function(){
      sortBy(table, th.getAttribute('data-key'), th.getAttribute('aria-sort') === 'ascending');
    });
  });
  var m = /[#&]sort=(-?)([a-z_0-9]+)/.exec(location.hash);
  if (m) sortBy(table, m[2], m[1] === '-');
})();
)";

struct Column {
    const char* key;
    const char* title;
};
// In the order in which row writes its cells: kScript finds a column by its header's position, so
// a new entry needs a cell at the same place there. Keys keep to lower-case letters, digits and
// underscores, which is what the address pattern takes.
const Column kColumns[] = {
    {"level", "level"},
    {"mode", "mode"},
    {"attempts", "attempts"},
    {"win_rate", "win rate"},
    {"win_low", "95% interval"},
    {"mean_stars", "stars"},
    {"budget_left", "budget left at win"},
    {"lost_budget", "lost: budget"},
    {"lost_wheel", "lost: wheel"},
    {"lost_frames", "unfinished"},
    {"reshuffles", "reshuffles"},
    {"class", "class"},
};

void row(std::ostringstream& s, const LevelModeStats& r, size_t order) {
    // `order` is the row's place in the report, which the script falls back on when two values are
    // equal.
    s << "<tr data-order=\"" << order << "\" class=\"" << className(r.cls)
      << (r.milestone ? " milestone" : "") << "\">";
    // The script sorts by `value` while the page shows `text`, so rounding hides no difference:
    // 0.4561 and 0.4564 both show 45.6% but still sort apart.
    auto cell = [&](const std::string& value, const std::string& text) {
        s << "<td class=\"num\" data-value=\"" << value << "\">" << text << "</td>";
    };
    cell(std::to_string(r.level), (r.milestone ? "&#9733;" : "") + std::to_string(r.level));
    // Shown by name but sorted by number, so ascending order is score, ice, drop items.
    s << "<td data-value=\"" << r.mode << "\">" << kModeNames[r.mode] << "</td>";
    cell(std::to_string(r.attempts), std::to_string(r.attempts));
    cell(fixed(r.winRate, 4), percent(r.winRate));
    cell(fixed(r.interval.low, 4), interval(r.interval));
    cell(fixed(r.meanStars, 3), fixed(r.meanStars, 2));
    // Without a win there is nothing to average, so a dash is shown. The cell still has a number
    // as its value, which keeps the column sorting by number.
    cell(fixed(r.budgetLeftAtWin, 2), r.wins ? fixed(r.budgetLeftAtWin, 1) : "&ndash;");
    cell(std::to_string(r.losses.budget), std::to_string(r.losses.budget));
    cell(std::to_string(r.losses.wheel), std::to_string(r.losses.wheel));
    cell(std::to_string(r.losses.frames), std::to_string(r.losses.frames));
    cell(fixed(r.reshufflesPerAttempt, 3), fixed(r.reshufflesPerAttempt, 2));
    // With no data-value here, the script compares the class names as text.
    s << "<td>" << className(r.cls) << "</td></tr>\n";
}

void levelTags(std::ostringstream& s, const SimReport& r, LevelClass cls) {
    // Levels come first, then single modes, so a level can be named both as a whole and by mode.
    // `any` spans both loops: the closing text appears only when neither gave a tag.
    bool any = false;
    for (const LevelCurve& p : r.curve)
        if (p.attempts && p.cls == cls) {
            any = true;
            s << "<span class=\"tag " << className(cls) << "\">level " << p.level << ": "
              << percent(p.winRate) << " (" << interval(p.interval) << ", " << p.attempts
              << " attempts)</span>";
        }
    for (const LevelModeStats& m : r.rows)
        if (m.cls == cls) {
            any = true;
            s << "<span class=\"tag " << className(cls) << "\">level " << m.level << ", "
              << kModeNames[m.mode] << ": " << percent(m.winRate) << " (" << interval(m.interval)
              << ", " << m.attempts << ")</span>";
        }
    if (!any) s << "none proven by these attempts";
}

}  // namespace

bool reportHtml(const SimReport& r, std::string& html, std::string& error) {
    std::string png;
    // Made before any text, so a failed chart returns early and leaves html as it was.
    if (!curvePng(r, png, error)) return false;
    const SimDef& d = r.def;
    const Interval all = wilsonInterval(r.wins, r.attempts);
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>Difficulty run: levels " << escaped(levelListText(d.levels)) << "</title>\n"
      << "<style>" << kStyle << "</style>\n</head>\n<body>\n";
    s << "<h1>Difficulty run: levels " << escaped(levelListText(d.levels)) << "</h1>\n";
    s << "<p class=\"sub\">" << r.attempts << " attempts by the " << styleName(d.bot)
      << " bot</p>\n";

    s << "<h2>Settings</h2>\n<dl id=\"settings\">\n";
    // Only the value is escaped, so names must be plain text. The summary uses this too, as both
    // sections are lists of the same form.
    auto setting = [&](const char* name, const std::string& value) {
        s << "<dt>" << name << "</dt><dd>" << escaped(value) << "</dd>\n";
    };
    setting("levels", levelListText(d.levels));
    setting("runs per level and mode", std::to_string(d.runs));
    setting("seed", std::to_string(d.seed));
    setting("bot", styleName(d.bot));
    if (d.bot == BoardBot::Style::Search)
        setting("effort (simulations per move)", std::to_string(d.effort));
    // Dividing by 1000.0 keeps the fraction: 250 shows as 0.25 s a move, where whole-number
    // division would give 0.
    setting("pace",
            d.paceMs ? fixed(d.paceMs / 1000.0, 2) + " s a move" : "as fast as the board allows");
    setting("boosters", d.boosters ? "pressed now and then, all unlocked" : "not used");
    setting("play-ons", d.playOn ? "bought while the jewels last" : "declined");
    setting("frame limit", std::to_string(d.maxFrames));
    setting("shapes",
            d.everyVariant ? "every mode and shape" : "as the level-start panel draws them");
    s << "</dl>\n";

    s << "<h2>Summary</h2>\n<dl id=\"summary\">\n";
    setting("attempts", std::to_string(r.attempts));
    // Written without `setting`, which would escape the interval's dash. The cast makes 3 wins of
    // 4 give 75.0%, and no attempts give 0 instead of a division by zero.
    s << "<dt>won</dt><dd>" << r.wins << " ("
      << percent(r.attempts ? double(r.wins) / r.attempts : 0) << ", 95% interval " << interval(all)
      << ")</dd>\n";
    setting("lost with the budget used up", std::to_string(r.losses.budget));
    setting("lost on the reshuffle wheel", std::to_string(r.losses.wheel));
    setting("unfinished at the frame limit", std::to_string(r.losses.frames));
    setting("board rules broken", std::to_string(r.violations));
    s << "</dl>\n";

    // The 20% here and the 95% below are only text. The classes come ready in the report, so a
    // change to their bounds must be repeated in these sentences.
    s << "<h2>Walls</h2>\n<p class=\"list\" id=\"walls\">"
      << "A wall is named only when its whole 95% interval lies under 20%.<br>";
    levelTags(s, r, LevelClass::Wall);
    s << "</p>\n<h2>Free levels</h2>\n<p class=\"list\" id=\"free\">"
      << "A free level is named only when its whole 95% interval lies over 95%.<br>";
    levelTags(s, r, LevelClass::Free);
    s << "</p>\n";

    s << "<h2>Difficulty curve</h2>\n<img id=\"chart\" alt=\"difficulty curve\" width=\"1600\" "
         "height=\"1060\" src=\"data:image/png;base64,"
      << base64(png) << "\">\n";

    s << "<h2>Levels and modes</h2>\n<p class=\"sub\">Click a header to sort.</p>\n"
      << "<table id=\"levels\">\n<thead><tr>";
    for (const Column& c : kColumns) s << "<th data-key=\"" << c.key << "\">" << c.title << "</th>";
    s << "</tr></thead>\n<tbody>\n";
    for (size_t i = 0; i < r.rows.size(); ++i) row(s, r.rows[i], i);
    // The script stands after the table because it runs as soon as the browser reaches it and
    // looks the table up by its id.
    s << "</tbody>\n</table>\n<script>" << kScript << "</script>\n</body>\n</html>\n";
    html = s.str();
    return true;
}
