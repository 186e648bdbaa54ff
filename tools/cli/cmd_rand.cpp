// rand: successive values of the framework generator, raw or reduced.
#include "cli.h"
#include "kexovo.h"

namespace {

// Draws a chosen number of values, up to this limit, from the kx_ generator and prints them as one
// JSON array. runRand seeds the generator when asked and then picks one of three draws: integers
// for a pair A B, floats for a pair, or the raw values.
constexpr int64_t kMaxCount = 1000000;

void runRand(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens),
                   {{"--seed", 1}, {"--count", 1}, {"--int", 2}, {"--float", 2}});
    args.finish();
    auto count = args.value("--count");
    if (!count) throw cli::CliError("missing --count");
    // A count of 0 is accepted and gives an empty array.
    int64_t n = cli::parseInteger(*count, "--count", 0, kMaxCount);
    if (args.has("--int") && args.has("--float"))
        throw cli::CliError("--int and --float exclude each other");

    // Seeding has to come before the first draw. Without --seed the generator goes on from the
    // state it already has.
    if (auto seed = args.value("--seed"))
        kx_srand(static_cast<uint32_t>(cli::parseInteger(*seed, "--seed", 0, UINT32_MAX)));

    out.beginObject().key("values").beginArray();
    if (auto range = args.values("--int")) {
        // The whole 32-bit range is accepted for each bound, negative values included.
        int a = static_cast<int>(cli::parseInteger((*range)[0], "--int A", INT32_MIN, INT32_MAX));
        int b = static_cast<int>(cli::parseInteger((*range)[1], "--int B", INT32_MIN, INT32_MAX));
        for (int64_t i = 0; i < n; ++i) out.number(kx_rand_int(a, b));
    } else if (auto frange = args.values("--float")) {
        float a = cli::parseFloat((*frange)[0], "--float A");
        float b = cli::parseFloat((*frange)[1], "--float B");
        for (int64_t i = 0; i < n; ++i) out.number(kx_rand_float(a, b));
    } else {
        for (int64_t i = 0; i < n; ++i) out.number(kx_rand());
    }
    out.endArray().endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(rand, "rand", "rand [--seed S] --count N [--int A B | --float A B]", runRand);
