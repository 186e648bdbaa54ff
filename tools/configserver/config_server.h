// The reference configuration server: answers the game's facts form (an URL-encoded POST) with
// the key=value lines of a rules file, for development and for the tests. Any HTTP server that
// answers the same lines serves the game as well.
//
// Depends on: cpp-httplib (the HTTP side), the framework's shifted Base64 (the remote stop key).
//
// The rules file is read again for every answer, so an edit takes effect at the next post. Its
// lines are passed on as they are, except blank lines and '#' comments; a line that is not
// key=value is an error of the file (the answer is then 500 and nothing is sent), and so is a
// file that is not a regular one or is larger than 1 MiB (a FIFO never holds an answer up).
// The last maxForms forms received are kept (for the tests; older ones are dropped) and each
// is logged by its app_id and app_version only, with control characters and bytes outside
// printable ASCII escaped and the values cut short, so a form cannot forge log lines: the other
// facts (device id, locale) are the player's.
//
// A page of another origin (the web build served elsewhere) may read the answers only when the
// rules file names that origin: lines cors_origin=https://play.example.org (one origin each, or
// * for any) are the server's own and are not sent to the game. A request whose Origin header is
// named gets the CORS headers (its preflight too); any other gets none, which the browser
// enforces. Without such lines no CORS header is sent at all.
//
// Clients are held to the bounds of bounded_server.h: a body of at most 64 KiB, the whole
// request within 10 s, at most 64 connections at once.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bounded_server.h"

namespace configserver {

// The form fields the game posts, in the order the game sends them (key order).
const std::vector<std::string>& expectedFields();

// The rules file's lines as an answer body, or nullopt with an error text of one line; the
// origins its cors_origin lines name go to `corsOrigins` (when given), not into the answer.
std::optional<std::string> loadRules(const std::string& path, std::string* error,
                                     std::vector<std::string>* corsOrigins = nullptr);
// Whether `origin` (a request's Origin header) is one of `allowed` ("*" allows any).
bool originAllowed(const std::string& origin, const std::vector<std::string>& allowed);

// A form's value as it may stand in a log line: printable ASCII kept, a backslash doubled,
// every other byte as \xNN, at most maxBytes of the value (then "...").
std::string escapeForLog(const std::string& value, size_t maxBytes = 64);

struct Options {
    std::string rulesPath;
    std::string host = "127.0.0.1";
    int port = 0;                  // 0: any free port
    std::string path = "/config";  // where the game posts
    bool halt = false;             // add the remote stop to every answer
    bool quiet = false;            // log nothing
    size_t maxForms = 1000;        // the forms kept, the newest
    Bounds bounds;
    // Where log lines go (without their line break); stderr when empty.
    std::function<void(const std::string&)> log;
};

class Server {
  public:
    explicit Server(Options options);
    ~Server();  // stop()
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts answering on a thread of its own; false with an error text.
    bool start(std::string* error);
    void stop();
    // The port bound (after start).
    int port() const { return port_; }
    // "http://host:port/path".
    std::string url() const;
    // Blocks until interrupt() (the command-line tool's main loop).
    void wait();
    // Stops answering without waiting; wait() then returns (from a signal handler).
    void interrupt();

    // The forms kept (the last maxForms received), oldest first.
    std::vector<std::map<std::string, std::string>> forms() const;
    // The HTTP side, for its counts of connections.
    const BoundedServer& http() const { return *http_; }

  private:
    void log(const std::string& line) const;

    Options options_;
    std::unique_ptr<BoundedServer> http_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::deque<std::map<std::string, std::string>> forms_;
};

}  // namespace configserver
