// sig: the framework's Java signature builder (jni_get_sig), so a signature can be checked
// without a virtual machine.
#include <vector>

#include "cli.h"
#include "kexovo.h"

namespace {

// Turns a compact text list into a JNI signature: semicolons separate the items, commas the fields
// of an item. Each item is checked and becomes a _JAVA_SIG, and jni_get_sig's answer is written as
// JSON. The items hold raw pointers into the strings of classNames.
std::vector<std::string> split(const std::string& text, const char* separator) {
    std::vector<std::string> pieces;
    kx_string_split(text, separator, pieces);
    return pieces;
}

void runSig(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {});
    const std::string list = args.next("ITEMS");
    args.finish();
    std::vector<std::string> classNames;  // kept alive for the items that point at them
    const std::vector<std::string> itemTexts = split(list, ";");
    // Without the reserve, push_back could move the strings to new storage; a short name lives
    // inside its string object, so pointers taken earlier would dangle.
    classNames.reserve(itemTexts.size());
    std::vector<_JAVA_SIG> items;
    for (const std::string& itemText : itemTexts) {
        const std::vector<std::string> fields = split(itemText, ",");
        if (fields.size() < 2 || fields.size() > 3)
            throw cli::CliError("item '" + itemText + "' is not TYPE,DEPTH[,CLASS]");
        const int type = int(cli::parseInteger(fields[0], "TYPE", KX_JAVA_BOOLEAN, KX_JAVA_VOID));
        const int depth = int(cli::parseInteger(fields[1], "DEPTH", 0, kKXJavaMaxArrayDepth));
        classNames.push_back(fields.size() == 3 ? fields[2] : "");
        if (type == KX_JAVA_OBJECT && classNames.back().empty())
            throw cli::CliError("item '" + itemText + "': type 9 needs a class name");
        if (type != KX_JAVA_OBJECT && !classNames.back().empty())
            throw cli::CliError("item '" + itemText + "': only type 9 takes a class name");
        items.push_back({type, depth, classNames.back().c_str()});
    }
    // The call below passes a bare pointer without a count, so this entry marks the end of the
    // list.
    items.push_back({KX_JAVA_END, 0, nullptr});
    out.beginObject().field("text", jni_get_sig(items.data())).endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(sig, "sig", "sig TYPE,DEPTH[,CLASS];...  (types 1-10, depth 0-15)", runSig);
