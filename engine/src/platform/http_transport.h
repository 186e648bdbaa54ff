// The seam between HttpClient and whatever moves its bytes: libcurl on a worker thread in the
// native builds (curl/), the browser's fetch in the web build (backends/web/). Exactly one of
// them is linked; HttpClient never knows which.
//
// Contract: start() and cancel() return at once. Every started request that is not cancelled
// is answered exactly once through the `deliver` function given at creation, possibly from
// another thread; after cancel(id), or once the transport is destroyed, id is never answered.
// The destructor returns only when no answer can come any more.
#pragma once

#include "glint/http_client.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace glint {

class HttpTransport {
  public:
    using Deliver = std::function<void(HttpResponse)>;
    virtual ~HttpTransport() = default;
    virtual void start(uint64_t id, HttpRequest request) = 0;
    virtual void cancel(uint64_t id) = 0;
};

// Defined by the linked transport.
std::unique_ptr<HttpTransport> createHttpTransport(HttpTransport::Deliver deliver);

}  // namespace glint
