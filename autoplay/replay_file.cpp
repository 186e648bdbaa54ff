/*
 * Turns a Replay into lines of text and back, and counts the moves in a list of touches. The text
 * is a version line, a header of keys, touches and hashes merged in frame order, and one end line.
 * The small readers throw ValueError for a bad word, and parseReplay catches it and reports it
 * with the line number. Writer and reader share the phase names, the hash width and the rule for
 * ordering a touch against a hash, so a change to one needs the same change to the other.
 */
#include "replay_file.h"

#include "kx_text.h"
#include "level/game_rules.h"
#include "record/PageData.h"
#include "text_values.h"
#include "whole_file.h"

#include "glint/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

// A replay of the longest attempt play allows is a few megabytes; anything far beyond is not a
// replay.
constexpr uintmax_t kMaxFileBytes = 256u << 20;
// Touches come in design points; a finger far off any window is a damaged line.
constexpr float kMaxCoordinate = 100000.f;
// Bounds max-frames as well as the frame numbers of touches, hashes and the end line.
constexpr uint64_t kMaxFrames = 100000000;

// phase() reads a word back by comparing it with these, so changing one here also stops replays
// already written with it from parsing.
const char* phaseName(glint::TouchPhase p) {
    switch (p) {
        case glint::TouchPhase::Began: return "down";
        case glint::TouchPhase::Moved: return "move";
        case glint::TouchPhase::Ended: return "up";
        default: return "cancel";
    }
}

// Zero padded because hash() takes exactly 16 digits: 255 becomes 00000000000000ff. The 17th byte
// holds the terminator.
std::string hex64(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string shortest(float v) { return glint::decimalText(v); }

// from_chars succeeds on a valid prefix, so the end pointer is checked as well: sixteen characters
// with a 'g' in the middle would otherwise pass as a shorter number.
uint64_t hash(std::string_view w) {
    uint64_t v = 0;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v, 16);
    if (w.size() != 16 || r.ec != std::errc() || r.ptr != w.data() + w.size())
        throw ValueError("a hash is 16 hex digits, not '" + std::string(w) + "'");
    return v;
}

// The number must use up the whole word, and an empty word is refused first, since zero characters
// read would equal its length. isfinite is needed beside the range test because a NaN compares
// false with the limit and would slip through.
float coordinate(std::string_view w) {
    float v = 0.f;
    if (w.empty() || glint::readDecimal(w, v) != w.size() || !std::isfinite(v) ||
        std::fabs(v) > kMaxCoordinate)
        throw ValueError("a touch's x and y are numbers within +-100000, not '" + std::string(w) +
                         "'");
    return v;
}

glint::TouchPhase phase(std::string_view w) {
    for (glint::TouchPhase p : {glint::TouchPhase::Began, glint::TouchPhase::Moved,
                                glint::TouchPhase::Ended, glint::TouchPhase::Cancelled})
        if (w == phaseName(p)) return p;
    throw ValueError("a touch is down, move, up or cancel, not '" + std::string(w) + "'");
}

// n counts the keyword too, so a touch line is checked with 6 and the message speaks of 5 values.
// The line must hold at least one word.
void expectWords(const std::vector<std::string_view>& w, size_t n) {
    if (w.size() != n)
        throw ValueError("'" + std::string(w[0]) + "' takes " + std::to_string(n - 1) +
                         (n == 2 ? " value" : " values") + ", not " + std::to_string(w.size() - 1));
}

// The header's keys with the number of values each takes.
const std::map<std::string_view, size_t>& headerKeys() {
    // A key added here becomes compulsory, because parseReplay wants each one exactly once before
    // the first event. The map is sorted, so when several are missing the alphabetically first is
    // named.
    static const std::map<std::string_view, size_t> keys = {
        {"level", 1},    {"mode", 1},    {"variant", 1},      {"seed", 1},  {"bot", 1},
        {"boosters", 1}, {"play-on", 1}, {"max-frames", 1},   {"clock", 1}, {"window", 2},
        {"record", 1},   {"moves", 1},   {"boosters-used", 1}};
    return keys;
}

