// Byte-string helpers, money formatting and the UTF-8 / GBK / URL converters.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kexovo.h"

namespace {

// Feeds the string helpers literal inputs and compares whole results, mostly through tables of
// cases that one loop walks. High bytes are given as numbers and turned into a string by the
// helper below, so GBK and UTF-8 input does not depend on how the source is encoded. Wide strings
// are the common middle form: UTF-8 and GBK are each checked to and from them, then the direct
// UTF-8 to GBK and GBK to URL conversions are checked on top. The tests share no state, so they
// can run in any order.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

TEST(ByteStrings, SplitKeepsEmptyPiecesAndCountsTheWholeVector) {
    std::vector<std::string> out;
    // A separator at the end still closes a piece, so three commas give four pieces and the last
    // one is empty.
    EXPECT_EQ(kx_string_split("a,,b,", ",", out), 4);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "", "b", ""}));

    // The count is the vector's size, earlier elements included...
    EXPECT_EQ(kx_string_split("x;y z", "; ", out), 7);
    // Each character of the second argument separates by itself: "x;y z" does not contain "; " as
    // a whole, yet it gives x, y and z, and 4 + 3 makes 7.
    EXPECT_EQ(out.back(), "z");
    // ...except when there is no separator at all.
    EXPECT_EQ(kx_string_split("whole", ",", out), 1);
    EXPECT_EQ(out.size(), 8u);
    EXPECT_EQ(out.back(), "whole");
    EXPECT_EQ(kx_string_split("", ",", out), 1);
    // The vector held 8 elements, the empty input above added one empty piece, and a lone comma
    // adds two more: 8 + 1 + 2 = 11.
    EXPECT_EQ(kx_string_split(",", ",", out), 11);
}

TEST(ByteStrings, WordsAreTheRunsBetweenSpacesAndTabsAndNeverEmpty) {
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(kx_string_words(""), Words{});
    EXPECT_EQ(kx_string_words(" \t  "), Words{});
    EXPECT_EQ(kx_string_words("t 12 down"), (Words{"t", "12", "down"}));
    // A carriage return is no word separator here, although kx_string_trim does strip it, so a
    // line with a CR ending yields an extra word unless it is trimmed first.
    EXPECT_EQ(kx_string_words("\t a  \tb \r"), (Words{"a", "b", "\r"}));
}

