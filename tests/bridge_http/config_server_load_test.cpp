// The reference configuration server under load on 127.0.0.1: real posts are answered while
// slow and oversized clients are held off, bounded in number and in time; what it keeps and
// logs is bounded too, and a rules file that is not a file of text never holds it up.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "child_process.h"
#include "config_server.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A raw client, for what no well-behaved client does.
class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    // False once the server has closed the connection.
    bool send(const std::string& text) {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }
    // What the server sent until it closed the connection or `wait` passed.
    std::string answer(milliseconds wait) {
        std::string got;
        const auto until = Clock::now() + wait;
        char buf[4096];
        while (Clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

class ConfigServerLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rules = dir.file("rules.txt");
        std::ofstream(rules) << "server_ad=true\nsec_between_ad=40\n";
    }
    std::unique_ptr<configserver::Server> start(configserver::Options options) {
        options.rulesPath = rules;
        auto server = std::make_unique<configserver::Server>(options);
        std::string error;
        EXPECT_TRUE(server->start(&error)) << error;
        return server;
    }
    // A short-lived server: bounds small enough for a test to wait them out.
    static configserver::Options tight() {
        configserver::Options o;
        o.quiet = true;
        o.bounds.maxConnections = 16;
        o.bounds.requestDeadline = milliseconds(1500);
        o.bounds.readTimeout = milliseconds(500);
        return o;
    }
    static httplib::Result post(int port, const std::string& appId) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(5);
        client.set_read_timeout(5);
        return client.Post("/config", httplib::Params{{"app_id", appId}, {"app_version", "1"}});
    }

    glint_test::TempDir dir;
    std::string rules;
};

TEST_F(ConfigServerLoadTest, RealPostsAreAnsweredWhileSlowAndOversizedClientsAreHeldOff) {
    configserver::Options options = tight();
    auto server = start(options);
    const int port = server->port();
    const auto& bounds = options.bounds;
    const double deadline = std::chrono::duration<double>(bounds.requestDeadline).count();

    // Slow clients: a request head that never ends, one header line well within the read
    // time-out each; and clients sending a body of a GiB as fast as they can.
    std::atomic<bool> stop{false};
    std::mutex mutex;
    // How long each was held, when the server was the one that let it go.
    std::vector<double> slowHeld, bigHeld;
    std::vector<std::string> bigAnswers;
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i) {
        clients.emplace_back([&, port] {
            RawClient c(port);
            const auto t0 = Clock::now();
            bool open = c.send("POST /config HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            while (open && !stop) {
                std::this_thread::sleep_for(milliseconds(150));
                open = c.send("X-Slow: line\r\n") && c.answer(milliseconds(1)).empty();
            }
            std::lock_guard<std::mutex> lock(mutex);
            if (!open) slowHeld.push_back(secondsSince(t0));
        });
    }
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back([&, port] {
            RawClient c(port);
            const auto t0 = Clock::now();
            bool open = c.send(
                "POST /config HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
                "Content-Length: 1073741824\r\n\r\n");
            const std::string block(64 * 1024, 'x');
            while (open && !stop) open = c.send(block);
            std::string answer = c.answer(milliseconds(200));
            std::lock_guard<std::mutex> lock(mutex);
            if (!open) bigHeld.push_back(secondsSince(t0));
            bigAnswers.push_back(answer.substr(0, answer.find("\r\n")));
        });
    }
    const auto started = Clock::now();
    std::this_thread::sleep_for(milliseconds(200));

    // Meanwhile every real post is answered, each at once.
    double slowest = 0;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        httplib::Result r = post(port, "real-" + std::to_string(i));
        slowest = std::max(slowest, secondsSince(t0));
        ASSERT_TRUE(r) << "post " << i;
        EXPECT_EQ(r->status, 200) << "post " << i;
        EXPECT_NE(r->body.find("sec_between_ad=40"), std::string::npos);
    }
    // Every slow and oversized client is let go by the server, within the deadline (and some
    // slack for a busy machine); those still held then are let go by the test.
    std::this_thread::sleep_until(started + bounds.requestDeadline + std::chrono::seconds(2));
    stop = true;
    for (std::thread& t : clients) t.join();

    EXPECT_EQ(slowHeld.size(), 8u) << "slow clients held beyond the deadline";
    EXPECT_EQ(bigHeld.size(), 3u) << "oversized bodies held beyond the deadline";
    for (double held : slowHeld) EXPECT_LT(held, deadline + 2.0);
    for (double held : bigHeld) EXPECT_LT(held, deadline + 2.0);
    for (const std::string& a : bigAnswers)
        EXPECT_TRUE(a.empty() || a == "HTTP/1.1 413 Payload Too Large") << a;
    EXPECT_LT(slowest, deadline) << "a real post waited behind the slow clients";
    EXPECT_GE(server->http().connectionsTimedOut(), 8u);
    // Only the real posts were taken as forms.
    EXPECT_EQ(server->forms().size(), 20u);
    RecordProperty("slowest_real_post_ms", int(slowest * 1000));
}