// The caller must have found w[0] in headerKeys() already: at() throws something other than
// ValueError for an unknown key, and parseReplay would not catch it. The last branch takes
// whatever key has no branch of its own, so a new key needs one above it or its value lands in
// boostersUsed.
void headerLine(const std::vector<std::string_view>& w, Replay& r) {
    const std::string_view key = w[0];
    expectWords(w, headerKeys().at(key) + 1);
    if (key == "level") {
        r.level.level = static_cast<int>(wholeNumber(w[1], "level", 0, GameRules::kLevelCount - 1));
    } else if (key == "mode") {
        r.level.mode = static_cast<int>(wholeNumber(w[1], "mode", 0, GameRules::kModeCount - 1));
    } else if (key == "variant") {
        r.level.variant =
            static_cast<int>(wholeNumber(w[1], "variant", 0, GameRules::kVariantCount - 1));
    } else if (key == "seed") {
        r.level.seed = static_cast<uint32_t>(wholeNumber(w[1], "seed", 0, UINT32_MAX));
    } else if (key == "bot") {
        if (!styleOfName(w[1], r.bot))
            throw ValueError("bot must be greedy, random or search, not '" + std::string(w[1]) +
                             "'");
    } else if (key == "boosters") {
        r.boosters = yesOrNo(w[1], "boosters");
    } else if (key == "play-on") {
        r.playOn = yesOrNo(w[1], "play-on");
    } else if (key == "max-frames") {
        r.maxFrames = static_cast<uint64_t>(wholeNumber(w[1], "max-frames", 1, kMaxFrames));
    } else if (key == "clock") {
        // From 1970 to the year 9999: a run clock never needs more.
        r.clockStart = wholeNumber(w[1], "clock", 1, 253402300799);
    } else if (key == "window") {
        r.window = glint::Size(static_cast<float>(wholeNumber(w[1], "window width", 1, 16384)),
                               static_cast<float>(wholeNumber(w[2], "window height", 1, 16384)));
    } else if (key == "record") {
        if (!PageData::decode(std::string(w[1]), r.record))
            throw ValueError("record is not a whole saved record");
    } else if (key == "moves") {
        r.moves = static_cast<int>(wholeNumber(w[1], "moves", 0, INT32_MAX));
    } else {
        r.boostersUsed = static_cast<int>(wholeNumber(w[1], "boosters-used", 0, INT32_MAX));
    }
}

}  // namespace

// Checks nothing itself: touches must already be in frame order and the hashes must fit the end
// frame, or parseReplay refuses the text.
std::string replayText(const Replay& r) {
    std::ostringstream out;
    out << "orvanta-replay " << Replay::kVersion << "\n";
    out << "level " << r.level.level << "\nmode " << r.level.mode << "\nvariant " << r.level.variant
        << "\nseed " << r.level.seed << "\n";
    out << "bot " << styleName(r.bot) << "\n";
    out << "boosters " << (r.boosters ? "yes" : "no") << "\nplay-on " << (r.playOn ? "yes" : "no")
        << "\n";
    out << "max-frames " << r.maxFrames << "\nclock " << r.clockStart << "\n";
    // Cut to whole pixels, as the reader takes only whole numbers: a width of 768.5 is written as
    // 768.
    out << "window " << static_cast<int>(r.window.width) << " " << static_cast<int>(r.window.height)
        << "\n";
    PlayerRecord record = r.record;
    out << "record " << PageData::encode(record) << "\n";
    out << "moves " << r.moves << "\nboosters-used " << r.boostersUsed << "\n";
    // Touches and hashes merged in frame order; a hash after frame f comes before the touches
    // that come in before frame f + 1.
    size_t t = 0;
    // Makes one pass more than there are hashes. With two hashes, pass 0 writes the touches before
    // the first hash's frame and then that hash, pass 1 does the same for the second, and pass 2,
    // with no upper limit, writes the touches left over. A touch on the hash's own frame fails the
    // < test and so follows the hash.
    for (size_t h = 0; h <= r.hashes.size(); ++h) {
        const uint64_t until = h < r.hashes.size() ? (h + 1) * Replay::kHashInterval : UINT64_MAX;
        for (; t < r.touches.size() && r.touches[t].frame < until; ++t) {
            const ReplayTouch& e = r.touches[t];
            out << "t " << e.frame << " " << phaseName(e.phase) << " " << e.id << " "
                << shortest(e.at.x) << " " << shortest(e.at.y) << "\n";
        }
        if (h < r.hashes.size()) out << "h " << until << " " << hex64(r.hashes[h]) << "\n";
    }
    out << "end " << r.frames << " " << hex64(r.endHash) << "\n";
    return out.str();
}