TEST(ByteStrings, TrimDropsOnlySpaceTabCarriageReturnAndLineFeed) {
    // Vertical tab, form feed and NUL must survive. The NUL row passes a length because a string
    // built from the bare literal would stop at the first NUL and be empty.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {" \t\r\n \n", ""},
        {"\t key = v \r\n", "key = v"},
        {"\v x \f", "\v x \f"},
        {std::string("\0a\0", 3), std::string("\0a\0", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(kx_string_trim(c.in), c.out) << c.in;
}

TEST(ByteStrings, ReplaceNeverSearchesInsertedTextAgain) {
    // Each of the three letters is replaced once. Searching the inserted "aa" again would find new
    // matches without end.
    EXPECT_EQ(kx_string_replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(kx_string_replace_all("a-b-c", "-", ""), "abc");
    // An empty pattern matches nothing and returns the text unchanged.
    EXPECT_EQ(kx_string_replace("abc", "", "x"), "abc");
    // The wide overload decodes its patterns from GBK: 啊 is B0 A1.
    EXPECT_EQ(kx_string_replace_all(std::wstring(L"x\u554Ay\u554A"), bytes({0xB0, 0xA1}), "--"),
              L"x--y--");
    // Only A to Z change. 0xC4 stays because it can be half of a GBK character, and '[' is the
    // code right after 'Z', which catches an upper bound that is one too high.
    EXPECT_EQ(kx_stringToLower(bytes({'A', 'z', 'Q', 0xC4, '['})),
              bytes({'a', 'z', 'q', 0xC4, '['}));
}

TEST(Money, ThousandsSeparatorsUpToTheExtremes) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {1000000000, "1,000,000,000"},
        {-5, "-5"},
        {-1000, "-1,000"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        // The longest result, "-2,147,483,648", has 14 characters, so 15 bytes hold it with its
        // terminator. That value cannot be negated within int, which makes it the edge case for
        // the sign.
        char buf[15];
        EXPECT_EQ(kx_printf_money(buf, c.value), static_cast<int>(std::string(c.text).size()));
        EXPECT_STREQ(buf, c.text);
    }
}

TEST(Utf8, IsUtf8AcceptsOneToThreeByteFormsOnly) {
    // The function receives only a pointer, so the terminator ends the text. After 'a', E4, B8 it
    // stands where a third byte is due, is no continuation byte, and makes the text invalid.
    struct Case {
        std::string text;
        int value;
    } cases[] = {
        {"", 1},
        {"plain", 1},
        {bytes({0xC3, 0xA9}), 1},
        {bytes({0xE4, 0xB8, 0xAD, 'x'}), 1},
        {bytes({0xC0, 0x80}), 1},              // overlong forms are not rejected
        {bytes({0xED, 0xA0, 0x80}), 1},        // nor surrogate values
        {bytes({0xF0, 0x9F, 0x98, 0x80}), 0},  // four-byte character
        {bytes({0x80}), 0},
        {bytes({'a', 0xE4, 0xB8}), 0},  // truncated at the terminator
        {bytes({0xC3}), 0},
        {bytes({0xFF}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx_isutf8(c.text.c_str()), c.value) << ::testing::PrintToString(c.text);
    EXPECT_EQ(kx_isutf8(nullptr), 1);
}

TEST(Utf8, BrokenSequencesGiveOneQuestionMarkAndTheMisfitByteIsReadAgain) {
    struct Case {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"abc", L"abc"},
        {bytes({0xE4, 0xB8, 0xAD}), L"\u4E2D"},
        {bytes({0xC3, 0xA9}), L"\u00E9"},
        {bytes({0xC0, 0xAF}), L"/"},               // overlong decoded
        {bytes({0xF0, 0x9F, 0x98, 0x80}), L"??"},  // beyond the BMP: two units
        {bytes({0xF7, 0xBF, 0xBF, 0xBF}), L"?"},   // beyond U+10FFFF: one
        {bytes({'x', 0xE4, 0xB8}), L"x?"},         // truncated three-byte character
        {bytes({0xE4, 'A'}), L"?A"},
        {bytes({0xE4, 0xB8, 'A'}), L"?A"},
        {bytes({0xC3}), L"?"},
        {bytes({0xC3, 0xC3, 0xA9}), L"?\u00E9"},
        {bytes({0xF0, 0x9F, 0x98, 'z'}), L"?z"},
        {bytes({0xED, 0xA0, 0x80}), L"?"},  // surrogate value
        {bytes({0x80, 0xBF, 0xF8, 0xFF}), L"????"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx_utf8_to_wchar(c.in), c.out) << ::testing::PrintToString(c.in);
}

TEST(Utf8, WideToUtf8JoinsPairsAndReplacesLoneSurrogates) {
    struct Case {
        std::wstring in;
        std::string out;
    } cases[] = {
        {std::wstring(1, L'\0'), std::string(1, '\0')},
        {L"A\u00E9\u4E2D", bytes({'A', 0xC3, 0xA9, 0xE4, 0xB8, 0xAD})},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, bytes({0xF0, 0x9F, 0x98, 0x80})},
        {std::wstring{wchar_t(0xD83D)}, bytes({0xEF, 0xBF, 0xBD})},
        {std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)},
         bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {std::wstring{wchar_t(0xD83D), L'x'}, bytes({0xEF, 0xBF, 0xBD, 'x'})},
        {std::wstring{wchar_t(0x1F600)}, bytes({0xEF, 0xBF, 0xBD})},  // not a UTF-16 unit
        {std::wstring{wchar_t(-1)}, bytes({0xEF, 0xBF, 0xBD})},
    };
    for (const Case& c : cases) EXPECT_EQ(kx_wchar_to_utf8(c.in), c.out);
}

TEST(Url, PercentEncodesUtf8WithUpperCaseHex) {
    EXPECT_EQ(kx_wchar_to_url_utf8(L" ~\u4E2D"), "%20%7E%E4%B8%AD");
    // These marks pass through as they are, along with letters and digits. The tilde is not among
    // them and becomes %7E above.
    EXPECT_EQ(kx_wchar_to_url_utf8(L"Az09_!$'()*-."), "Az09_!$'()*-.");
    EXPECT_EQ(kx_wchar_to_url_utf8(L"\"#%&+,/:;<=>?@[\\]^`{|}"),
              "%22%23%25%26%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D");
    EXPECT_EQ(kx_wchar_to_url_utf8(std::wstring{wchar_t(0), wchar_t(0xE9)}), "%00%C3%A9");
    // Surrogates one by one, never joined.
    EXPECT_EQ(kx_wchar_to_url_utf8(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}),
              "%ED%A0%BD%ED%B8%80");
    // The GBK bytes are converted to the character first and its UTF-8 bytes are then escaped: D6
    // D0 is U+4E2D, hence E4 B8 AD.
    EXPECT_EQ(kx_gbk_to_url_utf8(bytes({0xD6, 0xD0, ' ', 'a'})), "%E4%B8%AD%20a");
}

TEST(Gbk, SingleBytesPairsAndBrokenPairs) {
    // The private-use rows sit on the borders of consecutive blocks. Leads AA to AF with 94 trail
    // bytes each fill 6 * 94 = 564 = 0x234 places, so AF FE ends at U+E233 and F8 A1 continues at
    // U+E234.
    struct Case {
        std::string gbk;
        std::wstring wide;
    } cases[] = {
        {"ok", L"ok"},
        {bytes({0xB0, 0xA1}), L"\u554A"},
        {bytes({0xD6, 0xD0, 0xCE, 0xC4}), L"\u4E2D\u6587"},
        {bytes({0x80}), L"\u20AC"},
        {bytes({0xFF}), L"\uF8F5"},
        {bytes({0x81, 0x40}), L"\u4E02"},
        {bytes({0x81, 0x7F, 'a'}), L"?a"},  // bad trail byte: consumed with the lead
        {bytes({0x81, 0x3F}), L"?"},
        {bytes({0x81, 0xFF}), L"?"},
        {bytes({'a', 0xB0}), L"a?"},       // lead byte at the end
        {bytes({0xAA, 0xA1}), L"\uE000"},  // user-defined areas in the private-use area
        {bytes({0xAF, 0xFE}), L"\uE233"},
        {bytes({0xF8, 0xA1}), L"\uE234"},
        {bytes({0xA1, 0x40}), L"\uE4C6"},
        {bytes({0xA2, 0xAB}), L"\uE766"},  // unassigned codes follow them
        {bytes({0xFE, 0xA0}), L"\uE864"},
        {bytes({0xA1, 0xA4}), L"\u00B7"},
        {bytes({0xA1, 0xAA}), L"\u2014"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kx_gbk_to_wchar(c.gbk), c.wide) << ::testing::PrintToString(c.gbk);
        // A question mark means the original bytes were lost, so only the other rows can be
        // converted back.
        if (c.wide.find(L'?') == std::wstring::npos) {
            EXPECT_EQ(kx_wchar_to_gbk(c.wide), c.gbk);
        }
    }
}

TEST(Gbk, EveryTwoByteCodeRoundTrips) {
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // 0x7F is not a valid trail byte; the table above shows it giving a question mark.
            if (trail == 0x7F) continue;
            std::string code = bytes({lead, trail});
            std::wstring wide = kx_gbk_to_wchar(code);
            ASSERT_EQ(wide.size(), 1u);
            ASSERT_NE(wide[0], L'?');
            ASSERT_EQ(kx_wchar_to_gbk(wide), code) << std::hex << lead << " " << trail;
            ++checked;
        }
    }
    // 126 lead bytes times 190 trail bytes (191 less 0x7F) make 23940, so a changed loop bound
    // cannot quietly shrink the coverage.
    EXPECT_EQ(checked, 23940);
}

