// Decimal text reads and writes numbers the same through the standard library and through the C
// library (the page's way, its libc++ having no floating-point charconv): the same characters
// used, the same value read, and written text that reads back exactly.
#include "glint/decimal_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

TEST(DecimalText, BothWaysReadTheSameNumbersWithTheSameGrammar) {
    struct Case {
        const char* text;
        size_t used;  // 0: no number
    };
    const Case cases[] = {
        {"384.5", 5},  {"-0", 2},       {"12px", 2},
        {"1e-7", 4},   {"1E+20x", 5},   {".5", 2},
        {"5.", 2},     {"+1", 0},       {" 1", 0},
        {"", 0},       {"x1", 0},       {"0x10", 1},
        {"-0x1", 2},   {"1e400", 0},    {"inf", 3},
        {"-nan", 4},   {"1e", 1},       {"0.1e-2.5", 6},
        {"1e-400", 0}, {"4.9e-324", 8}, {"3.4028235e38", 12},  // the largest float
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double d = -1, dc = -1;
        EXPECT_EQ(glint::readDecimal(c.text, d), c.used);
        EXPECT_EQ(glint::decimal_c::readDecimal(c.text, dc), c.used);
        if (c.used && !std::isnan(d)) {
            EXPECT_EQ(d, dc);
        } else if (!c.used) {
            EXPECT_EQ(d, -1);  // untouched
        }
    }
}

TEST(DecimalText, WrittenTextReadsBackAsTheSameValueEitherWay) {
    const float floats[] = {0.f,   -0.f,    384.5f,  0.1f,     1.f / 3.f, 100000.f,
                            1e-7f, FLT_MIN, FLT_MAX, 1.4e-45f, -2.5e10f,  640.0625f};
    for (float v : floats) {
        for (const std::string& text : {glint::decimalText(v), glint::decimal_c::decimalText(v)}) {
            SCOPED_TRACE(text);
            float back = 7.f;
            ASSERT_EQ(glint::readDecimal(text, back), text.size());
            EXPECT_EQ(back, v);
            EXPECT_EQ(std::signbit(back), std::signbit(v));
            float backC = 7.f;
            ASSERT_EQ(glint::decimal_c::readDecimal(text, backC), text.size());
            EXPECT_EQ(backC, v);
        }
    }
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, -4.9e-324, 123456789.125, DBL_MAX};
    for (double v : doubles) {
        for (const std::string& text : {glint::decimalText(v), glint::decimal_c::decimalText(v)}) {
            SCOPED_TRACE(text);
            double back = 7;
            ASSERT_EQ(glint::readDecimal(text, back), text.size());
            EXPECT_EQ(back, v);
        }
    }
    // The shortest text: no digit more than reading back needs.
    EXPECT_EQ(glint::decimal_c::decimalText(0.1f), "0.1");
    EXPECT_EQ(glint::decimal_c::decimalText(384.5f), "384.5");
}

}  // namespace
