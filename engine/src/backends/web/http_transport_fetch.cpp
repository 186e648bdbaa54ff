// The page's HTTP transport: the browser's fetch (web_fetch.js). The request runs in the
// browser between frames and its answer comes back through glint_web_fetch_done on the page's
// one thread, so nothing here is shared with another thread.
#include "../../platform/http_transport.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <string>

extern "C" {
void glint_web_fetch_start(double id, const char* url, const char* method, const char* body,
                           int bodyLength, const char* headers, double timeoutMs, double maxBytes);
void glint_web_fetch_abort(double id);
}

namespace glint {
namespace {

class FetchTransport;
FetchTransport* g_transport = nullptr;  // the live one; answers for none other are dropped

class FetchTransport : public HttpTransport {
  public:
    explicit FetchTransport(Deliver deliver) : deliver_(std::move(deliver)) { g_transport = this; }
    ~FetchTransport() override {
        for (const auto& [id, started] : started_) glint_web_fetch_abort(double(id));
        if (g_transport == this) g_transport = nullptr;
    }

    void start(uint64_t id, HttpRequest request) override {
        std::string headers;
        for (const std::string& h : request.headers) headers += h + "\n";
        started_[id] = emscripten_get_now();
        glint_web_fetch_start(double(id), request.url.c_str(), request.method.c_str(),
                              request.body.data(), int(request.body.size()), headers.c_str(),
                              double(request.timeoutMs), double(request.maxResponseBytes));
    }

    void cancel(uint64_t id) override {
        if (started_.erase(id)) glint_web_fetch_abort(double(id));
    }

    void done(uint64_t id, int status, const char* body, int length, const char* error) {
        auto it = started_.find(id);
        if (it == started_.end()) return;
        HttpResponse response;
        response.id = id;
        response.seconds = (emscripten_get_now() - it->second) / 1000.0;
        started_.erase(it);
        if (error && *error) {
            response.error = error;
        } else {
            response.received = true;
            response.statusCode = status;
            response.body.assign(body ? body : "", size_t(length));
        }
        deliver_(std::move(response));
    }

  private:
    Deliver deliver_;
    std::map<uint64_t, double> started_;  // id -> when it started (ms)
};

}  // namespace

std::unique_ptr<HttpTransport> createHttpTransport(HttpTransport::Deliver deliver) {
    return std::make_unique<FetchTransport>(std::move(deliver));
}

}  // namespace glint

// Called by web_fetch.js once a request ends; `body` and `error` are the caller's to free.
extern "C" EMSCRIPTEN_KEEPALIVE void glint_web_fetch_done(double id, int status, char* body,
                                                          int length, char* error) {
    if (glint::g_transport) glint::g_transport->done(uint64_t(id), status, body, length, error);
    std::free(body);
    std::free(error);
}