TEST_F(ConfigServerLoadTest, ConnectionsBeyondTheCapAreTurnedAwayAtOnce) {
    configserver::Options options = tight();
    auto server = start(options);
    std::vector<std::unique_ptr<RawClient>> idle;
    for (size_t i = 0; i < options.bounds.maxConnections + 6; ++i)
        idle.push_back(std::make_unique<RawClient>(server->port()));
    // The six beyond the cap hear 503 at once, while the others are still being waited for
    // (their read time-out is 500 ms).
    std::this_thread::sleep_for(milliseconds(150));
    int busy = 0, waiting = 0;
    for (auto& c : idle) {
        ASSERT_TRUE(c->connected());
        std::string a = c->answer(milliseconds(1));
        busy += a.rfind("HTTP/1.1 503", 0) == 0;
        waiting += a.empty();
    }
    EXPECT_EQ(busy, 6);
    EXPECT_EQ(waiting, 16);
    EXPECT_EQ(server->http().refusedConnections(), 6u);
    // Once the silent ones are timed out, posts are served again.
    idle.clear();
    std::this_thread::sleep_for(milliseconds(700));
    httplib::Result r = post(server->port(), "after");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST_F(ConfigServerLoadTest, KeepsTheNewestFormsOnlyAndLogsTheirValuesEscaped) {
    configserver::Options options = tight();
    options.quiet = false;
    options.maxForms = 50;
    std::mutex mutex;
    std::vector<std::string> lines;
    options.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    };
    auto server = start(options);
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(post(server->port(), "app-" + std::to_string(i)));
    std::vector<std::map<std::string, std::string>> forms = server->forms();
    ASSERT_EQ(forms.size(), 50u);
    EXPECT_EQ(forms.front().at("app_id"), "app-70");
    EXPECT_EQ(forms.back().at("app_id"), "app-119");

    ASSERT_TRUE(post(server->port(), "\x1b[31mred\nFAKE LOG LINE \\ " + std::string(200, 'y')));
    std::lock_guard<std::mutex> lock(mutex);
    const std::string& last = lines.back();
    EXPECT_EQ(last.find('\n'), std::string::npos);
    EXPECT_EQ(last.find('\x1b'), std::string::npos);
    EXPECT_NE(last.find("\\x1b[31mred\\x0aFAKE LOG LINE \\\\ yyy"), std::string::npos) << last;
    EXPECT_NE(last.find("y... 1 ("), std::string::npos) << "a value is cut short: " << last;
}

TEST_F(ConfigServerLoadTest, ARulesFileThatIsNoFileOfTextIsRefusedInOneLine) {
    const std::string fifo = dir.file("rules.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.file("big.txt");
    std::ofstream(big) << std::string((1 << 20) + 1, 'a');
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
        {dir.path(), "it is a folder, not a regular file"},
        {big, "it is larger than 1048576 bytes"},
        {dir.file("none.txt"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(configserver::loadRules(c.path, &error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The tool refuses to start on it, with that one line.
        ChildRun run = runChild({ORVANTA_CONFIGSERVER, "--rules", c.path, "--port", "0"});
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_EQ(run.err, "orvanta-configserver: " + error + "\n");
    }
    // A rules file that turns into a FIFO while the server runs makes a 500, not a hang.
    auto server = start(tight());
    std::filesystem::remove(rules);
    ASSERT_EQ(mkfifo(rules.c_str(), 0600), 0);
    const auto t0 = Clock::now();
    httplib::Result r = post(server->port(), "x");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    EXPECT_LT(secondsSince(t0), 1.0);
}

}  // namespace
