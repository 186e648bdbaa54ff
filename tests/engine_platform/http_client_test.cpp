/*
 * Tests the HTTP client against a small local server, so no outside network is needed. Requests
 * are sent from the test thread, and their callbacks run only when that thread dispatches
 * completed answers, either by hand through pumpUntil or inside the frames of a headless runner.
 * The server gives each connection its own thread and uses a pipe to wake all of them when it
 * stops. The tests cover good answers, transport failures, size limits, cancelling and shutdown.
 */
#include "glint/http_client.h"

#include "glint/backends/headless_runner.h"
#include "glint/director.h"
#include "glint/scene.h"
#include "heap_counter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using glint::HttpClient;
using glint::HttpRequest;
using glint::HttpResponse;

namespace {

// A tiny HTTP/1.1 server on 127.0.0.1 with one thread per connection:
//   /echo       200, body "<method> <path> <content-type> <body>"
//   /missing    404
//   /silent     accepts and never answers (until the server stops)
//   /big        200 with a 2 MB body and a Content-Length
//   /stream     200 with a 2 MB body and no length (ends when the connection closes)
class TestServer {
  public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back.
    // Listening starts before the constructor returns, so a request sent at once waits in the
    // queue even if the acceptor thread is not yet running.
    TestServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 16);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // The pipe must exist before the acceptor starts, because that thread polls it from its
        // first round.
        if (pipe(wake_) != 0) std::abort();
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The flag is set before the byte is written, so a woken thread sees it. Nobody reads the
    // byte, which keeps the pipe readable and wakes every waiting thread, not just one. The
    // acceptor is joined first so that no handler can be added while the others are joined, and
    // the descriptors are closed only when no thread uses them.
    ~TestServer() {
        stopping_ = true;
        (void)!write(wake_[1], "x", 1);
        acceptor_.join();
        // Holding the lock while joining cannot block the handlers, since they never take it.
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& t : handlers_) t.join();
        close(listener_);
        close(wake_[0]);
        close(wake_[1]);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requestsSeen() const { return requests_; }

  private:
    void acceptLoop() {
        for (;;) {
            // Waiting on the pipe as well lets the destructor end a poll that has no time limit.
            pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            poll(fds, 2, -1);
            if (stopping_) return;
            int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            // The socket is closed here and not in handle(), so each early return there still
            // closes it.
            handlers_.emplace_back([this, fd] {
                handle(fd);
                close(fd);
            });
        }
    }

