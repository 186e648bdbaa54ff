// Server answers read as key=value lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kexovo.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The answer's entries without the two transfer facts.
Pairs bodyEntries(const KXHttpAnswer& answer) {
    Pairs out;
    for (const KXHttpAnswer::Entry& e : answer.entries())
        if (e.key != KXHttpAnswer::kTimeKey && e.key != KXHttpAnswer::kHttpCodeKey)
            out.emplace_back(e.key, e.value);
    return out;
}

TEST(HttpAnswerTest, LinesBecomeKeysAndValues) {
    struct Case {
        const char* what;
        // A std::string, because one row contains a NUL byte and has to give its length: k, NUL,
        // e, y, =, v, 0xff and the line feed make 8.
        std::string body;
        // Entries come out sorted by key, so the first row sends b before a and expects a first.
        Pairs expected;  // in key order
    } cases[] = {
        {"plain lines", "b=2\na=1\n", {{"a", "1"}, {"b", "2"}}},
        {"the first occurrence wins", "k=first\nk=second\nk\n", {{"k", "first"}}},
        {"a line without '=' is a key with an empty value", "flag\nx=", {{"flag", ""}, {"x", ""}}},
        {"the value keeps its own '='",
         "url=https://a.example/?q=1&r=2",
         {{"url", "https://a.example/?q=1&r=2"}}},
        {"CR LF line ends and empty lines", "a=1\r\n\r\n\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"an empty key", "=v\n", {{"", "v"}}},
        {"no final line break", "a=1", {{"a", "1"}}},
        {"an empty body", "", {}},
        {"bytes that are not text",
         std::string("k\0ey=v\xff\n", 8),
         {{std::string("k\0ey", 4), "v\xff"}}},
        {"the transfer facts are not the server's",
         "__time__=9\n__httpcode__=200\nz=1\n",
         {{"z", "1"}}},
    };
    for (const Case& c : cases) {
        KXHttpAnswer answer;
        answer.read(c.body, 0.25, 200);
        EXPECT_EQ(bodyEntries(answer), c.expected) << c.what;
        EXPECT_EQ(answer.find(KXHttpAnswer::kHttpCodeKey), "200") << c.what;
        // The transfer facts win over the body: in the last row the server sends __time__=9, yet
        // find() gives 0.250, written with three decimals.
        EXPECT_EQ(answer.find(KXHttpAnswer::kTimeKey), "0.250") << c.what;
    }
}

TEST(HttpAnswerTest, AnOverlongLineIsSkippedWholeNotSplit) {
    // Two characters for the key and '=' bring this line to exactly kMaxLine, a length that is
    // still read.
    const std::string longest = "a=" + std::string(KXHttpAnswer::kMaxLine - 2, 'x');
    // Were the line cut at the limit, its tail would read as a line of its own.
    const std::string tooLong =
        "b=" + std::string(KXHttpAnswer::kMaxLine - 2, 'y') + "server_ad=false";
    // The CR after the longest line does not count towards the limit, or that line would be
    // skipped as well and the count would be 2.
    const std::string body = longest + "\r\n" + tooLong + "\nc=3\n";
    KXHttpAnswer answer;
    answer.read(body, 0, 200);
    EXPECT_EQ(answer.find("a")->size(), KXHttpAnswer::kMaxLine - 2);
    EXPECT_FALSE(answer.contains("b"));
    EXPECT_FALSE(answer.contains("server_ad"));
    EXPECT_EQ(answer.find("c"), "3");
    EXPECT_EQ(answer.longLinesSkipped(), 1u);
}

TEST(HttpAnswerTest, TransferFactsAreBounded) {
    struct Case {
        double seconds;
        int code;
        // Times are kept between 0 and 120 s: a day reads as 120.000. A negative time is replaced
        // by half a second rather than 0, while a true 0 stays 0.000.
        const char* time;
        const char* httpCode;
    } cases[] = {{-3.0, 0, "0.500", "0"},
                 {0.0, 200, "0.000", "200"},
                 {1.5, 404, "1.500", "404"},
                 {120.0, 500, "120.000", "500"},
                 {86400.0, 200, "120.000", "200"}};
    for (const Case& c : cases) {
        KXHttpAnswer answer;
        answer.read("x=1", c.seconds, c.code);
        EXPECT_EQ(answer.find("__time__"), c.time) << c.seconds;
        EXPECT_EQ(answer.find("__httpcode__"), c.httpCode) << c.code;
        // x and the two transfer facts make three.
        EXPECT_EQ(answer.size(), 3u);
    }
}

TEST(HttpAnswerTest, ReadingAgainReplacesTheEntries) {
    KXHttpAnswer answer;
    answer.read("a=1\nb=2", 0, 200);
    // The second answer has another key and code 0, so anything left from the first would show.
    answer.read("c=3", 0, 0);
    EXPECT_FALSE(answer.contains("a"));
    EXPECT_EQ(answer.find("c"), "3");
    EXPECT_EQ(answer.find("__httpcode__"), "0");
}

}  // namespace