// Reads into a local Replay and moves it to out only at the very end, so a failed parse leaves the
// caller's replay as it was. The flags walk through the stages in order: version line, header,
// events, end.
bool parseReplay(std::string_view text, Replay& out, std::string& error) {
    Replay r;
    r.record = PlayerRecord{};
    size_t lineNo = 0;
    bool versionSeen = false, ended = false, eventsStarted = false;
    std::map<std::string_view, bool> seen;
    try {
        forEachLine(text, [&](size_t n, std::string_view line) {
            lineNo = n;
            const std::vector<std::string_view> w = kx_string_words(line);
            // Blank lines and # lines pass anywhere, even before the version line or after the end
            // line.
            if (w.empty() || w[0][0] == '#') return;
            if (!versionSeen) {
                if (w[0] != "orvanta-replay" || w.size() != 2)
                    throw ValueError("not a replay (it starts with 'orvanta-replay 1')");
                const int64_t v = wholeNumber(w[1], "the version", 0, INT32_MAX);
                if (v != Replay::kVersion)
                    throw ValueError("replay version " + std::to_string(v) +
                                     " is not supported (this build reads version 1)");
                versionSeen = true;
                return;
            }
            if (ended) throw ValueError("nothing may follow the end line");
            if (headerKeys().count(w[0])) {
                if (eventsStarted)
                    throw ValueError("'" + std::string(w[0]) + "' after the touches");
                if (seen[w[0]]) throw ValueError("'" + std::string(w[0]) + "' given twice");
                seen[w[0]] = true;
                headerLine(w, r);
                return;
            }
            if (w[0] != "t" && w[0] != "h" && w[0] != "end")
                throw ValueError("unknown line '" + std::string(w[0]) + "'");
            // The first event line closes the header, and the end line counts as one, so a replay
            // without touches is checked too. This has to come before the frame checks below,
            // which rely on max-frames having been read.
            if (!eventsStarted) {
                for (const auto& [key, values] : headerKeys())
                    if (!seen[key]) throw ValueError("'" + std::string(key) + "' is missing");
                eventsStarted = true;
            }
            const uint64_t lastTouch = r.touches.empty() ? 0 : r.touches.back().frame;
            // Hashes carry no frame of their own once stored; the count gives it. After three
            // hashes the last one stands at three intervals.
            const uint64_t lastHash = r.hashes.size() * Replay::kHashInterval;
            if (w[0] == "t") {
                expectWords(w, 6);
                ReplayTouch e;
                e.frame =
                    static_cast<uint64_t>(wholeNumber(w[1], "a touch's frame", 0, kMaxFrames));
                // Equal frames pass: several touches may share a frame, and a touch on the last
                // hash's frame belongs after that hash.
                if (e.frame < lastTouch || e.frame < lastHash)
                    throw ValueError("touches and hashes must come in frame order");
                if (e.frame > r.maxFrames)
                    throw ValueError("a touch after max-frames (" + std::to_string(r.maxFrames) +
                                     ")");
                e.phase = phase(w[2]);
                e.id = static_cast<int>(wholeNumber(w[3], "a finger", 0, 63));
                e.at = glint::Point(coordinate(w[4]), coordinate(w[5]));
                r.touches.push_back(e);
            } else if (w[0] == "h") {
                expectWords(w, 3);
                const uint64_t f =
                    static_cast<uint64_t>(wholeNumber(w[1], "a hash's frame", 1, kMaxFrames));
                // No gap is allowed, because a hash's place in the list is all that later tells
                // which frame it belongs to.
                if (f != lastHash + Replay::kHashInterval)
                    throw ValueError("the hash after frame " +
                                     std::to_string(lastHash + Replay::kHashInterval) +
                                     " should come next, not one after frame " + std::to_string(f));
                // The mirror of the touch rule: a touch on frame f must come after the hash of f,
                // so a hash may follow only touches of earlier frames.
                if (f <= lastTouch && !r.touches.empty())
                    throw ValueError("touches and hashes must come in frame order");
                r.hashes.push_back(hash(w[2]));
            } else {
                expectWords(w, 3);
                r.frames =
                    static_cast<uint64_t>(wholeNumber(w[1], "the end's frame", 0, kMaxFrames));
                if (r.frames > r.maxFrames)
                    throw ValueError("the end after max-frames (" + std::to_string(r.maxFrames) +
                                     ")");
                // Whole division: an end exactly on the third interval needs three hashes, and one
                // a frame earlier needs two.
                if (r.frames / Replay::kHashInterval != r.hashes.size())
                    throw ValueError("the end after frame " + std::to_string(r.frames) + " needs " +
                                     std::to_string(r.frames / Replay::kHashInterval) +
                                     " hashes before it, not " + std::to_string(r.hashes.size()));
                if (!r.touches.empty() && r.touches.back().frame > r.frames)
                    throw ValueError("a touch after the end");
                r.endHash = hash(w[2]);
                ended = true;
            }
        });
        // The two checks that follow concern the whole text, so their message must not carry the
        // number of the last line read.
        lineNo = 0;
        if (!versionSeen) throw ValueError("empty file: not a replay");
        if (!ended) throw ValueError("no end line: the replay was cut short");
    } catch (const ValueError& bad) {
        error = onLine(lineNo, bad);
        return false;
    }
    out = std::move(r);
    return true;
}

