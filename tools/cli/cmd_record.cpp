// record: the saved record of a new player, and what a stored blob decodes to.
#include "cli.h"
#include "record/PageData.h"
#include "record/PlayerRecord.h"

namespace {

// Shows a PlayerRecord as JSON, either a freshly reset one together with its encoded text, or one
// decoded from a text on the command line. runRecord picks the case by its first token, and both
// cases hand the record to fields, which uses this template for the members that are arrays. The
// array length N is deduced from the member itself, so a table that changes size needs no change
// here.
template <class T, size_t N>
void array(cli::JsonWriter& out, const char* name, const T (&values)[N]) {
    out.key(name).beginArray();
    // Widened to a 64-bit integer so that small element types are printed as numbers and not as
    // characters.
    for (const T& v : values) out.number(static_cast<int64_t>(v));
    out.endArray();
}

// Writes the nested "fields" object into whatever object the caller has open, so the defaults and
// decode outputs have the same layout.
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
    // Same indexing as above: mode 1, level 4 is entry 1 * 105 + 4 = 109.
    array(out, "stars", r.stars);
    array(out, "bestResult", r.bestResult);
    out.endObject();
}

void runRecord(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {});
    std::string op = args.next("operation");
    if (op == "defaults") {
        args.finish();
        PlayerRecord r;
        // The reset gives the record its new-player values before it is encoded and listed.
        r.reset();
        std::string text = PageData::encode(r);
        out.beginObject().field("base64", text).field("size", PlayerRecord::kSize);
        fields(out, r);
        out.endObject();
    } else if (op == "decode") {
        std::string text = args.next("BASE64");
        args.finish();
        PlayerRecord r;
        // A text that does not decode is an answer here, not an error: the output is then just
        // "valid": false, with no fields.
        bool valid = PageData::decode(text, r);
        out.beginObject().key("valid").boolean(valid);
        if (valid) fields(out, r);
        out.endObject();
    } else {
        throw cli::CliError("unknown record operation '" + op + "' (defaults or decode)");
    }
}

}  // namespace

ORVANTA_CLI_COMMAND(record, "record", "record defaults | record decode BASE64", runRecord);
