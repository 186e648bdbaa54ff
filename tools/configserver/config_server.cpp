/*
 * Answers a form posted over HTTP with the key=value lines of a rules file, and keeps the latest
 * forms for a caller to read back. The rules file is parsed again on each post and each preflight,
 * and its cors_origin lines decide which browser origins get CORS headers instead of being sent
 * along. start() binds and then listens on a thread of its own, while handlers run on the server's
 * workers, so the stored forms are shared under a mutex. stop() ends the listening, joins that
 * thread and only then frees the server.
 */
#include "config_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>

#include "glint/file_utils.h"
#include "kx_data.h"

namespace configserver {
namespace {

// Each pass encodes the text the previous pass produced, so a reader has to decode three times to
// get the word back.
std::string encodedThreeTimes(std::string word) {
    for (int i = 0; i < 3; ++i) word = kxBase64Encode(word.data(), int(word.size()));
    return word;
}

}  // namespace

// Built on the first call and shared afterwards, so the reference stays valid. The names are in
// alphabetical order, the order in which a form's map iterates. The post handler does not compare
// against them: a form lacking some is still stored and answered.
const std::vector<std::string>& expectedFields() {
    static const std::vector<std::string> fields = {
        "app_id",       "app_title",     "app_version",   "device_id",        "device_manufacturer",
        "device_model", "exe_file",      "kx_major",      "kx_minor",         "os_country",
        "os_lang",      "os_localedate", "os_localetime", "os_localeweekday", "os_timezone",
        "os_type",      "os_version"};
    return fields;
}

constexpr const char* kCorsKey = "cors_origin=";

// An origin as browsers send it: scheme, host and an optional port, nothing a header could be
// bent with.
bool isOrigin(const std::string& text) {
    static const std::regex origin("https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?");
    return text == "*" || std::regex_match(text, origin);
}

// Returns the lines to send, each ended by a newline, or nullopt at the first bad line. Origins go
// into corsOrigins as they are met, so those above a bad line remain there after a failure. Both
// pointers may be null.
std::optional<std::string> loadRules(const std::string& path, std::string* error,
                                     std::vector<std::string>* corsOrigins) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes =
        glint::readFileBytes(path, &why, glint::kMaxTextFileBytes);
    if (!bytes) {
        if (error) *error = "the rules file: " + why;
        return std::nullopt;
    }
    const std::string text(bytes->begin(), bytes->end());
    std::string answer, line;
    int number = 0;
    // A last line without a newline still counts: for "a=1\nb=2" the first pass ends at 3 and
    // starts again at 4, the second ends at 7, the size, and start becomes 8, which ends the loop.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Lets a file with CRLF line ends parse like one with LF; otherwise the carriage return
        // would end up in the value or the origin.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // A key must not be empty but a value may be: "=x" is an error, "x=" is accepted.
        if (line.find('=') == std::string::npos || line[0] == '=') {
            if (error) *error = path + " line " + std::to_string(number) + ": not key=value";
            return std::nullopt;
        }
        if (line.rfind(kCorsKey, 0) == 0) {
            std::string origin = line.substr(std::strlen(kCorsKey));
            if (!isOrigin(origin)) {
                if (error)
                    *error = std::string(path)
                                 .append(" line ")
                                 .append(std::to_string(number))
                                 .append(": cors_origin takes * or scheme://host[:port], not '")
                                 .append(origin)
                                 .append("'");
                return std::nullopt;
            }
            if (corsOrigins) corsOrigins->push_back(origin);
            continue;
        }
        answer += line;
        answer += '\n';
    }
    return answer;
}