// The path is put in front of parse errors only; an error from reading the file is passed on as it
// came.
bool readReplayFile(const std::string& path, Replay& out, std::string& error) {
    std::string text;
    if (!readWholeFile(path, kMaxFileBytes, text, error)) return false;
    if (!parseReplay(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool writeReplayFile(const std::string& path, const Replay& replay, std::string& error) {
    return writeWholeFile(path, replayText(replay), error);
}

// A move is either one drag or a pair of taps, the second going down on the frame right after the
// first comes up. Down on 10 counts one; up on 12 without moving marks a tap; down on 13 is its
// second half and adds nothing. When that one lifts it is not marked as a tap, so a press on the
// next frame starts a new move.
int countMoves(const std::vector<ReplayTouch>& touches) {
    struct Held {
        int id;
        uint64_t frame;  // went down on
        bool moved;
        bool counted;  // began a move (not the second tap of one)
    };
    std::vector<Held> held;
    int moves = 0;
    uint64_t lastTapUp = 0;  // the frame the last move's tap came up on
    bool lastWasTap = false;
    for (const ReplayTouch& t : touches) {
        auto finger =
            std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.id == t.id; });
        if (t.phase == glint::TouchPhase::Began) {
            // A finger that goes down again without having come up starts afresh, and the move
            // counted for its earlier press stands.
            if (finger != held.end()) held.erase(finger);
            // Counted as it goes down: an attempt may end before its last move's finger is up.
            const bool secondTap = lastWasTap && t.frame == lastTapUp + 1;
            if (!secondTap) ++moves;
            held.push_back(Held{t.id, t.frame, false, !secondTap});
            continue;
        }
        // A move or lift of a finger that never went down in this list is ignored.
        if (finger == held.end()) continue;
        if (t.phase == glint::TouchPhase::Moved) {
            finger->moved = true;
            continue;
        }
        const Held gesture = *finger;
        held.erase(finger);
        if (t.frame == gesture.frame) {
            // Down and up within a frame: a control was pressed.
            if (gesture.counted) --moves;
            continue;
        }
        // A drag, a cancelled touch or the second tap of a pair clears the mark, so the next press
        // counts as a new move.
        lastWasTap = t.phase == glint::TouchPhase::Ended && !gesture.moved && gesture.counted;
        lastTapUp = t.frame;
    }
    return moves;
}
