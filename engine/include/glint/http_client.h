// Glint HTTP client: asynchronous requests whose answers arrive on the game's thread.
//
// Depends on: a transport behind this header: libcurl on one worker thread per client in the
// native builds, the browser's fetch in the web build.
//
// Threading contract:
// - send() and cancel() return at once; the transfer runs on the client's worker thread (in
//   the page: in the browser, between frames).
// - Answers are delivered only by dispatchCompleted(), which the frame loop calls once per frame
//   on the main thread; a callback therefore never runs on another thread.
// - After cancel(id), cancelAll() or shutdown() the request's callback is never called, even if
//   its answer is already waiting.
// - The response body kept is bounded (HttpRequest::maxResponseBytes); a longer answer fails
//   with an error instead of growing memory.
// Only http and https URLs are fetched, and redirects are not followed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace glint {

class HttpTransport;

struct HttpRequest {
    std::string url;
    std::string method = "POST";       // "POST" or "GET"
    std::string body;                  // sent with POST
    std::vector<std::string> headers;  // "Name: value"
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;  // the whole transfer
    size_t maxResponseBytes = 1 << 20;
};

struct HttpResponse {
    uint64_t id = 0;
    bool received = false;  // an HTTP answer arrived, whatever its status
    int statusCode = 0;     // 0 when no answer arrived
    std::string body;
    std::string error;     // why no (complete) answer arrived; empty when received
    double seconds = 0.0;  // duration of the transfer
};

class HttpClient {
  public:
    using RequestId = uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    // The game's client; its worker starts with the first request.
    static HttpClient& shared();

    HttpClient();
    ~HttpClient();  // shutdown()
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a request; the callback is called later from dispatchCompleted().
    RequestId send(HttpRequest request, Callback callback);
    // The callback of this request will not be called; its transfer is abandoned.
    void cancel(RequestId id);
    void cancelAll();
    // Calls the callbacks of the requests that completed since the last call; returns how many.
    size_t dispatchCompleted();
    // Requests sent and neither delivered nor cancelled.
    size_t pendingCount() const;
    // Cancels everything and stops the transport; a later send() starts it again.
    void shutdown();

  private:
    std::map<RequestId, Callback> callbacks_;  // touched by the owner thread only
    RequestId nextId_ = 1;
    std::unique_ptr<HttpTransport> transport_;  // made by the first send()

    mutable std::mutex mutex_;  // guards completed_: the transport may answer from its thread
    std::vector<HttpResponse> completed_;  // a vector: swapping an empty one allocates nothing
};

}  // namespace glint
