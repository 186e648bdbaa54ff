// The debug log, counting assertions and message boxes with their 0.5 s suppression.
#include <string>

#include "kexovo.h"
#include "services_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class LogTest : public ServicesTest {};

}  // namespace

TEST_F(LogTest, DebugLogLinesAndTheSwitch) {
    __KXLOG("board.cpp", 12)("x=%d %s", 5, "\xd6\xd0");  // GBK text reaches the log as UTF-8
    __KXLOG2("raw %d", 7);
    kx_set_debuglog_enable(false);
    __KXLOG("board.cpp", 13)("hidden");
    __KXLOG2("hidden");
    __KX_ASSERT("t.cpp", 1, "f", nullptr);
    kx_set_debuglog_enable(true);
    EXPECT_EQ(_myline, 13);
    ASSERT_EQ(logLines().size(), 3u);
    EXPECT_EQ(logLines()[0], "board.cpp(12):  ★★KXLOG输出：x=5 中\r\n");
    EXPECT_EQ(logLines()[1], "raw 7");
    EXPECT_EQ(logLines()[2].find("t.cpp(1):f() 测试出错"), 0u);
}

TEST_F(LogTest, OverlongTextsAreCutNotOverrun) {
    std::string body(40000, 'x');
    __KXLOG("f.cpp", 1)("%s", body.c_str());
    ASSERT_EQ(logLines().size(), 1u);
    // 32,767 bytes of GBK: the 26-byte prefix, the cut body and the line break.
    EXPECT_EQ(logLines()[0],
              "f.cpp(1):  ★★KXLOG输出：" + std::string(32767 - 26 - 2, 'x') + "\r\n");

    kx_msg_utf8("t", "%s", body.c_str());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "t|" + std::string(1023, 'x'));
}

TEST_F(LogTest, AssertionCountsAndSummary) {
    int t0 = __kx_test_count, p0 = __kx_pass_count;
    int x = 1;
    __KX_ASSERT("a.cpp", 10, "alpha", &x);
    __KX_ASSERT("a.cpp", 11, "beta", nullptr);
    __KX_ASSERT("a.cpp", 12, "gamma", &x);
    EXPECT_EQ(__kx_test_count - t0, 3);
    EXPECT_EQ(__kx_pass_count - p0, 2);
    __kx_test_count = 3;
    __kx_pass_count = 2;
    __KX_RESULT();
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(logLines()[0], "a.cpp(11):beta() 测试出错 ■, ■test " + std::to_string(t0 + 2) +
                                 ", pass " + std::to_string(p0 + 1) + "■");
    EXPECT_EQ(logLines()[1], "断言结果★  RUN 3, PASS 2, ★★发现错误 1 个★\n");

    __kx_test_count = __kx_pass_count = 4;
    __KX_RESULT();
    EXPECT_EQ(logLines()[2], "断言结果★  RUN 4, PASS 4, ★★完美通过★★  ★\n");
}

TEST_F(LogTest, BoxesWithinHalfASecondAreOnlyLogged) {
    clockStep = 0;
    const int64_t start = clockNow;
    struct Step {
        int64_t at;  // microseconds after the first box
        bool shown;
    } steps[] = {
        {0, true},       {0, false},  // same instant (a clock that stands still within a frame)
        {300000, false}, {500000, false},  {500001, false},  // 0.5 s after the box's time plus 1 us
        {500002, true},  {1000003, false}, {1000004, true},
        {100, true},  // the clock went back: not suppressed
    };
    size_t shown = 0;
    int i = 0;
    for (const Step& s : steps) {
        clockNow = start + s.at;
        kx_msg_gbk("\xb1\xea\xcc\xe2", "n=%d", i++);  // 标题
        shown += s.shown;
        EXPECT_EQ(boxes().size(), shown) << s.at;
    }
    EXPECT_EQ(boxes()[0], "标题|n=0");
    // Every call is logged with its formatted text, shown or not.
    ASSERT_EQ(logLines().size(), 9u);
    EXPECT_EQ(logLines()[2], "msgbox title=标题, text=n=2");
}

TEST_F(LogTest, MessageBoxForms) {
    kx_msg_utf8("Hello");
    kx_msg_gbk("\xd6\xd0");
    kx_msg_utf8(nullptr, nullptr);
    kx_msg_gbk(nullptr, "%s%%", "x");
    kx_msg_utf8("Assert error", "%s function:%s line:%d", "game.cpp", "chick_good", 42);
    EXPECT_EQ(boxes(), (Strings{"Hello|Hello", "中|中", "NULL|NULL", "|x%",
                                "Assert error|game.cpp function:chick_good line:42"}));
}