TEST(Gbk, BestFitAndUnmappableCharacters) {
    const std::wstring latin =
        L"\u00A6\u00AA\u00AD\u00B2\u00B3\u00B9\u00BA\u00D0\u00DD\u00DE\u00E2\u00F0\u00FD\u00FE";
    // Fourteen characters without a GBK code fall back to one similar ASCII character each, so the
    // length stays the same.
    EXPECT_EQ(kx_wchar_to_gbk(latin), "|a-231oDYTaeyt");
    EXPECT_EQ(
        kx_wchar_to_gbk(std::wstring{wchar_t(0), wchar_t(0x80), wchar_t(0x1F600), wchar_t(-5)}),
        "????");
    EXPECT_EQ(kx_wchar_to_gbk(L"\u20AC\uF8F5"), bytes({0x80, 0xFF}));
    // The four-byte character gives two question marks, as in kx_utf8_to_wchar, whereas the single
    // wide value 0x1F600 above gives one.
    EXPECT_EQ(kx_utf8_to_gbk(bytes({0xE4, 0xB8, 0xAD, 0xF0, 0x9F, 0x98, 0x80})),
              bytes({0xD6, 0xD0, '?', '?'}));
    EXPECT_EQ(kx_gbk_to_utf8(bytes({0xD6, 0xD0, 0x80})),
              bytes({0xE4, 0xB8, 0xAD, 0xE2, 0x82, 0xAC}));
}
