// The small platform services: clocks and the message box.
#include "glint/clock.h"
#include "glint/message_box.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(Clock, WallClockIsTheSystemTimeUnlessReplaced) {
    using namespace std::chrono;
    // Taken once and compared with later readings, so the tolerance of 5e6 microseconds, 5 s, has
    // to cover the time the test itself takes.
    int64_t system = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(glint::wallClockMicros()), static_cast<double>(system), 5e6);
    EXPECT_NEAR(glint::wallClockSeconds() * 1e6, static_cast<double>(glint::wallClockMicros()),
                5e6);

    // A fixed source makes exact checks possible: 1700000000123456 microseconds are
    // 1700000000.123456 seconds, so both functions must read the same source.
    glint::setWallClockSource([]() -> int64_t { return 1700000000123456; });
    EXPECT_EQ(glint::wallClockMicros(), 1700000000123456);
    EXPECT_DOUBLE_EQ(glint::wallClockSeconds(), 1700000000.123456);
    // Null brings the system clock back. Without this, later tests in the same program would see
    // time standing still.
    glint::setWallClockSource(nullptr);
    EXPECT_NEAR(static_cast<double>(glint::wallClockMicros()), static_cast<double>(system), 5e6);

    int64_t a = glint::monotonicMicros();
    std::this_thread::sleep_for(milliseconds(2));
    // Only a lower bound is checked, because a sleep may last longer than asked but not shorter.
    EXPECT_GE(glint::monotonicMicros() - a, 2000);
}

TEST(MessageBox, LoggedRecordedAndHandedToThePresenter) {
    glint::clearRecordedMessageBoxes();
    glint_test::LogCapture log;
    std::vector<glint::MessageBoxRecord> presented;
    glint::setMessageBoxPresenter(
        [&](const glint::MessageBoxRecord& box) { presented.push_back(box); });
    glint::showMessageBox("Assert error", "game.cpp function:chick_good line:12");
    // The presenter holds a reference to a local vector, so it must be removed before the test
    // ends. The next box is then recorded and logged but not presented.
    glint::setMessageBoxPresenter(nullptr);
    glint::showMessageBox("", "headless only");

    std::vector<glint::MessageBoxRecord> expected = {
        {"Assert error", "game.cpp function:chick_good line:12"}, {"", "headless only"}};
    EXPECT_EQ(glint::recordedMessageBoxes(), expected);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].title, "Assert error");
    EXPECT_TRUE(log.contains(glint::LogLevel::Warning, "line:12"));
    EXPECT_TRUE(log.contains(glint::LogLevel::Warning, "headless only"));

    // Overfills the record so that the oldest boxes drop out. Counting starts at 0, so the last
    // text is kMaxRecordedBoxes + 9.
    for (size_t i = 0; i < glint::kMaxRecordedBoxes + 10; ++i)
        glint::showMessageBox("t", std::to_string(i));
    auto recorded = glint::recordedMessageBoxes();
    EXPECT_EQ(recorded.size(), glint::kMaxRecordedBoxes);
    EXPECT_EQ(recorded.back().text, std::to_string(glint::kMaxRecordedBoxes + 9));
    glint::clearRecordedMessageBoxes();
    EXPECT_TRUE(glint::recordedMessageBoxes().empty());
}

}  // namespace
