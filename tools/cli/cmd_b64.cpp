// b64 and scramble: the framework's Base64 codecs and the "kxk!" byte scrambler.
#include "cli.h"
#include "kexovo.h"

namespace {

// Refuses text that is not whole Base64 as the framework writes it (its decoder takes anything
// and stops at the first foreign character): groups of four of the alphabet, white space only
// between groups, "=" padding only to fill the last group, and no stray bits under the padding.
void requireWholeBase64(const std::string& text) {
    // A character's position in this string is its six-bit value ('A' is 0, '/' is 63), which the
    // test of the leftover bits at the end relies on.
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // count takes in alphabet characters and "=" alike but not white space, so count % 4 is the
    // place inside the current group.
    size_t count = 0, padding = 0;
    size_t last = 0;  // the value of the last character of the alphabet
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // White space after padding is refused even at the very end: "QUJD" followed by a
            // newline passes, "QQ==" followed by one does not.
            if (count % 4 != 0 || padding > 0)
                throw cli::CliError("TEXT is not Base64: white space inside a group at character " +
                                    std::to_string(i + 1) + " (--lenient decodes it anyway)");
            continue;
        }
        if (c == '=') {
            // Padding is merely counted here. A later alphabet character fails the padding > 0
            // test in the next branch, and the total is judged after the loop.
            ++padding;
        } else if (padding > 0 || kAlphabet.find(c) == std::string::npos) {
            throw cli::CliError("TEXT is not Base64: character " + std::to_string(i + 1) +
                                " is not of its alphabet (--lenient decodes up to it)");
        } else {
            last = kAlphabet.find(c);
        }
        ++count;
    }
    // The padding limit catches "A===", whose count of 4 would pass alone. Empty text passes
    // everything, with count, padding and last all 0.
    if (count % 4 != 0 || padding > 2)
        throw cli::CliError(
            "TEXT is not Base64: its last group is incomplete (--lenient decodes "
            "what it can)");
    // One "=" leaves 2 bits of the last character unused, two leave 4.
    const size_t unused = padding == 1 ? 0x3 : padding == 2 ? 0xf : 0;
    // "QQ==" passes because Q is 16 and 16 & 0xf is 0; "QR==" is refused because R is 17, which
    // leaves 1.
    if (last & unused)
        throw cli::CliError(
            "TEXT is not Base64: its last group has bits no encoder writes "
            "(--lenient decodes it anyway)");
}

void runB64(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--lines", 0}, {"--lenient", 0}});
    std::string op = args.next("operation");
    if (args.has("--lenient") && op != "decode")
        throw cli::CliError("--lenient applies to decode only");
    if (op == "encode") {
        std::string plain = cli::parseHex(args.next("HEX"), "HEX");
        args.finish();
        // The limit is checked before the size is narrowed to int for the framework's calls below.
        if (plain.size() > static_cast<size_t>(kx_base64_max_plain_len))
            throw cli::CliError("HEX too long");
        std::string text(static_cast<size_t>(kx_base64_encode_len(static_cast<int>(plain.size()))),
                         '\0');
        int length = kx_base64_encode(text.data(), plain.data(), static_cast<int>(plain.size()),
                                      args.has("--lines"));
        // The returned length counts one more than the characters of the text, so the buffer is
        // cut to length - 1 while the "length" field keeps the larger number.
        text.resize(static_cast<size_t>(length - 1));
        out.beginObject().field("text", text).field("length", length).endObject();
        return;
    }
    // Standing after the encode branch, this one test covers decode, both round trips and unknown
    // operations.
    if (args.has("--lines")) throw cli::CliError("--lines applies to encode only");
    if (op == "decode") {
        std::string text = args.next("TEXT");
        args.finish();
        // With --lenient the text goes to the decoder unchecked, and the answer is whatever it
        // decoded before stopping.
        if (!args.has("--lenient")) requireWholeBase64(text);
        std::string bytes(static_cast<size_t>(kx_base64_decode_len(text.c_str())), '\0');
        int length = kx_base64_decode(bytes.data(), text.c_str());
        // The buffer was sized from the text before decoding, so it is cut to the count the
        // decoder returned.
        bytes.resize(static_cast<size_t>(length));
        out.beginObject().field("hex", cli::toHex(bytes)).field("length", length).endObject();
    } else if (op == "v1-roundtrip" || op == "v2-roundtrip") {
        std::string plain = cli::parseHex(args.next("HEX"), "HEX");
        args.finish();
        // The second letter of the operation is its version digit; the branch condition has
        // already limited op to two names that have one.
        bool v2 = op[1] == '2';
        int n = static_cast<int>(plain.size());
        std::string encoded =
            v2 ? kxBase64EncodeV2(plain.data(), n) : kxBase64Encode(plain.data(), n);
        std::string decoded = v2 ? kxBase64DecodeV2(encoded) : kxBase64Decode(encoded);
        out.beginObject().field("encoded", encoded).field("hex", cli::toHex(decoded)).endObject();
    } else {
        throw cli::CliError("unknown b64 operation '" + op + "'");
    }
}

void runScramble(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {});
    std::string bytes = cli::parseHex(args.next("HEX"), "HEX");
    args.finish();
    // The scrambler works in place on the buffer, so the result has as many bytes as the input.
    __kx_encrypt(bytes.data(), static_cast<int>(bytes.size()));
    out.beginObject().field("hex", cli::toHex(bytes)).endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(
    b64, "b64",
    "b64 encode HEX [--lines] | decode TEXT [--lenient] | v1-roundtrip HEX | v2-roundtrip HEX",
    runB64);
ORVANTA_CLI_COMMAND(scramble, "scramble", "scramble HEX", runScramble);
