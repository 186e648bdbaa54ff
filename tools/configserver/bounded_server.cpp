#include "bounded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace configserver {
namespace {

using Clock = std::chrono::steady_clock;

// Set on the thread that answers connections beyond the cap.
thread_local bool t_refusing = false;

// A worker for every connection the cap allows, so none waits behind a slow one, and one more
// thread that turns away whatever comes beyond it at once.
class ConnectionQueue : public httplib::TaskQueue {
  public:
    explicit ConnectionQueue(size_t workers) {
        for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { run(jobs_, false); });
        threads_.emplace_back([this] { run(refusals_, true); });
        workers_ = workers;
    }
    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            (busy_ + jobs_.size() < workers_ ? jobs_ : refusals_).push_back(std::move(fn));
        }
        wake_.notify_all();
    }
    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

  private:
    // Runs the jobs of one queue; a queued connection is still answered (and closed) when the
    // server stops.
    void run(std::deque<std::function<void()>>& queue, bool refusing) {
        t_refusing = refusing;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue.empty(); });
            if (queue.empty()) return;
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();
            if (!refusing) ++busy_;
            lock.unlock();
            job();
            lock.lock();
            if (!refusing) --busy_;
        }
    }

    std::vector<std::thread> threads_;
    size_t workers_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_, refusals_;
    size_t busy_ = 0;
    bool stopping_ = false;
};

// A connection read against its deadline: every read and write waits at most the read time-out
// and never past the deadline of the whole request.
class DeadlineStream : public httplib::Stream {
  public:
    DeadlineStream(socket_t sock, const Bounds& bounds)
        : sock_(sock),
          deadline_(Clock::now() + bounds.requestDeadline),
          timeout_(bounds.readTimeout) {}

    bool is_readable() const override { return wait(POLLIN); }
    bool is_writable() const override { return wait(POLLOUT); }
    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) return -1;
        ssize_t n;
        do n = ::recv(sock_, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return sock_; }
    bool timedOut() const { return timedOut_; }

  private:
    bool wait(short events) const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::min(deadline_ - Clock::now(), Clock::duration(timeout_)));
        pollfd p{sock_, events, 0};
        int ready;
        do ready = ::poll(&p, 1, int(std::max<int64_t>(0, left.count())));
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) timedOut_ = true;
        return ready > 0;
    }
    void address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        ip.clear();
        port = 0;
        if (get(sock_, reinterpret_cast<sockaddr*>(&a), &length) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (a.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
            ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
            port = ntohs(v4->sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
            ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            port = ntohs(v6->sin6_port);
        }
        ip = text;
    }

    socket_t sock_;
    Clock::time_point deadline_;
    std::chrono::milliseconds timeout_;
    mutable bool timedOut_ = false;
};

void closeSocket(socket_t sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace

BoundedServer::BoundedServer(const Bounds& bounds) : bounds_(bounds) {
    set_payload_max_length(bounds.maxPayloadBytes);
    set_keep_alive_max_count(1);
    set_read_timeout(bounds.readTimeout);
    set_write_timeout(bounds.readTimeout);
    new_task_queue = [this] { return new ConnectionQueue(bounds_.maxConnections); };
}

bool BoundedServer::widenBacklog() {
    // The library listens with a backlog of 5: beyond it a burst of connections waits for the
    // kernel to retry their handshakes (seconds), before the cap could even see them. Listening
    // again on the bound socket only sets a new backlog.
    return ::listen(svr_sock_, int(std::max<size_t>(128, 2 * bounds_.maxConnections))) == 0;
}

void BoundedServer::refuse(socket_t sock) {
    ++refused_;
    static constexpr char kBusy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(sock, kBusy, sizeof kBusy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    closeSocket(sock);
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
    if (t_refusing) {
        refuse(sock);
        return false;
    }
    ++open_;
    DeadlineStream stream(sock, bounds_);
    bool closed = false;
    const bool served = process_request(stream, true, closed, [](httplib::Request&) {});
    if (stream.timedOut()) ++timedOut_;
    closeSocket(sock);
    --open_;
    return served;
}

}  // namespace configserver
