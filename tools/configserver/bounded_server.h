// bounded_server: a cpp-httplib server that no client can hold up for long or in numbers.
//
// The configuration server faces the open network, where a client may send a body of a GiB,
// dribble its request one header line at a time, or open connection after connection. Each is
// bounded here:
// - the body: at most maxPayloadBytes (cpp-httplib's payload cap; a longer one gets 413);
// - the time: a request's whole head and body must arrive within requestDeadline of its turn,
//   with no silence longer than readTimeout (cpp-httplib times out each read only, so a client
//   sending a line every few seconds would otherwise keep its connection forever);
// - the number: at most maxConnections are served at once, each on a worker of its own, so slow
//   clients never queue behind each other or before a real post; one more is answered 503 at
//   once and closed, without its request being read.
// One request per connection (no keep-alive): the game posts once every few minutes.
//
// Depends on: cpp-httplib (parsing, routing, answers: everything but accepting the socket's
// turn and reading it against the deadline), POSIX sockets.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace configserver {

struct Bounds {
    size_t maxConnections = 64;
    size_t maxPayloadBytes = 64 * 1024;
    std::chrono::milliseconds requestDeadline{10000};
    std::chrono::milliseconds readTimeout{5000};
};

class BoundedServer : public httplib::Server {
  public:
    explicit BoundedServer(const Bounds& bounds);

    // Call once bound (bind_to_port, bind_to_any_port): lets a burst of connections in at once.
    bool widenBacklog();

    const Bounds& bounds() const { return bounds_; }
    // Connections being served now.
    size_t openConnections() const { return open_.load(); }
    // Connections answered 503 because maxConnections were open.
    uint64_t refusedConnections() const { return refused_.load(); }
    // Connections ended because their request did not arrive in time.
    uint64_t connectionsTimedOut() const { return timedOut_.load(); }

  private:
    bool process_and_close_socket(socket_t sock) override;
    void refuse(socket_t sock);

    Bounds bounds_;
    std::atomic<size_t> open_{0};
    std::atomic<uint64_t> refused_{0};
    std::atomic<uint64_t> timedOut_{0};
};

}  // namespace configserver
