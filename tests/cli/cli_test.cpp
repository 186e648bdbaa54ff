// orvanta-cli's contract, on the real binary: exact JSON for good input, exit 2 with one
// "orvanta-cli:" line and nothing on stdout for bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "kexovo.h"

namespace {

// The expected JSON is written without the newline that ends the output; expectOutputs() adds it.
struct Good {
    std::vector<std::string> args;
    std::string json;
};

// Each case runs in a process of its own, so generator state or a message already shown cannot
// leak into the next. The checks are EXPECTs, so one failing row does not hide the others.
void expectOutputs(const std::vector<Good>& cases) {
    for (const Good& c : cases) {
        CliRun run = runCli(c.args);
        std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.status, 0) << shown << "\n" << run.err;
        EXPECT_EQ(run.out, c.json + "\n") << shown;
        EXPECT_EQ(run.err, "") << shown;
    }
}

}  // namespace

TEST(CliContract, BadInputGivesOneErrorLineAndExitTwo) {
    // Several numbers sit just past a limit: 4294967296 is one more than 32 unsigned bits hold,
    // 65536 one more than a 16-bit unit, and 2147483648 one more than the largest signed 32-bit
    // integer.
    expectBadInput({
        {},
        {"no-such-command"},
        {"rand"},                   // missing --count
        {"rand", "--count"},        // missing value
        {"rand", "--count", "-1"},  // out of range
        {"rand", "--count", "2000000"},
        {"rand", "--count", "3", "--seed", "4294967296"},
        {"rand", "--count", "3", "--seed", "12x"},
        {"rand", "--count", "3", "--bogus"},  // unknown flag
        {"rand", "--count", "3", "--count", "4"},
        {"rand", "--count", "3", "--int", "1"},
        {"rand", "--count", "3", "--int", "1", "2", "--float", "0", "1"},
        {"rand", "--count", "3", "--float", "0", "inf"},
        {"rand", "--count", "3", "stray"},
        {"text"},
        {"text", "frobnicate", "00"},
        {"text", "gbk-to-utf8"},
        {"text", "gbk-to-utf8", "abc"},  // odd length
        {"text", "gbk-to-utf8", "zz"},   // not hex
        {"text", "wide-to-utf8", "65,x"},
        {"text", "wide-to-utf8", "65536"},
        {"text", "wide-to-utf8", "1,,2"},
        {"text", "money", "2147483648"},
        {"text", "split", "a"},
        {"b64", "encode", "0g"},
        {"b64", "decode", "QQ==", "--lines"},
        {"b64", "v3-roundtrip", "00"},
        // Text that is not whole Base64, or not UTF-8, unless --lenient asks for the framework's
        // own lenient reading.
        {"b64", "decode", "zz"},    // no padding, and bits no encoder writes
        {"b64", "decode", "QR=="},  // bits under the padding
        {"b64", "decode", "QU JD"},
        {"b64", "decode", "QUJD*junk"},
        {"b64", "decode", "!"},
        {"b64", "encode", "00", "--lenient"},
        {"text", "utf8-to-wide", "e4b841"},    // a character cut short
        {"text", "utf8-to-gbk", "c0af"},       // an overlong form of '/'
        {"text", "utf8-to-gbk", "eda080"},     // a surrogate
        {"text", "utf8-to-wide", "f4908080"},  // beyond U+10FFFF
        {"text", "gbk-to-utf8", "b0a1", "--lenient"},
        {"scramble"},
        {"scramble", "00", "11"},
        {"ini", "/nonexistent/kx.ini", "--key", "a"},
        {"ini", "/tmp", "--key", "a"},             // a directory
        {"ini", "/proc/self/mem", "--key", "a"},   // opens, but every read fails
        {"ini", ORVANTA_SOURCE_DIR "/README.md"},  // missing --key
        {"ini", "--key", "a"},                     // missing FILE
        // Arguments quoted in the message never break it over two lines.
        {"no\nsuch"},
        {"text", "money", "1\n2"},
        {"rand", "--count", "3", "--bo\r\ngus"},
        {"ini", "/nonexistent/a\nb.ini", "--key", "a"},
    });
    // The argument holds a real newline, a tab and the byte 1. The message must show them as the
    // visible escapes \n, \t and \x01, which is what keeps it on one line.
    CliRun run = runCli({"text", "money", "1\n2\t\x01"});
    EXPECT_NE(run.err.find("N is not an integer: 1\\n2\\t\\x01 (usage:"), std::string::npos)
        << run.err;
}

