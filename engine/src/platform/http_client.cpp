#include "glint/http_client.h"

#include "http_transport.h"

namespace glint {

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { shutdown(); }

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback callback) {
    RequestId id = nextId_++;
    callbacks_[id] = std::move(callback);
    if (!transport_) {
        transport_ = createHttpTransport([this](HttpResponse response) {
            std::lock_guard<std::mutex> lock(mutex_);
            completed_.push_back(std::move(response));
        });
    }
    transport_->start(id, std::move(request));
    return id;
}

void HttpClient::cancel(RequestId id) {
    if (callbacks_.erase(id) == 0) return;
    if (transport_) transport_->cancel(id);
}

void HttpClient::cancelAll() {
    std::vector<RequestId> ids;
    for (const auto& entry : callbacks_) ids.push_back(entry.first);
    for (RequestId id : ids) cancel(id);
}

size_t HttpClient::pendingCount() const { return callbacks_.size(); }

size_t HttpClient::dispatchCompleted() {
    // Runs every frame: with nothing completed it must not touch the heap.
    std::vector<HttpResponse> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (completed_.empty()) return 0;
        // Swapped out so that callbacks run without the lock and may call send() or cancel().
        done.swap(completed_);
    }
    size_t delivered = 0;
    for (auto& response : done) {
        // Looked up one by one: an earlier callback may cancel a later request.
        auto it = callbacks_.find(response.id);
        if (it == callbacks_.end()) continue;
        // Moved out and erased before the call, so the callback may change callbacks_ and runs at
        // most once.
        Callback callback = std::move(it->second);
        callbacks_.erase(it);
        if (callback) callback(response);
        ++delivered;
    }
    return delivered;
}

void HttpClient::shutdown() {
    callbacks_.clear();
    // The transport's destructor waits until nothing can answer any more.
    transport_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    completed_.clear();
}

}  // namespace glint
