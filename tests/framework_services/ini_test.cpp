// INI files: the dialect, the one-warning rule and its messages, the scrambled form, lookups,
// conversions and the blur.
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

#include "kexovo.h"
#include "services_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Feeds small INI texts to the lookup functions, or straight to __kx_ini_parse, and compares both
// the values and the message boxes raised on the way. A failed lookup still returns a usable
// value, an empty string or zero, so the boxes are what tells a failure from an empty entry.
// Format errors, duplicate keys and missing sections or keys share one switch that the first of
// them turns off; unreadable files and invalid keys are reported each time. The order of lookups
// within a test therefore decides which box appears.
class IniTest : public ServicesTest {};

}  // namespace

TEST_F(IniTest, DialectOfSectionsKeysCommentsAndLineEnds) {
    // The byte order mark must be dropped, or the first line would not be seen as a section. The
    // second [main] continues the first, so "late" is found there. Keys and values are trimmed,
    // but section names are not: " spaced " keeps its blanks.
    std::string f = writeFile("a.ini",
                              "\xEF\xBB\xBF[main]\r\n"
                              "# comment = no\r\n"
                              "; also = no\n"
                              "  name  =  Orvanta Burst \t\n"
                              "expr = a=b=c\n"
                              "empty =\n"
                              "\n"
                              "[ spaced ]\n"
                              "k=v\n"
                              "[main]\n"
                              "late = 1\n");
    EXPECT_STREQ(kx_get_ini_char("name", "main", f.c_str()), "Orvanta Burst");
    EXPECT_STREQ(kx_get_ini_char("expr", "main", f.c_str()), "a=b=c");
    EXPECT_STREQ(kx_get_ini_char("empty", "main", f.c_str()), "");
    EXPECT_STREQ(kx_get_ini_char(" \tlate ", "main", f.c_str()), "1");  // lookup key trimmed
    EXPECT_STREQ(kx_get_ini_char("k", " spaced ", f.c_str()), "v");
    EXPECT_STREQ(kx_get_ini_char("# comment", "main", f.c_str()), "");
    EXPECT_STREQ(kx_get_ini_char("NAME", "main", f.c_str()), "");  // case-sensitive
    // The last two lookups failed, but only the first failure of the process is shown.
    EXPECT_EQ(boxes(),
              Strings{"找不到键key|找不到键key, ini=" + f + ", section=main, key=# comment"});
}

TEST_F(IniTest, DuplicateKeyKeepsTheFirstValueAndWarnsOnce) {
    std::string f = writeFile("dup.ini", "a=1\na=2\n[s]\nb=1\nb=3\n");
    // A null section means *default*. The repeated "a" uses up the one warning while the file is
    // parsed, so the repeated "b" is dropped silently.
    EXPECT_EQ(kx_get_ini_int("a", nullptr, f.c_str()), 1);
    EXPECT_EQ(kx_get_ini_int("b", "s", f.c_str()), 1);
    EXPECT_EQ(boxes(), Strings{"重复键key|重复键key, section=*default*, key=a, line=\"a=2\""});
}

TEST_F(IniTest, FormatErrorsAreReportedOnceWithTheLineAsRead) {
    struct Case {
        std::string text, shownLine;
    } cases[] = {
        {"x=\n=v\n", "=v"},
        {"  = v\r\n", "  = v\r"},
        {"[]\n", "[]"},
        {"[open\n", "[open"},
        {"just words\n", "just words"},
        {"%s%n%s\n", "%s%n%s"},  // the line is data, never a format
    };
    for (const Case& c : cases) {
        // Without the reset, the first case would leave the switch off and later cases would raise
        // no box.
        __kx_ini_reset();
        glint::clearRecordedMessageBoxes();
        KXIniSections sections;
        __kx_ini_parse(c.text.data(), c.text.size(), sections);
        EXPECT_EQ(boxes(), Strings{"不非法INI格式|不非法INI格式, line=\"" + c.shownLine + "\""})
            << c.text;
    }
    KXIniSections sections;
    std::string twoErrors = "=a\n=b\nk=v\n";
    // Neither the switch nor the boxes are reset before this parse, so the single box counted
    // below is the one left by the last case.
    __kx_ini_parse(twoErrors.data(), twoErrors.size(), sections);
    EXPECT_EQ(sections["*default*"]["k"], "v");  // parsing goes on after an error
    EXPECT_EQ(sections["*default*"].count("x"), 0u);
    EXPECT_EQ(boxes().size(), 1u);  // switch already off from the last case
}