TEST(CliRand, SequencesFromTheFrameworkGenerator) {
    // Ranges are inclusive and may be given backwards: 7 3 means 3 to 7. The rows agree with each
    // other: seed 1 first gives 1169462670, whose remainder by 5 is 0, hence 3, and whose
    // remainder by 1001 is 376, hence 0.376. Without --seed the sequence is fixed as well.
    expectOutputs({
        {{"rand", "--count", "3"}, R"({"values":[2078917053,143302914,1027100827]})"},
        {{"rand", "--seed", "1", "--count", "4"},
         R"({"values":[1169462670,1403116859,2040404048,817533454]})"},
        {{"rand", "--count", "0", "--seed", "9"}, R"({"values":[]})"},
        {{"rand", "--seed", "1", "--count", "5", "--int", "7", "3"}, R"({"values":[3,7,6,7,4]})"},
        {{"rand", "--seed", "1", "--count", "3", "--int", "-5", "-5"}, R"({"values":[-5,-5,-5]})"},
        {{"rand", "--seed", "1", "--count", "5", "--float", "0", "1"},
         R"({"values":[0.376,0.144,0.683,0.738,0.176]})"},
    });
}

// These rows pin what the framework does, limits included: isutf8 says 0 to a valid four-byte
// character, and converting one to wide units gives two question marks (63).
TEST(CliText, ConvertersAndHelpers) {
    // What cannot be converted becomes a question mark: 817f is no GBK character and gives 3f. In
    // the other direction 55357,56832 is a surrogate pair that joins into one four-byte character,
    // and the 0 after it is kept as a byte instead of ending the text. A trailing separator yields
    // a last empty piece, and after -- a word that looks like a flag is plain text.
    expectOutputs({
        {{"text", "gbk-to-utf8", "B0A1"}, R"({"hex":"e5958a"})"},
        {{"text", "gbk-to-utf8", "817f"}, R"({"hex":"3f"})"},
        {{"text", "utf8-to-gbk", "e5958a41"}, R"({"hex":"b0a141"})"},
        {{"text", "utf8-to-gbk", ""}, R"({"hex":""})"},
        {{"text", "utf8-to-wide", "e4b841f09f9880", "--lenient"}, R"({"units":[63,65,63,63]})"},
        // Beyond the 16-bit units the framework keeps, as it converts it.
        {{"text", "utf8-to-wide", "41f09f9880"}, R"({"units":[65,63,63]})"},
        {{"text", "wide-to-utf8", "55357,56832,0,20013"}, R"({"hex":"f09f988000e4b8ad"})"},
        {{"text", "gbk-to-url", "d6d0207e"}, R"({"text":"%E4%B8%AD%20%7E"})"},
        {{"text", "isutf8", "f09f9880"}, R"({"value":0})"},
        {{"text", "isutf8", "e4b8ad"}, R"({"value":1})"},
        {{"text", "money", "-2147483648"}, R"({"text":"-2,147,483,648"})"},
        {{"text", "money", "1000"}, R"({"text":"1,000"})"},
        {{"text", "split", "a,,b,", ","}, R"({"pieces":["a","","b",""],"count":4})"},
        {{"text", "split", "whole", ";"}, R"({"pieces":["whole"],"count":1})"},
        {{"text", "trim", " \t x y \r\n"}, R"({"text":"x y"})"},
        // Output stays valid JSON whatever the bytes: escapes, and U+FFFD for broken UTF-8.
        {{"text", "trim", "\"q\\\x01\xff"},
         R"({"text":"\"q\\\u0001)"
         "\xef\xbf\xbd"
         R"("})"},
        {{"text", "trim", "--", "--lines"}, R"({"text":"--lines"})"},
    });
}

TEST(CliB64, CodecsAndScrambler) {
    // 116 hex digits, which is 58 bytes: one more than the 57 that fill a 76-character Base64
    // line.
    std::string fiftyEight(116, 'a');
    // The length of an encoding counts the terminator (QUJD gives 5, empty input 1), while a
    // decoded length counts bytes alone. The v1 round trip turns ff into 00 and v2 brings it back;
    // both results are pinned as they are. The scramble input contains a zero byte, so its length
    // cannot come from a terminator.
    expectOutputs({
        {{"b64", "encode", "414243"}, R"({"text":"QUJD","length":5})"},
        {{"b64", "encode", ""}, R"({"text":"","length":1})"},
        {{"b64", "decode", "QQ=="}, R"({"hex":"41","length":1})"},
        {{"b64", "decode", "QU\nJD*junk", "--lenient"}, R"({"hex":"414243","length":3})"},
        {{"b64", "decode", "!", "--lenient"}, R"({"hex":"","length":0})"},
        {{"b64", "decode", "QUJD\r\nQUJD"}, R"({"hex":"414243414243","length":6})"},
        {{"b64", "v1-roundtrip", "ff0061"}, R"({"encoded":"ERR4","hex":"000061"})"},
        {{"b64", "v2-roundtrip", "ff0061"}, R"({"encoded":"EBR4","hex":"ff0061"})"},
        {{"scramble", "6b203d20760a00ff10"}, R"({"hex":"81da97d168ecc8e6dc"})"},
    });
    CliRun run = runCli({"b64", "encode", fiftyEight, "--lines"});
    EXPECT_EQ(run.status, 0);
    // A raw string: it looks for the JSON escapes of the line break, not for real control
    // characters.
    EXPECT_NE(run.out.find(R"(\r\n)"), std::string::npos);
    // 76 characters, two for the line break, four for the last byte with its padding, and the
    // terminator make 83.
    EXPECT_NE(run.out.find(R"(==","length":83})"), std::string::npos) << run.out;
}

