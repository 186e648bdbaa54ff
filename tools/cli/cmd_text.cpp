// text: the framework's byte-string helpers and encoding converters, on hex or plain arguments.
#include <climits>

#include "cli.h"
#include "kexovo.h"

namespace {

// An empty list gives an empty string without reaching the splitter. Each piece is parsed within 0
// to 0xFFFF, so one number stands for one 16-bit unit: "72,105" becomes the two units of "Hi".
std::wstring parseUnits(const std::string& list) {
    std::wstring units;
    if (list.empty()) return units;
    std::vector<std::string> pieces;
    kx_string_split(list, ",", pieces);
    for (const std::string& p : pieces)
        units.push_back(static_cast<wchar_t>(cli::parseInteger(p, "unit", 0, 0xFFFF)));
    return units;
}

// Results go out as hex because converted bytes, GBK ones for instance, need not be valid UTF-8
// and so could not stand in a JSON string.
void hexResult(cli::JsonWriter& out, const std::string& bytes) {
    out.beginObject().field("hex", cli::toHex(bytes)).endObject();
}

void runText(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {});
    std::string op = args.next("operation");
    if (op == "gbk-to-utf8" || op == "utf8-to-gbk" || op == "utf8-to-wide" || op == "gbk-to-url" ||
        op == "isutf8") {
        // These operations take their input as hex, so zero bytes and malformed sequences, which a
        // plain argument cannot carry, can still be given to the converters.
        std::string in = cli::parseHex(args.next("HEX"), "HEX");
        args.finish();
        if (op == "gbk-to-utf8") return hexResult(out, kx_gbk_to_utf8(in));
        if (op == "utf8-to-gbk") return hexResult(out, kx_utf8_to_gbk(in));
        if (op == "gbk-to-url") {
            out.beginObject().field("text", kx_gbk_to_url_utf8(in)).endObject();
            return;
        }
        if (op == "isutf8") {
            // The check reads up to the first zero byte, as on any C string.
            out.beginObject().field("value", kx_isutf8(in.c_str())).endObject();
            return;
        }
        out.beginObject().key("units").beginArray();
        // Each unit is widened to an integer so that it prints as a number, in the form that
        // wide-to-utf8 takes back as a comma-separated list.
        for (wchar_t u : kx_utf8_to_wchar(in)) out.number(static_cast<int64_t>(u));
        out.endArray().endObject();
    } else if (op == "wide-to-utf8") {
        std::wstring units = parseUnits(args.next("units U1,U2,..."));
        args.finish();
        hexResult(out, kx_wchar_to_utf8(units));
    } else if (op == "money") {
        // The limits are those of int, so the cast cannot lose anything.
        int value = static_cast<int>(cli::parseInteger(args.next("N"), "N", INT_MIN, INT_MAX));
        args.finish();
        char buf[15];
        int n = kx_printf_money(buf, value);
        // The text is cut by the returned length, not by a terminator, so n must lie between 0 and
        // the 15 bytes of buf.
        out.beginObject().field("text", std::string(buf, static_cast<size_t>(n))).endObject();
    } else if (op == "split") {
        std::string text = args.next("TEXT");
        std::string separators = args.next("SEPARATORS");
        args.finish();
        std::vector<std::string> pieces;
        int count = kx_string_split(text, separators, pieces);
        out.beginObject().key("pieces").beginArray();
        for (const std::string& p : pieces) out.string(p);
        // The count is the helper's own return value, not pieces.size(), so the output shows both
        // results of the split.
        out.endArray().field("count", count).endObject();
    } else if (op == "trim") {
        std::string text = args.next("TEXT");
        args.finish();
        out.beginObject().field("text", kx_string_trim(text)).endObject();
    } else {
        throw cli::CliError("unknown text operation '" + op + "'");
    }
}

}  // namespace

ORVANTA_CLI_COMMAND(
    text, "text",
    "text gbk-to-utf8|utf8-to-gbk|utf8-to-wide|gbk-to-url|isutf8 HEX | wide-to-utf8 "
    "U1,U2,... | money N | split TEXT SEPARATORS | trim TEXT",
    runText);