// maxBytes limits the bytes read, not the length returned: one byte can become four characters, as
// a newline turns into \x0a. The backslash is doubled so that a client's own "\x0a" stays distinct
// from an escaped newline, and no value can start a new log line.
std::string escapeForLog(const std::string& value, size_t maxBytes) {
    std::string out;
    for (size_t i = 0; i < value.size() && i < maxBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (value.size() > maxBytes) out += "...";
    return out;
}

bool originAllowed(const std::string& origin, const std::vector<std::string>& allowed) {
    // A request without an Origin header gets no CORS headers, even when the rules allow "*".
    if (origin.empty()) return false;
    return std::any_of(allowed.begin(), allowed.end(),
                       [&](const std::string& a) { return a == "*" || a == origin; });
}

namespace {

// The CORS headers for a request from an origin the rules allow; none otherwise.
void allowOrigin(const httplib::Request& request, httplib::Response& response,
                 const std::vector<std::string>& allowed) {
    const std::string origin = request.get_header_value("Origin");
    if (!originAllowed(origin, allowed)) return;
    const bool any = std::find(allowed.begin(), allowed.end(), "*") != allowed.end();
    response.set_header("Access-Control-Allow-Origin", any ? "*" : origin);
    // A named origin makes the answer depend on who asked, so caches must keep the answers apart;
    // "*" is the same for everyone.
    if (!any) response.set_header("Vary", "Origin");
}

}  // namespace

Server::Server(Options options) : options_(std::move(options)) {}

// Quiet wins over the callback. Handlers call this from several workers without holding mutex_, so
// a callback must cope with concurrent calls.
void Server::log(const std::string& line) const {
    if (options_.quiet) return;
    if (options_.log) options_.log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

Server::~Server() { stop(); }

bool Server::start(std::string* error) {
    // One request per connection and every client bounded in size, time and number
    // (bounded_server.h): stopping the server never waits long for a connection either.
    http_ = std::make_unique<BoundedServer>(options_.bounds);
    http_->Post(
        options_.path, [this](const httplib::Request& request, httplib::Response& response) {
            std::map<std::string, std::string> form(request.params.begin(), request.params.end());
            {
                // Held only while the deque changes, so reading the rules file does not hold up
                // other workers or forms().
                std::lock_guard<std::mutex> lock(mutex_);
                forms_.push_back(form);
                while (forms_.size() > options_.maxForms) forms_.pop_front();
            }
            log("configserver: form from " +
                (form.count("app_id") ? escapeForLog(form["app_id"]) : "?") + " " +
                (form.count("app_version") ? escapeForLog(form["app_version"]) : "?") + " (" +
                std::to_string(form.size()) + " fields)");
            std::string why;
            std::vector<std::string> origins;
            std::optional<std::string> rules = loadRules(options_.rulesPath, &why, &origins);
            // Done before the check for failure, so a page whose origin was read before the bad
            // line can also see the 500.
            allowOrigin(request, response, origins);
            if (!rules) {
                // The reason goes to the log alone; the client gets an empty body.
                log("configserver: " + why);
                response.status = 500;
                response.set_content("", "text/plain");
                return;
            }
            // Starts on a line of its own because loadRules ends every line with a newline.
            if (options_.halt) *rules += encodedThreeTimes("halt") + "=" + "stop\n";
            response.set_content(*rules, "text/plain; charset=utf-8");
        });
    // A page's preflight, when its request is not one a browser sends without asking.
    http_->Options(options_.path,
                   [this](const httplib::Request& request, httplib::Response& response) {
                       std::vector<std::string> origins;
                       // Only the origins matter here. If the file cannot be read the list stays
                       // empty, and the 204 goes out without CORS headers, which a browser takes
                       // as a refusal.
                       loadRules(options_.rulesPath, nullptr, &origins);
                       response.status = 204;
                       allowOrigin(request, response, origins);
                       if (response.has_header("Access-Control-Allow-Origin")) {
                           response.set_header("Access-Control-Allow-Methods", "POST");
                           response.set_header("Access-Control-Allow-Headers", "Content-Type");
                           response.set_header("Access-Control-Max-Age", "600");
                       }
                   });
    // Port 0 lets the system choose a free port, and port_ keeps the real one for url(). Either
    // kind of failure leaves -1.
    port_ = options_.port == 0
                ? http_->bind_to_any_port(options_.host)
                : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0 || !http_->widenBacklog()) {
        if (error)
            *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        http_.reset();
        return false;
    }
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() only reaches a server that is listening: wait until it does.
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// The order matters: the thread runs inside *http_, so it is joined before the server is freed.
// Calling it again, or after a failed start(), does nothing.
void Server::stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
}

// Only ends the listening, which lets a thread blocked in wait() go on; joining and freeing are
// left to wait() and stop().
void Server::interrupt() {
    if (http_) http_->stop();
}

void Server::wait() {
    if (thread_.joinable()) thread_.join();
}

std::string Server::url() const {
    return "http://" + options_.host + ":" + std::to_string(port_) + options_.path;
}

// Returns a copy, oldest first, so the caller can read it while new posts arrive.
std::vector<std::map<std::string, std::string>> Server::forms() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {forms_.begin(), forms_.end()};
}

}  // namespace configserver