TEST(CliIni, LookupsInPlainAndScrambledFilesWithTheMessagesShown) {
    // The process id keeps test processes running at the same time out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvanta-cli-ini-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string plainPath = (dir / "plain.ini").string();
    // The key speed appears twice on purpose: the lookup below must return the first value, and
    // the second line is what the message quotes.
    std::ofstream(plainPath) << "speed = 2.5\nspeed = 9\n[shop]\nprice = 120 gold\n";
    std::string text = "[s]\nk = -7\n";
    std::unique_ptr<unsigned char[]> scrambled(
        __kx_encrypt_new(text.data(), static_cast<int>(text.size())));
    std::string scrambledPath = (dir / "scrambled.ini").string();
    // Written in binary and with an explicit length, four bytes longer than the text, because
    // scrambled bytes may include zeros and line-break values.
    std::ofstream(scrambledPath, std::ios::binary)
        .write(reinterpret_cast<char*>(scrambled.get()),
               static_cast<std::streamsize>(text.size() + 4));
    std::string duplicate =
        R"({"title":"重复键key","text":"重复键key, section=*default*, key=speed, line=\"speed = 9\""})";
    // Numbers are read from the front of the text: 2.5 gives the integer 2, and 120 gold gives
    // 120. The repeated key is reported even when price is looked up, so it depends on the file
    // and not on the key asked for. The scrambled file is passed just like the plain one, with no
    // flag to announce it.
    expectOutputs({
        {{"ini", plainPath, "--key", "speed"},
         R"({"text":"2.5","int":2,"float":2.5,"messages":[)" + duplicate + "]}"},
        {{"ini", plainPath, "--key", "price", "--section", "shop"},
         R"({"text":"120 gold","int":120,"float":120,"messages":[)" + duplicate + "]}"},
        {{"ini", scrambledPath, "--key", "k", "--section", "s"},
         R"({"text":"-7","int":-7,"float":-7,"messages":[]})"},
    });
    // A lookup that finds nothing, or a file that is not INI: one error line, the framework's
    // own message with the English beside it when it shows one.
    std::string notIni = (dir / "not.ini").string();
    std::ofstream(notIni) << "this line is no INI\n";
    // Opening a FIFO for reading normally blocks until somebody writes to it. Nobody does here, so
    // the tool has to look at the kind of file first or the test would hang.
    const std::string fifo = (dir / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    expectBadInput({
        {"ini", scrambledPath, "--key", "nope", "--section", "s"},
        {"ini", scrambledPath, "--key", "k", "--section", "none"},
        {"ini", plainPath, "--key", "nope"},
        {"ini", notIni, "--key", "a"},
        {"ini", fifo, "--key", "a"},
    });
    // The line is just the beginning of the expected message; the rest is left unchecked.
    struct Said {
        std::vector<std::string> args;
        std::string line;
    };
    const Said said[] = {
        {{"ini", scrambledPath, "--key", "nope", "--section", "s"},
         "orvanta-cli: the key is not in the section: 找不到键key, ini=" + scrambledPath +
             ", section=s, key=nope (usage:"},
        // The framework tells one problem per process (the repeated key here): later ones are
        // found all the same.
        {{"ini", plainPath, "--key", "nope"},
         "orvanta-cli: there is no key nope in section *default* of " + plainPath},
        {{"ini", notIni, "--key", "a"}, "orvanta-cli: the file is not INI: a line is neither"},
        {{"ini", fifo, "--key", "a"},
         "orvanta-cli: cannot read " + fifo + ": it is a FIFO, not a regular file"},
    };
    for (const Said& s : said) {
        CliRun run = runCli(s.args);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test.
        EXPECT_EQ(run.err.rfind(s.line, 0), 0u) << run.err;
    }
    std::filesystem::remove_all(dir);
}
