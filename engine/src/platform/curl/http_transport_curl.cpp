// The native builds' HTTP transport: libcurl's multi interface on one worker thread, started
// with the first request and stopped (joined) when the transport goes.
#include "../http_transport.h"

#include "glint/log.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace glint {
namespace {

// curl's global setup must run once before any handle is made, even if several transports are
// created.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer owned by the worker thread.
struct Transfer {
    uint64_t id = 0;
    size_t maxBytes = 0;
    // Set by onBody, so that finish can tell our own abort from another write error.
    bool tooLarge = false;
    std::string body;
    // curl keeps only the pointer, so the list must outlive the easy handle.
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The body never exceeds maxBytes, so this subtraction cannot wrap, while adding n to the size
    // could. With a cap of 1000 and 900 bytes held, a chunk of 100 still fits and one of 101 is
    // refused.
    if (n > t->maxBytes - t->body.size()) {
        t->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    t->body.append(data, n);
    return n;
}

CURL* makeEasy(const HttpRequest& r, Transfer& t) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Without this curl may use signals for its timeouts, which does not work well beside other
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // To curl a 0 means its default here and no limit at all for the whole transfer, so both are
    // raised to at least 1 ms.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, r.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, r.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "OrvantaBurst");
    // Stops early when the server declares too large a size; onBody holds answers of undeclared
    // length to the cap.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    if (r.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // The size has to be set before COPYPOSTFIELDS, which otherwise measures up to the first
        // zero byte. The copy is needed because the request is gone before the transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
    for (const auto& h : r.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    if (t.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    return easy;
}

// Must run before release, since it reads the handle and moves the body out of the Transfer. An
// HTTP error status such as 404 still counts as received; only a failed transfer fills in the
// error.
HttpResponse finish(CURL* easy, Transfer& t, CURLcode code) {
    HttpResponse out;
    out.id = t.id;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    double seconds = 0;
    curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME, &seconds);
    out.seconds = seconds;
    if (code == CURLE_OK) {
        out.received = true;
        out.statusCode = static_cast<int>(status);
        out.body = std::move(t.body);
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = "the answer is larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        out.error = std::string("timed out: ") +
                    (t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code));
    } else {
        out.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    }
    return out;
}

// The Transfer pointer is read while the handle still exists, and the headers and buffers are
// freed only after the cleanup, because the handle points into them.
void release(CURLM* multi, CURL* easy) {
    Transfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    if (t) {
        curl_slist_free_all(t->headers);
        delete t;
    }
}

// Callers only queue ids and requests under the mutex and wake the worker, which alone touches the
// easy handles. Answers are delivered from the worker, or from inside start when no worker can be
// made, so the callback must cope with both threads.
class CurlTransport : public HttpTransport {
  public:
    explicit CurlTransport(Deliver deliver) : deliver_(std::move(deliver)) { initCurlOnce(); }
    ~CurlTransport() override {
        {
            // The lock ends before the join: the worker needs the mutex to see the flag and again
            // to clean up, and would otherwise never finish.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            if (multi_) curl_multi_wakeup(multi_);
        }
        if (worker_.joinable()) worker_.join();
    }

    void start(uint64_t id, HttpRequest request) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queued_.push_back({id, std::move(request)});
        }
        // Called after queueing, so that a failed start finds this request in the queue and
        // answers it. It takes the mutex itself, hence the two separate locks.
        startWorker();
        std::lock_guard<std::mutex> lock(mutex_);
        if (multi_) curl_multi_wakeup(multi_);
    }

    void cancel(uint64_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only noted here. An answer may already be on its way, so the receiver must ignore ids it
        // has given up.
        cancelled_.push_back(id);
        if (multi_) curl_multi_wakeup(multi_);
    }

  private:
    struct Job {
        uint64_t id;
        HttpRequest request;
    };

    void startWorker() {
        std::vector<Job> failed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (multi_) return;
            multi_ = curl_multi_init();
            if (multi_) {
                worker_ = std::thread([this] { workerLoop(); });
                return;
            }
            // Moved out so that the answers are delivered without holding the mutex.
            failed.assign(std::make_move_iterator(queued_.begin()),
                          std::make_move_iterator(queued_.end()));
            queued_.clear();
        }
        // Nothing would ever run the queued requests: answer them as failed instead.
        logError("http: cannot start the client");
        for (auto& job : failed) {
            HttpResponse response;
            response.id = job.id;
            response.error = "cannot start the HTTP client";
            deliver_(std::move(response));
        }
    }

    void workerLoop() {
        CURLM* multi = multi_;
        std::map<uint64_t, CURL*> active;
        for (;;) {
            std::deque<Job> jobs;
            std::vector<uint64_t> cancelled;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) break;
                // Both lists are taken in one step, and the network work then runs unlocked.
                jobs.swap(queued_);
                cancelled.swap(cancelled_);
            }
            // Cancels go before starts: if request 7 is queued and cancelled before the worker
            // wakes, it is dropped from jobs and never sent. An id that has already finished
            // matches nothing.
            for (uint64_t id : cancelled) {
                auto it = active.find(id);
                if (it != active.end()) {
                    release(multi, it->second);
                    active.erase(it);
                }
                jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                          [id](const Job& j) { return j.id == id; }),
                           jobs.end());
            }
            for (auto& job : jobs) {
                // Once added to the multi handle, the Transfer belongs to its easy handle and is
                // deleted by release; until then the failure path below frees it by hand.
                auto* t = new Transfer;
                t->id = job.id;
                t->maxBytes = job.request.maxResponseBytes;
                CURL* easy = makeEasy(job.request, *t);
                if (!easy || curl_multi_add_handle(multi, easy) != CURLM_OK) {
                    if (easy) curl_easy_cleanup(easy);
                    curl_slist_free_all(t->headers);
                    delete t;
                    HttpResponse failed;
                    failed.id = job.id;
                    failed.error = "cannot start the request";
                    deliver_(std::move(failed));
                    continue;
                }
                active[job.id] = easy;
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Copied out first, because the message does not survive removing the handle from
                // the multi.
                CURL* easy = msg->easy_handle;
                CURLcode code = msg->data.result;
                Transfer* t = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
                HttpResponse response = finish(easy, *t, code);
                // Has to precede release, which deletes t.
                active.erase(t->id);
                release(multi, easy);
                deliver_(std::move(response));
            }
            // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent
            // before the poll begins still ends it at once, so a request queued during the work
            // above does not wait.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers still active at the stop are dropped without an answer, and must leave the
        // multi before it is cleaned up.
        for (auto& [id, easy] : active) release(multi, easy);
        std::lock_guard<std::mutex> lock(mutex_);
        // Done under the mutex, so that nobody can wake a handle that is being freed.
        curl_multi_cleanup(multi);
        multi_ = nullptr;
    }

    Deliver deliver_;
    std::mutex mutex_;  // guards everything below
    std::deque<Job> queued_;
    std::vector<uint64_t> cancelled_;
    bool stopping_ = false;
    CURLM* multi_ = nullptr;  // alive while the worker runs
    std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpTransport> createHttpTransport(HttpTransport::Deliver deliver) {
    return std::make_unique<CurlTransport>(std::move(deliver));
}

}  // namespace glint
