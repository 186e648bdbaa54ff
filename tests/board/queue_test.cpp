// The ring container the board's pools and queues are made of.
#include "assert_log.h"
#include "board/h_class.h"
#include "glint/clock.h"
#include "glint/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Queue, KeepsOrderAcrossTheWrapOfItsIndices) {
    hc_queue<int> q;
    // A push_front on a fresh queue moves begin below 0: the indices wrap at once.
    for (int i = 0; i < 10; ++i) q.push_front(-i);
    // With the ten pushed in front (0 down to -9) these 199 make 209 elements running from -9 to
    // 199, so index 9 holds the 0 that went in first.
    for (int i = 1; i < 200; ++i) q.push_back(i);
    ASSERT_EQ(q.size(), 209);
    EXPECT_EQ(q.front(), -9);
    EXPECT_EQ(q.back(), 199);
    EXPECT_EQ(q[9], 0);
    EXPECT_EQ(q.pop_back(), 199);
    EXPECT_EQ(q.pop_front(), -9);
    EXPECT_EQ(q.size(), 207);
    // The two pops leave 207 elements, -8 to 198. wrap takes any index modulo the size: 207 comes
    // round to index 0 and -1 to the last element.
    EXPECT_EQ(q.wrap(207), -8);
    EXPECT_EQ(q.wrap(-1), 198);
}

TEST(Queue, AFullQueueRefusesThePushAndKeepsItsElements) {
    hc_queue<int> q;
    // 255 elements are the most the queue holds, so the two pushes below must each be reported and
    // dropped without overwriting 0 at the front or 254 at the back.
    for (int i = 0; i < 255; ++i) q.push_back(i);
    ASSERT_TRUE(q.full());
    AssertLog log;
    q.push_back(999);
    q.push_front(999);
    EXPECT_EQ(log.count("Classes/h_class(113):push_back()"), 1);
    EXPECT_EQ(log.count("Classes/h_class(118):push_front()"), 1);
    EXPECT_EQ(q.size(), 255);
    EXPECT_EQ(q.front(), 0);
    EXPECT_EQ(q.back(), 254);
}

TEST(Queue, AReportShowsTheAssertBox) {
    // Boxes that follow each other within 0.5 s are only logged: give this one a clock of its own.
    glint::setWallClockSource([] { return int64_t(4'000'000'000'000'000); });
    // Reports of earlier tests would spoil the count of exactly one box.
    glint::clearRecordedMessageBoxes();
    hc_queue<int> q;
    q.pop_back();
    // The clock goes back before the first ASSERT, which may leave the test early and would
    // otherwise leave the fixed time in force for later tests.
    glint::setWallClockSource(nullptr);
    std::vector<glint::MessageBoxRecord> boxes = glint::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_EQ(boxes[0].text, "Classes/h_class function:pop_back line:128");
}

TEST(Queue, ReadsOfAnEmptyQueueAreReportedAndHarmless) {
    struct Case {
        const char* text;
        int (*read)(hc_queue<int>&);
    };
    // pop_rand reports the same number as pop_front, so only the function name tells these two
    // entries apart.
    const Case cases[] = {
        {"Classes/h_class(123):pop_front()", [](hc_queue<int>& q) { return q.pop_front(); }},
        {"Classes/h_class(128):pop_back()", [](hc_queue<int>& q) { return q.pop_back(); }},
        {"Classes/h_class(146):front()", [](hc_queue<int>& q) { return q.front(); }},
        {"Classes/h_class(150):back()", [](hc_queue<int>& q) { return q.back(); }},
        {"Classes/h_class(154):operator[]()", [](hc_queue<int>& q) { return q[0]; }},
        {"Classes/h_class(123):pop_rand()", [](hc_queue<int>& q) { return q.pop_rand(); }},
    };
    for (const Case& c : cases) {
        hc_queue<int> q;
        AssertLog log;
        EXPECT_EQ(c.read(q), 0) << c.text;
        // The total and the count of this text are both 1, so a read makes its own report and no
        // second one from a helper it calls.
        EXPECT_EQ(log.count(), 1) << c.text;
        EXPECT_EQ(log.count(c.text), 1) << c.text;
        // A refused pop must not move the indices, or the size would drop below 0.
        EXPECT_EQ(q.size(), 0) << c.text;
    }
    hc_queue<int> q;
    q.push_back(7);
    AssertLog log;
    // Index 1 is one past the only element: the bound is the size, not whether the queue is empty.
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(log.count(), 1);
    EXPECT_EQ(q.size(), 1);
}

TEST(Queue, RandomTakeAndPutKeepEveryElement) {
    hc_queue<int> one;
    one.push_back(42);
    EXPECT_EQ(one.pop_rand(), 42);
    EXPECT_TRUE(one.empty());
    one.push_rand(5);  // into an empty queue: simply stored
    EXPECT_EQ(one.size(), 1);
    EXPECT_EQ(one.front(), 5);

    // A fixed seed makes the order repeatable, so the check that it is not sorted cannot fail by
    // chance.
    kx_srand(7);
    hc_queue<int> q;
    for (int i = 0; i < 100; ++i) q.push_rand(i);
    std::vector<int> taken;
    for (int i = 0; i < 60; ++i) taken.push_back(q.pop_rand());
    while (!q.empty()) taken.push_back(q.pop_front());
    std::vector<int> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    // 60 random takes and 40 from the front must give back 0 to 99 once each: a lost or doubled
    // element shifts the sorted list.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(sorted[i], i);
    EXPECT_FALSE(std::is_sorted(taken.begin(), taken.end()));
}

TEST(Pos, OrdersByRowThenColumn) {
    // The row is the second coordinate and is compared first, so column 8 of row 0 comes before
    // column 0 of row 1.
    EXPECT_LT(POS(8, 0), POS(0, 1));
    EXPECT_LT(POS(2, 3), POS(3, 3));
    EXPECT_FALSE(POS(3, 3) < POS(3, 3));
    EXPECT_EQ(POS(), POS(-3, -3));
}

}  // namespace