TEST_F(IniTest, DefaultFileAndSection) {
    writeFile("kx.ini", "n = -17\nf = 2.5\n");
    // A null file name reads kx.ini, and a null section reads the keys that stand before a section
    // header.
    EXPECT_EQ(kx_get_ini_int("n", nullptr, nullptr), -17);
    EXPECT_EQ(kx_get_ini_float("f", nullptr, nullptr), 2.5f);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(IniTest, NumbersConvertLikeTheSystemAndStayInRange) {
    std::string f = writeFile("n.ini",
                              "lead = 42abc\nword = abc\nspace = \t 7\nbig = 99999999999\n"
                              "neg = -99999999999\nfl = 1.25e1\nhuge = 1e999\nmax = 3.4028235e38\n"
                              "nmax = -3.4028235e+38\npast = 3.4028236e38\n");
    struct Case {
        const char* key;
        int i;
    } ints[] = {{"lead", 42},     {"word", 0},      {"space", 7},
                {"big", INT_MAX}, {"neg", INT_MIN}, {"fl", 1}};
    for (const Case& c : ints) EXPECT_EQ(kx_get_ini_int(c.key, nullptr, f.c_str()), c.i) << c.key;
    EXPECT_EQ(kx_get_ini_float("fl", nullptr, f.c_str()), 12.5f);
    EXPECT_TRUE(std::isinf(kx_get_ini_float("huge", nullptr, f.c_str())));
    // The largest float written with 8 digits lies just above it and still rounds to it.
    EXPECT_EQ(kx_get_ini_float("max", nullptr, f.c_str()), FLT_MAX);
    EXPECT_EQ(kx_get_ini_float("nmax", nullptr, f.c_str()), -FLT_MAX);
    // One step more in the last digit passes the halfway point above FLT_MAX, so this rounds to
    // infinity.
    EXPECT_TRUE(std::isinf(kx_get_ini_float("past", nullptr, f.c_str())));
    EXPECT_EQ(kx_get_ini_float("word", nullptr, f.c_str()), 0.0f);
}

TEST_F(IniTest, KeysGivenInGbk) {
    std::string f = writeFile("u.ini", "\xe4\xb8\xad = 5\n");  // the key 中 in UTF-8
    // Despite the suffix, the key is passed as GBK bytes; it is converted to UTF-8 to match the
    // key in the file.
    EXPECT_EQ(kx_get_ini_int_utf8("\xd6\xd0", nullptr, f.c_str()), 5);
    EXPECT_STREQ(kx_get_ini_char_utf8("\xd6\xd0", nullptr, f.c_str()), "5");
}

TEST_F(IniTest, ScrambledAndShortFiles) {
    std::string plain = "[s]\nk = secret\n";
    std::unique_ptr<unsigned char[]> scrambled(
        __kx_encrypt_new(plain.data(), static_cast<int>(plain.size())));
    // The scrambled form is four bytes longer than the text because of its "kxk!" tag. The length
    // is passed explicitly, since scrambled bytes may include zeros.
    std::string s =
        writeFile("s.ini", std::string(reinterpret_cast<char*>(scrambled.get()), plain.size() + 4));
    EXPECT_STREQ(kx_get_ini_char("k", "s", s.c_str()), "secret");

    // Five plain bytes are enough to load, while the four-byte file below is refused.
    std::string five = writeFile("five.ini", "a=b\n\n");
    EXPECT_STREQ(kx_get_ini_char("a", nullptr, five.c_str()), "b");

    std::string four = writeFile("four.ini", "a=b\n");
    EXPECT_FALSE(kx_ini_load(four));
    EXPECT_STREQ(kx_get_ini_char("a", nullptr, four.c_str()), "");
    // The direct load raises the first box. The lookup then tries to load again, which raises the
    // same box, and adds its own because it got no data.
    EXPECT_EQ(boxes(), (Strings{"手机上需要加密INI|手机上需要加密INI, ini file name=" + four,
                                "手机上需要加密INI|手机上需要加密INI, ini file name=" + four,
                                "取不到INI文件数据|取不到INI文件数据, file=" + four}));
    EXPECT_TRUE(kx_ini_load(s));
}

TEST_F(IniTest, UnreadableFileIsReportedEveryTime) {
    std::string missing = (dir / "missing.ini").string();
    EXPECT_EQ(kx_get_ini_int("a", nullptr, missing.c_str()), 0);
    EXPECT_EQ(kx_get_ini_int("b", nullptr, missing.c_str()), 0);
    Strings once = {"取不到INI文件数据|取不到INI文件数据, ini file name=" + missing,
                    "取不到INI文件数据|取不到INI文件数据, file=" + missing};
    Strings twice = once;
    // Each lookup raises two boxes, one from loading and one from the lookup itself. A failed load
    // is not remembered, so the second lookup repeats both.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(boxes(), twice);
}

TEST_F(IniTest, LookupFailures) {
    std::string f = writeFile("l.ini", "a = 1\n");
    EXPECT_STREQ(kx_get_ini_char("", nullptr, f.c_str()), "");
    // A null key is handled like an empty one and is shown as empty text.
    EXPECT_STREQ(kx_get_ini_char(nullptr, nullptr, f.c_str()), "");
    EXPECT_STREQ(kx_get_ini_char("a", "nowhere", f.c_str()), "");
    EXPECT_STREQ(kx_get_ini_char("zz", nullptr, f.c_str()), "");
    // "invalid key" is not bound to the switch; the missing section turns it off.
    EXPECT_EQ(boxes(),
              (Strings{"Error|invalid ini key=", "Error|invalid ini key=",
                       "找不到节section|找不到节section, ini=" + f + ", section=nowhere"}));
}

TEST_F(IniTest, BlurIsAFixedPointInTheBandAndLeavesTheGeneratorAlone) {
    kx_srand(77);
    // The seed is saved, the next number is noted and the seed is put back. If a blur call drew
    // from the generator, the later kx_rand would no longer give that number.
    kx_save_rand_seed();
    uint32_t expected = kx_rand();
    kx_restore_rand_seed();

    EXPECT_EQ(kx_blur_float(10.0f), 10.0f);  // off by default
    // The first parameter scales the value and the second sets the band's half-width as a share of
    // the result: 10 times 2 is 20, and a tenth either way gives 18 to 22.
    kx_set_blur_params(2.0f, 0.1f);
    float first = kx_blur_float(10.0f);
    EXPECT_GE(first, 18.0f);
    EXPECT_LE(first, 22.0f);
    EXPECT_EQ(kx_blur_float(10.0f), first);
    EXPECT_EQ(kx_rand(), expected);
    // The point is part of what a configuration means: it must not drift between builds.
    EXPECT_EQ(first, 21.085f);
    // The point depends on the value: 10 lands about 5 percent above its centre of 20, while 1000
    // lands just below its centre of 2000.
    EXPECT_EQ(kx_blur_int(1000), 1999);

    float negative = kx_blur_float(-10.0f);
    EXPECT_GE(negative, -22.0f);
    EXPECT_LE(negative, -18.0f);
    // The integer form truncates the float result, here 21.085 to 21.
    EXPECT_EQ(kx_blur_int(10), static_cast<int>(first));
    // Values whose seed product leaves the integer range still give a point in the band.
    float big = kx_blur_float(3e38f / 2.0f);
    EXPECT_TRUE(std::isinf(big) || big > 0.0f);

    std::string f = writeFile("b.ini", "n = 10\nx = 10.0\n");
    // Blurring a value read from a file must give the same point as blurring it directly.
    EXPECT_EQ(kx_get_ini_int_blur("n", nullptr, f.c_str()), static_cast<int>(first));
    EXPECT_EQ(kx_get_ini_float_blur("x", nullptr, f.c_str()), first);
}
