// ini: lookups in an INI file (plain or scrambled) by the framework's own loader and rules.
#include <filesystem>

#include "cli.h"
#include "glint/clock.h"
#include "glint/file_utils.h"
#include "glint/message_box.h"
#include "kexovo.h"

namespace {

void runIni(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--key", 1}, {"--section", 1}});
    std::string file = args.next("FILE");
    args.finish();
    auto key = args.value("--key");
    if (!key) throw cli::CliError("missing --key");
    auto section = args.value("--section");

    // Absolute, so the search paths cannot pick another file of the same name. Read once here:
    // a file that opens but cannot be read (/proc/self/mem) is bad input, not a lookup that the
    // framework answers with a message.
    std::error_code ec;
    std::string path = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (ec || !glint::readFileBytes(path)) throw cli::CliError("cannot read " + file);

    // A clock standing still: which boxes the 0.5 s rule lets through never depends on timing.
    glint::setWallClockSource([] { return int64_t(0); });
    glint::clearRecordedMessageBoxes();
    const char* sectionName = section ? section->c_str() : nullptr;
    std::string text = kx_get_ini_char(key->c_str(), sectionName, path.c_str());
    int asInt = kx_get_ini_int(key->c_str(), sectionName, path.c_str());
    float asFloat = kx_get_ini_float(key->c_str(), sectionName, path.c_str());

    out.beginObject().field("text", text).field("int", asInt).field("float", asFloat);
    // What the framework would have shown the player (extra key: bad files and lookups).
    out.key("messages").beginArray();
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes())
        out.beginObject().field("title", box.title).field("text", box.text).endObject();
    out.endArray().endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(ini, "ini", "ini FILE --key K [--section S]", runIni);
