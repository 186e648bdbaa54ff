// The framework generator: golden sequences (levels are built from them, so they must never
// drift between builds), the reductions and the save slot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kexovo.h"

namespace {

std::vector<uint32_t> draws(int n) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(kx_rand());
    return v;
}

}  // namespace

// These two need the untouched start-up state: ctest runs every case in a process of its own,
// and in a whole-binary run this file is linked first so they run before anything reseeds.
TEST(RandomStartUp, UnseededSequenceIsTheBsdTypeThreeTableWithNothingDiscarded) {
    EXPECT_EQ(draws(8), (std::vector<uint32_t>{2078917053, 143302914, 1027100827, 1953210302,
                                               755253631, 2002600785, 1405390230, 45248011}));
}

TEST(RandomStartUp, RestoreWithoutSaveReturnsToTheUnseededState) {
    kx_srand(99);
    draws(50);
    kx_restore_rand_seed();
    EXPECT_EQ(draws(3), (std::vector<uint32_t>{2078917053, 143302914, 1027100827}));
}

TEST(Random, SeededSequencesAreGolden) {
    struct Case {
        uint32_t seed;
        std::vector<uint32_t> first;
    } cases[] = {
        {0, {356552481, 541748582, 1941586899, 2068579240}},
        {1, {1169462670, 1403116859, 2040404048, 817533454}},
        {0xFFFFFFFFu, {1691125940, 1827863953, 1842769750, 1172141379}},
    };
    for (const Case& c : cases) {
        kx_srand(c.seed);
        EXPECT_EQ(draws(4), c.first) << "seed " << c.seed;
    }
    // Far along the ring, after many wraps of both indices.
    kx_srand(1);
    std::vector<uint32_t> v = draws(100000);
    uint32_t sum = 0;
    for (uint32_t x : v) sum += x;
    EXPECT_EQ(v.back(), 1844546167u);
    EXPECT_EQ(sum, 2597558033u);
    for (uint32_t x : v) ASSERT_LE(x, 0x7FFFFFFFu);
}

TEST(Random, IntCoversBothEndsInEitherOrderAndConsumesOneDraw) {
    kx_srand(7);
    std::vector<uint32_t> raw = draws(3);
    kx_srand(7);
    EXPECT_EQ(kx_rand_int(5, 5), 5);
    EXPECT_EQ(kx_rand_int(7, 3), 3 + static_cast<int>(raw[1] % 5));
    EXPECT_EQ(kx_rand(), raw[2]);

    kx_srand(11);
    bool seen[5] = {};
    for (int i = 0; i < 500; ++i) {
        int v = kx_rand_int(7, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen[v - 3] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(Random, IntOverTheWholeRangeTakesTheDrawWhole) {
    kx_srand(3);
    uint32_t raw = kx_rand();
    kx_srand(3);
    EXPECT_EQ(kx_rand_int(INT32_MIN, INT32_MAX), static_cast<int>(0x80000000u + raw));
    EXPECT_EQ(kx_rand_int(INT32_MAX, INT32_MAX), INT32_MAX);
}

TEST(Random, FloatStaysInBoundsInStepsOfOneThousandth) {
    kx_srand(5);
    EXPECT_EQ(kx_rand_float(0.5f, 0.5f), 0.5f);
    for (int i = 0; i < 2000; ++i) {
        float v = kx_rand_float(1.0f, 0.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float steps = v * 1000.0f;
        ASSERT_NEAR(steps, std::round(steps), 1e-3f) << v;
    }
    // The clamp keeps a rounded-down lower end inside the range.
    for (int i = 0; i < 200; ++i) {
        float v = kx_rand_float(0.0015f, 0.0025f);
        ASSERT_GE(v, 0.0015f);
        ASSERT_LE(v, 0.0025f);
    }
    // Products beyond the int range saturate instead of converting out of range.
    float huge = kx_rand_float(-3e9f, 3e9f);
    EXPECT_GE(huge, -3e9f);
    EXPECT_LE(huge, 3e9f);
}

TEST(Random, FloatStepsAreSinglePrecision) {
    // Each end is a float product truncated toward zero and the step a float division: 0.29f
    // times 1000 rounds up to 290 in single precision (289.99999... in double), so the range
    // is 290-300 and one draw d gives (290 + d % 11) / 1000.
    struct Case {
        float a, b;
        int ilo, span;
    } cases[] = {
        {0.29f, 0.3f, 290, 11},
        {0.3f, 0.29f, 290, 11},
        {-0.29f, 0.001f, -290, 292},
        {1.0f, 0.0f, 0, 1001},
    };
    for (const Case& c : cases) {
        kx_srand(2024);
        std::vector<uint32_t> raw = draws(40);
        kx_srand(2024);
        float lo = c.a < c.b ? c.a : c.b, hi = c.a < c.b ? c.b : c.a;
        for (uint32_t d : raw) {
            float expected =
                static_cast<float>(c.ilo + static_cast<int>(d % static_cast<uint32_t>(c.span))) /
                1000.0f;
            if (expected < lo) expected = lo;
            if (expected > hi) expected = hi;
            ASSERT_EQ(kx_rand_float(c.a, c.b), expected) << c.a << " " << c.b << " draw " << d;
        }
    }
}

TEST(Random, SaveAndRestoreBracketAReseed) {
    kx_srand(42);
    draws(10);
    kx_save_rand_seed();
    std::vector<uint32_t> expected = draws(5);
    kx_restore_rand_seed();

    kx_save_rand_seed();
    kx_srand(1234);
    draws(77);
    kx_restore_rand_seed();
    EXPECT_EQ(draws(5), expected);
}
