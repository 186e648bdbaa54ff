// record: the saved record of a new player, and what a stored blob decodes to.
#include "cli.h"
#include "record/PageData.h"
#include "record/PlayerRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The length is deduced from the array, so a table that changes size needs no edit here. The cast
// sends uint8_t and 32-bit elements alike through one integer type, so bytes come out as numbers.
template <class T, size_t N>
void array(cli::JsonWriter& out, const char* name, const T (&values)[N]) {
    out.key(name).beginArray();
    for (const T& v : values) out.number(static_cast<int64_t>(v));
    out.endArray();
}

// Shared by the three operations, so they show a record in the same shape. It adds a "fields" key
// to an object the caller has opened and must close.
void fields(cli::JsonWriter& out, const PlayerRecord& r) {
    out.key("fields").beginObject();
    out.field("sound", static_cast<int>(r.sound));
    out.field("gold", r.gold).field("jewels", r.jewels);
    out.field("lives", r.lives).field("maxLives", r.maxLives).field("lifeTimer", r.lifeTimer);
    array(out, "boosters", r.boosters);
    out.field("mode", r.mode).field("level", r.level).field("variant", r.variant);
    out.field("mapFlags", r.mapFlags).field("topLevel", r.topLevel);
    array(out, "boosterUnlocked", r.boosterUnlocked);
    out.field("tipsDue", r.tipsDue).field("tipsDone", r.tipsDone);
    out.field("shopPage", r.shopPage)
        .field("shopReturn", r.shopReturn)
        .field("outOfLives", r.outOfLives);
    array(out, "regionSeen", r.regionSeen);
    // The per-level tables, [mode * 105 + level].
    array(out, "bestScore", r.bestScore);
    // By that layout, mode 1 and level 4 share element 1 * 105 + 4 = 109 in each table.
    array(out, "stars", r.stars);
    array(out, "bestResult", r.bestResult);
    out.endObject();
}

// One field of the record that `record make` can set: where it is, how many elements, and the
// range of one element.
struct Settable {
    const char* name;
    // Points into the record given to settable(), so an entry is usable only while that record
    // exists. The type is lost here; bytes and min bring it back.
    void* at;
    int count;
    int bytes;  // 1 (uint8), 4 (int32 or uint32)
    // min also picks the signedness of a 4-byte field: setField writes it as uint32_t when min is
    // 0 or more, and as int32_t when it is negative.
    int64_t min, max;
};

// Builds the list afresh for the given record, with pointers to its members, so writing through an
// entry changes the record itself.
std::vector<Settable> settable(PlayerRecord& r) {
    constexpr int64_t kI32 = INT32_MIN, kI32Max = INT32_MAX, kU32Max = UINT32_MAX;
    // Taking int32_t by reference makes the compiler reject a field of another type, so the byte
    // and unsigned fields are spelled out in the list instead.
    auto scalar = [](const char* name, int32_t& v) {
        return Settable{name, &v, 1, 4, INT32_MIN, INT32_MAX};
    };
    // In the entries written by hand, count, width and range must match the member's declaration:
    // the void pointer hides its type, and a wrong width or count would write over neighbouring
    // fields.
    return {{"sound", &r.sound, 1, 1, 0, 255},
            scalar("gold", r.gold),
            scalar("jewels", r.jewels),
            scalar("lives", r.lives),
            scalar("maxLives", r.maxLives),
            scalar("lifeTimer", r.lifeTimer),
            {"boosters", r.boosters, 6, 4, kI32, kI32Max},
            scalar("mode", r.mode),
            scalar("level", r.level),
            scalar("variant", r.variant),
            scalar("mapFlags", r.mapFlags),
            scalar("topLevel", r.topLevel),
            {"boosterUnlocked", r.boosterUnlocked, 6, 1, 0, 255},
            {"tipsDue", &r.tipsDue, 1, 4, 0, kU32Max},
            {"tipsDone", &r.tipsDone, 1, 4, 0, kU32Max},
            scalar("shopPage", r.shopPage),
            scalar("shopReturn", r.shopReturn),
            scalar("outOfLives", r.outOfLives),
            {"regionSeen", r.regionSeen, 7, 4, kI32, kI32Max},
            {"bestScore", r.bestScore, PlayerRecord::kTable, 4, kI32, kI32Max},
            {"stars", r.stars, PlayerRecord::kTable, 1, 0, 255},
            {"bestResult", r.bestResult, PlayerRecord::kTable, 4, kI32, kI32Max}};
}

