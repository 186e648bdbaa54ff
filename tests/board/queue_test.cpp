// The ring container the board's pools and queues are made of.
#include "h_class.h"

#include <gtest/gtest.h>

namespace {

// Counts the assertion reports made while the scope is alive.
struct AssertWatch {
    int before = h_assert_count();
    int reports() const { return h_assert_count() - before; }
};

TEST(Queue, KeepsOrderAcrossTheWrapOfItsIndices) {
    hc_queue<int> q;
    // A push_front on a fresh queue moves begin below 0: the indices wrap at once.
    for (int i = 0; i < 10; ++i) q.push_front(-i);
    for (int i = 1; i < 200; ++i) q.push_back(i);
    ASSERT_EQ(q.size(), 209);
    EXPECT_EQ(q.front(), -9);
    EXPECT_EQ(q.back(), 199);
    EXPECT_EQ(q[9], 0);
    EXPECT_EQ(q.pop_back(), 199);
    EXPECT_EQ(q.pop_front(), -9);
    EXPECT_EQ(q.size(), 207);
    EXPECT_EQ(q.wrap(207), -8);
    EXPECT_EQ(q.wrap(-1), 198);
}

TEST(Queue, AFullQueueRefusesThePushAndKeepsItsElements) {
    hc_queue<int> q;
    for (int i = 0; i < 255; ++i) q.push_back(i);
    ASSERT_TRUE(q.full());
    AssertWatch watch;
    q.push_back(999);
    EXPECT_EQ(watch.reports(), 1);
    EXPECT_STREQ(h_assert_last(), "Classes/h_class function:push_back line:113");
    q.push_front(999);
    EXPECT_STREQ(h_assert_last(), "Classes/h_class function:push_front line:118");
    EXPECT_EQ(q.size(), 255);
    EXPECT_EQ(q.front(), 0);
    EXPECT_EQ(q.back(), 254);
}

TEST(Queue, ReadsOfAnEmptyQueueAreReportedAndHarmless) {
    struct Case {
        const char* text;
        int (*read)(hc_queue<int>&);
    };
    const Case cases[] = {
        {"Classes/h_class function:pop_front line:123", [](hc_queue<int>& q) { return q.pop_front(); }},
        {"Classes/h_class function:pop_back line:128", [](hc_queue<int>& q) { return q.pop_back(); }},
        {"Classes/h_class function:front line:146", [](hc_queue<int>& q) { return q.front(); }},
        {"Classes/h_class function:back line:150", [](hc_queue<int>& q) { return q.back(); }},
        {"Classes/h_class function:operator[] line:154", [](hc_queue<int>& q) { return q[0]; }},
    };
    for (const Case& c : cases) {
        hc_queue<int> q;
        AssertWatch watch;
        EXPECT_EQ(c.read(q), 0) << c.text;
        EXPECT_EQ(watch.reports(), 1) << c.text;
        EXPECT_STREQ(h_assert_last(), c.text);
        EXPECT_EQ(q.size(), 0) << c.text;
    }
    hc_queue<int> q;
    q.push_back(7);
    AssertWatch watch;
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(watch.reports(), 1);
    EXPECT_EQ(q.size(), 1);
}

TEST(Pos, OrdersByRowThenColumn) {
    EXPECT_LT(POS(8, 0), POS(0, 1));
    EXPECT_LT(POS(2, 3), POS(3, 3));
    EXPECT_FALSE(POS(3, 3) < POS(3, 3));
    EXPECT_EQ(POS(), POS(-3, -3));
}

}  // namespace