    // Waits for input or the server's stop; false when stopping.
    bool waitReadable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Gives up after 10 s, so the result is also false when a client stays quiet that long.
        poll(fds, 2, 10000);
        return !stopping_ && (fds[0].revents & POLLIN);
    }

    void handle(int fd) {
        std::string in;
        char buf[4096];
        size_t headerEnd;
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the headers. The last read may already contain part of the body.
        while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
            if (!waitReadable(fd)) return;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return;
            in.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        std::string head = in.substr(0, headerEnd);
        std::string method = head.substr(0, head.find(' '));
        // The path lies between the first two spaces. In "POST /echo HTTP/1.1" it starts at 5 and
        // the second space is at 10, so its length is 10 - 4 - 1 = 5.
        std::string path =
            head.substr(method.size() + 1, head.find(' ', method.size() + 1) - method.size() - 1);
        // Looks for a line that starts with exactly this name, and gives an empty string if there
        // is none. The 4 added to the name's length skips the line break before it and the colon
        // and space after it.
        auto header = [&](const std::string& name) {
            size_t at = head.find("\r\n" + name + ": ");
            if (at == std::string::npos) return std::string();
            at += name.size() + 4;
            return head.substr(at, head.find("\r\n", at) - at);
        };
        size_t length = header("Content-Length").empty() ? 0 : std::stoul(header("Content-Length"));
        // Body bytes that came in with the headers count towards the length; the loop reads only
        // what is still missing.
        std::string body = in.substr(headerEnd + 4);
        while (body.size() < length) {
            if (!waitReadable(fd)) return;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return;
            body.append(buf, static_cast<size_t>(n));
        }

        if (path == "/silent") {
            waitReadable(fd);  // holds the connection until the client gives up or we stop
            return;
        }
        std::string status = "200 OK", content, extra;
        // Cleared only for /stream, whose end the client learns from the closed connection. Both
        // large bodies hold 2 << 20 = 2097152 bytes, twice the 1048576 named in the expected
        // error, so the limit must work with and without an announced length.
        bool withLength = true;
        if (path == "/echo")
            content = method + " " + path + " " + header("Content-Type") + " " + body;
        else if (path == "/missing") status = "404 Not Found", content = "no such page";
        else if (path == "/big" || path == "/stream")
            content.assign(2 << 20, 'b'), withLength = path == "/big";
        std::string out = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
        if (withLength) out += "Content-Length: " + std::to_string(content.size()) + "\r\n";
        out += "\r\n" + content;
        // send may take only part of the data, so the loop goes on from what was accepted.
        // MSG_NOSIGNAL turns a connection the client has dropped into an error return; without it
        // SIGPIPE could end the whole test program.
        for (size_t sent = 0; sent < out.size();) {
            ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    // Written by the destructor and read by the acceptor and all handlers, hence atomic.
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    // Guards handlers_, which the acceptor fills and the destructor joins.
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};

// The default timeout of 30 s is longer than the 20 s that pumpUntil waits, so a request times out
// during a test only where a shorter limit is given.
HttpRequest request(std::string url, std::string method = "POST", std::string body = {},
                    std::vector<std::string> headers = {}, long timeoutMs = 30000) {
    HttpRequest r;
    r.url = std::move(url);
    r.method = std::move(method);
    r.body = std::move(body);
    r.headers = std::move(headers);
    r.timeoutMs = timeoutMs;
    return r;
}

// Pumps the client the way the frame loop does until done() holds (or 20 s pass).
template <class Done>
void pumpUntil(HttpClient& client, Done done) {
    // Running out of time is not reported here. The caller has to check its own condition
    // afterwards, and a lost answer then fails the test instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        client.dispatchCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A port on which nothing listens: bound (so nobody else takes it) but never listening.
struct ClosedPort {
    ClosedPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        // Bound with port 0, so the number the system chose must be read back before it can be
        // used in a URL.
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~ClosedPort() { close(fd); }
    int fd, port;
};

TEST(HttpClient, AnswersArriveOnTheCallingThreadOnlyThroughDispatch) {
    // Locals are destroyed in reverse order, so the server and the closed port outlive the client
    // and its open requests.
    TestServer server;
    ClosedPort closed;
    HttpClient client;
    // The fragments "onnect" and "rotocol" leave out the first letter, so they match whether the
    // message writes it large or small.
    struct Case {
        const char* name;
        HttpRequest request;
        bool received;
        int status;
        std::string body;   // expected body, or
        std::string error;  // expected fragment of the error
    } cases[] = {
        {"post",
         request(server.url("/echo"), "POST", "a=1&b=%E4",
                 {"Content-Type: application/x-www-form-urlencoded"}),
         true, 200, "POST /echo application/x-www-form-urlencoded a=1&b=%E4", ""},
        {"get", request(server.url("/echo"), "GET"), true, 200, "GET /echo  ", ""},
        {"not found", request(server.url("/missing")), true, 404, "no such page", ""},
        {"refused", request("http://127.0.0.1:" + std::to_string(closed.port) + "/"), false, 0, "",
         "onnect"},
        {"timeout", request(server.url("/silent"), "POST", "", {}, 300), false, 0, "", "timed out"},
        {"too large with length", request(server.url("/big"), "GET"), false, 0, "",
         "larger than 1048576 bytes"},
        {"too large streamed", request(server.url("/stream"), "GET"), false, 0, "",
         "larger than 1048576 bytes"},
        {"not http", request("file:///etc/hostname", "GET"), false, 0, "", "rotocol"},
    };
    const auto mainThread = std::this_thread::get_id();
    // Sized before anything is sent, because answers may come in any order and each callback
    // writes to its own place. The index is captured by value, since the loop variable moves on
    // before the callbacks run.
    std::vector<HttpResponse> answers(std::size(cases));
    std::vector<int> calls(std::size(cases), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        client.send(cases[i].request, [&, i](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answers[i] = r;
            ++calls[i];
        });
    // A request counts as pending until its callback has been dispatched, so even an answer that
    // is already here is still included.
    EXPECT_EQ(client.pendingCount(), std::size(cases));
    // Leaves time for fast answers to arrive while nothing dispatches them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Nothing is delivered behind the caller's back, only from dispatch.
    for (int c : calls) EXPECT_EQ(c, 0);
    pumpUntil(client, [&] { return client.pendingCount() == 0; });

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& r = answers[i];
        SCOPED_TRACE(c.name);
        // Counting the calls catches a callback that runs twice as well as one that never runs.
        EXPECT_EQ(calls[i], 1);
        EXPECT_EQ(r.received, c.received);
        EXPECT_EQ(r.statusCode, c.status);
        // A 404 is still a received answer with a body and no error. Refused, timed out, oversized
        // and non-HTTP requests give status 0 and an error text.
        if (c.received) {
            EXPECT_EQ(r.body, c.body);
            EXPECT_TRUE(r.error.empty());
        } else {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
}

TEST(HttpClient, NoCallbackAfterCancelOrShutdown) {
    TestServer server;
    HttpClient client;
    bool lateCall = false;
    // Used for each request that is cancelled or shut down. It only sets a flag, which is checked
    // once at the very end so that late deliveries are caught too.
    auto mustNotRun = [&](const HttpResponse&) { lateCall = true; };

    // Cancelled while the answer is already waiting to be dispatched.
    auto id = client.send(request(server.url("/echo")), mustNotRun);
    // Long enough for the local server to answer. Nothing is dispatched meanwhile, so the answer
    // is held in the client when the cancel comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.cancel(id);
    // Cancelled in flight, and cancelled by an earlier callback of the same dispatch.
    client.send(request(server.url("/silent")), mustNotRun);
    HttpClient::RequestId second = 0;
    bool firstDone = false;
    client.send(request(server.url("/echo")), [&](const HttpResponse&) {
        firstDone = true;
        client.cancel(second);
    });
    second = client.send(request(server.url("/echo")), mustNotRun);
    client.cancelAll();
    EXPECT_EQ(client.pendingCount(), 0u);
    // Cancelling everything must leave the client usable: this request is still delivered.
    client.send(request(server.url("/echo")), [&](const HttpResponse&) { firstDone = true; });
    pumpUntil(client, [&] { return firstDone; });
    EXPECT_TRUE(firstDone);

    // Shutdown with a request in flight returns without waiting for it and never calls back;
    // the client works again afterwards.
    client.send(request(server.url("/silent")), mustNotRun);
    // Gives the request time to reach the server, so the shutdown meets an open connection and not
    // one that has yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client.shutdown();
    // A dispatch straight after the shutdown would deliver anything that had been left waiting.
    client.dispatchCompleted();
    bool again = false;
    client.send(request(server.url("/echo")),
                [&](const HttpResponse& r) { again = r.statusCode == 200; });
    pumpUntil(client, [&] { return again; });
    EXPECT_TRUE(again);
    // One more dispatch gives a leftover callback a last chance to show itself before the flag is
    // checked.
    client.dispatchCompleted();
    EXPECT_FALSE(lateCall);
}

// The frame loop pumps the shared client: an answer arrives inside a frame without anybody
// calling dispatchCompleted() by hand.
TEST(HttpClient, HeadlessFramesDeliverAnswersOfTheSharedClient) {
    TestServer server;
    glint::Director& director = glint::Director::instance();
    // The director is one instance shared by the whole program, so it is reset before and after to
    // keep this test's scene and frames out of others.
    director.reset();
    glint::HeadlessRunner runner(director);
    director.runWithScene(glint::Scene::create());
    // Zero stands for not delivered yet. The callback stores the frame count, which must be above
    // zero, so the answer has to arrive once frames are running.
    uint64_t deliveredInFrame = 0;
    HttpClient::shared().send(request(server.url("/echo"), "POST", "ping"),
                              [&](const HttpResponse& r) {
                                  EXPECT_EQ(r.statusCode, 200);
                                  deliveredInFrame = director.frameCount();
                              });
    bool arrived = runner.runUntil(
        [&] {
            // While no answer has come, each check sleeps 2 ms to give the network threads time to
            // work.
            if (deliveredInFrame == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return deliveredInFrame != 0;
        },
        10000);
    EXPECT_TRUE(arrived);
    EXPECT_GT(deliveredInFrame, 0u);

    // Frames with no answer waiting cost the heap nothing, though the pump runs in each.
    runner.runFrames(2);
    {
        // Counting starts only after two extra frames, which can absorb one-time allocations left
        // over from the delivery.
        heap_counter::CountAllocations allocations;
        runner.runFrames(30);
        EXPECT_EQ(allocations.count(), 0u);
    }
    // The shared client outlives this test, while the callback refers to its local variables, so
    // nothing may stay in flight when it ends.
    HttpClient::shared().shutdown();
    director.reset();
}

}  // namespace
