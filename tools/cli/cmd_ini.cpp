// ini: lookups in an INI file (plain or scrambled) by the framework's own loader and rules.
#include <filesystem>

#include "cli.h"
#include "glint/clock.h"
#include "glint/file_utils.h"
#include "glint/message_box.h"
#include "kexovo.h"

namespace {

// The framework's INI messages (Chinese, by their titles) said in English beside them.
const char* englishOf(const std::string& title) {
    static const std::pair<const char*, const char*> kEnglish[] = {
        {"取不到INI文件数据", "the INI file cannot be read"},
        {"手机上需要加密INI", "the INI file is 4 bytes or shorter: too short to be a plain one"},
        {"不非法INI格式",
         "the file is not INI: a line is neither a section, a key = value nor a "
         "comment"},
        {"找不到节section", "the section is not in the file"},
        {"找不到键key", "the key is not in the section"},
        {"Error", "the key is empty"},
    };
    for (const auto& [chinese, english] : kEnglish)
        if (title == chinese) return english;
    return nullptr;
}

// A framework message as part of one error line.
std::string oneLineText(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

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
    std::string why = "cannot read " + file;
    if (ec || !glint::readFileBytes(path, &why, glint::kMaxTextFileBytes)) throw cli::CliError(why);

    // A clock standing still: which boxes the 0.5 s rule lets through never depends on timing.
    glint::setWallClockSource([] { return int64_t(0); });
    glint::clearRecordedMessageBoxes();
    const char* sectionName = section ? section->c_str() : nullptr;
    std::string text = kx_get_ini_char(key->c_str(), sectionName, path.c_str());
    int asInt = kx_get_ini_int(key->c_str(), sectionName, path.c_str());
    float asFloat = kx_get_ini_float(key->c_str(), sectionName, path.c_str());

    // A file that is not INI, or a lookup that found nothing, is bad input: what the framework
    // would have shown, with the English beside it. A key given twice is only a warning (the
    // first value counts, and is the answer).
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes()) {
        if (const char* english = englishOf(box.title))
            throw cli::CliError(std::string(english) + ": " + oneLineText(box.text));
    }
    // The framework says one problem per process: later ones are found here.
    const std::string where =
        "section " + std::string(section ? *section : "*default*") + " of " + file;
    switch (__kx_ini_find(path.c_str(), sectionName, key->c_str())) {
        case 0: throw cli::CliError("the INI file " + file + " cannot be read");
        case 1: throw cli::CliError("there is no " + where);
        case 2: throw cli::CliError("there is no key " + *key + " in " + where);
        default: break;
    }

    out.beginObject().field("text", text).field("int", asInt).field("float", asFloat);
    // What the framework would have shown the player (extra key: a key given twice).
    out.key("messages").beginArray();
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes())
        out.beginObject().field("title", box.title).field("text", box.text).endObject();
    out.endArray().endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(ini, "ini", "ini FILE --key K [--section S]", runIni);