// "name=value" sets a field (every element of an array), "name[i]=value" one element.
void setField(PlayerRecord& r, const std::string& assignment) {
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        throw cli::CliError("'" + assignment + "' is not NAME=VALUE or NAME[INDEX]=VALUE");
    std::string name = assignment.substr(0, eq);
    // -1 means that no index was given, so the whole field is set.
    int index = -1;
    if (const size_t open = name.find('['); open != std::string::npos) {
        if (name.back() != ']') throw cli::CliError("'" + name + "': an index ends with ']'");
        // In "boosters[2]=5" the name part has 11 characters and the bracket is at 8, so one
        // character from position 9 is parsed: "2". The check for a closing ']' keeps that length
        // from going below zero. The bound here is that of the per-level tables; the field's own
        // count is tested once it is found.
        index = static_cast<int>(cli::parseInteger(name.substr(open + 1, name.size() - open - 2),
                                                   "INDEX", 0, PlayerRecord::kTable - 1));
        name = name.substr(0, open);
    }
    for (const Settable& f : settable(r)) {
        if (name != f.name) continue;
        // "boosters[6]" is refused, as its elements are 0 to 5. An index of -1 passes, and
        // "gold[0]" means the same as "gold".
        if (index >= f.count)
            throw cli::CliError(name + " has " + std::to_string(f.count) + " elements");
        // The value is checked against the field's range before anything is written, so the casts
        // below keep it intact and a refused assignment leaves the record as it was.
        const int64_t v = cli::parseInteger(assignment.substr(eq + 1), f.name, f.min, f.max);
        for (int i = 0; i < f.count; ++i) {
            if (index >= 0 && i != index) continue;
            // The pointer must be cast before it is indexed, since the step from one element to
            // the next is the size of the type.
            if (f.bytes == 1) static_cast<uint8_t*>(f.at)[i] = static_cast<uint8_t>(v);
            else if (f.min >= 0) static_cast<uint32_t*>(f.at)[i] = static_cast<uint32_t>(v);
            else static_cast<int32_t*>(f.at)[i] = static_cast<int32_t>(v);
        }
        return;
    }
    throw cli::CliError("no record field '" + name + "'");
}

void runRecord(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {});
    std::string op = args.next("operation");
    if (op == "defaults") {
        args.finish();
        PlayerRecord r;
        r.reset();
        std::string text = PageData::encode(r);
        out.beginObject().field("base64", text).field("size", PlayerRecord::kSize);
        fields(out, r);
        out.endObject();
    } else if (op == "make") {
        // A new player's record with fields set, for pictures and tests of what a screen
        // shows with given values.
        PlayerRecord r;
        // Assignments are applied on top of the defaults in command-line order, so a later one
        // wins: "stars=0 stars[4]=3" leaves a 3 in element 4 alone. With none at all the output
        // equals that of defaults.
        r.reset();
        while (args.hasNext()) setField(r, args.next("NAME=VALUE"));
        args.finish();
        std::string text = PageData::encode(r);
        out.beginObject().field("base64", text).field("size", PlayerRecord::kSize);
        fields(out, r);
        out.endObject();
    } else if (op == "decode") {
        std::string text = args.next("BASE64");
        args.finish();
        PlayerRecord r;
        // A blob that does not decode is an answer here, not an error: the object holds "valid":
        // false and no fields, whereas play refuses such a --record.
        bool valid = PageData::decode(text, r);
        out.beginObject().key("valid").boolean(valid);
        if (valid) fields(out, r);
        out.endObject();
    } else {
        throw cli::CliError("unknown record operation '" + op + "' (defaults, make or decode)");
    }
}

}  // namespace

ORVANTA_CLI_COMMAND(
    record, "record",
    "record defaults | record make [NAME=VALUE | NAME[I]=VALUE]... | record decode BASE64",
    runRecord);
