// text: the framework's byte-string helpers and encoding converters, on hex or plain arguments.
#include <climits>

#include "cli.h"
#include "kexovo.h"

namespace {

// Runs the framework text function named by the first argument and writes its result as JSON. The
// converters take their bytes as hex, so any encoding gets through the command line, and wide
// strings are comma-separated unit values from 0 to 0xFFFF. Each branch of runText takes its own
// arguments and calls finish before it does the work. Input to the two converters that read UTF-8
// passes requireUtf8 first unless --lenient is given.
std::wstring parseUnits(const std::string& list) {
    std::wstring units;
    if (list.empty()) return units;
    std::vector<std::string> pieces;
    kx_string_split(list, ",", pieces);
    for (const std::string& p : pieces)
        units.push_back(static_cast<wchar_t>(cli::parseInteger(p, "unit", 0, 0xFFFF)));
    return units;
}

// Refuses bytes that are not UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing beyond
// U+10FFFF); the framework's converters take anything and turn what they cannot read into '?'.
void requireUtf8(const std::string& bytes) {
    // At the top of each round i stands on the first byte of a character.
    for (size_t i = 0; i < bytes.size();) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
        const unsigned char c = b(i);
        // The top bits of the first byte tell the length. A continuation byte (10xxxxxx) matches
        // none of the patterns and gets 0, so it is refused as a start.
        size_t length = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xe  ? 3
                        : (c >> 3) == 0x1e ? 4
                                           : 0;
        // Checked before any further byte is read, so a character cut off at the end of the input
        // does not lead past it.
        bool ok = length != 0 && i + length <= bytes.size();
        for (size_t k = 1; ok && k < length; ++k) ok = (b(i + k) & 0xc0) == 0x80;
        if (ok && length > 1) {
            // The mask keeps the payload bits of the first byte: 0x1f, 0x0f or 0x07 for lengths 2,
            // 3 and 4. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
            uint32_t cp = c & (0x7f >> length);
            for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (b(i + k) & 0x3f);
            // The smallest code point that needs each length. C0 80 decodes to 0, below the 0x80
            // required for two bytes, so it is refused as overlong.
            static const uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= kLeast[length] && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
        }
        if (!ok)
            throw cli::CliError("HEX is not UTF-8: byte " + std::to_string(i + 1) +
                                " does not start a whole character (--lenient converts it anyway)");
        i += length;
    }
}

void hexResult(cli::JsonWriter& out, const std::string& bytes) {
    out.beginObject().field("hex", cli::toHex(bytes)).endObject();
}

void runText(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--lenient", 0}});
    std::string op = args.next("operation");
    const bool readsUtf8 = op == "utf8-to-gbk" || op == "utf8-to-wide";
    if (args.has("--lenient") && !readsUtf8)
        throw cli::CliError("--lenient applies to utf8-to-gbk and utf8-to-wide only");
    if (op == "gbk-to-utf8" || op == "utf8-to-gbk" || op == "utf8-to-wide" || op == "gbk-to-url" ||
        op == "isutf8") {
        std::string in = cli::parseHex(args.next("HEX"), "HEX");
        args.finish();
        if (readsUtf8 && !args.has("--lenient")) requireUtf8(in);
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
        for (wchar_t u : kx_utf8_to_wchar(in)) out.number(static_cast<int64_t>(u));
        out.endArray().endObject();
    } else if (op == "wide-to-utf8") {
        std::wstring units = parseUnits(args.next("units U1,U2,..."));
        args.finish();
        hexResult(out, kx_wchar_to_utf8(units));
    } else if (op == "money") {
        // The bounds are those of int, so the cast loses nothing.
        int value = static_cast<int>(cli::parseInteger(args.next("N"), "N", INT_MIN, INT_MAX));
        args.finish();
        char buf[15];
        int n = kx_printf_money(buf, value);
        // The returned count sets the length of the text, not a terminating zero.
        out.beginObject().field("text", std::string(buf, static_cast<size_t>(n))).endObject();
    } else if (op == "split") {
        std::string text = args.next("TEXT");
        std::string separators = args.next("SEPARATORS");
        args.finish();
        std::vector<std::string> pieces;
        // The function's own return value is reported next to the pieces, so the two can be
        // compared.
        int count = kx_string_split(text, separators, pieces);
        out.beginObject().key("pieces").beginArray();
        for (const std::string& p : pieces) out.string(p);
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

ORVANTA_CLI_COMMAND(text, "text",
                    "text gbk-to-utf8|gbk-to-url|isutf8 HEX | utf8-to-gbk|utf8-to-wide HEX "
                    "[--lenient] | wide-to-utf8 "
                    "U1,U2,... | money N | split TEXT SEPARATORS | trim TEXT",
                    runText);
