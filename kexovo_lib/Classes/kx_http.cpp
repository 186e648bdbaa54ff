#include "kx_http.h"

#include <memory>

#include "kx_log.h"
#include "kx_platform.h"
#include "kx_random.h"
#include "kx_settings.h"
#include "kx_text.h"

namespace {

constexpr int kDefaultConnectTimeoutMs = 10000;
constexpr int kDefaultTimeoutMs = 30000;
constexpr int kMaxTimeoutMs = 600000;

}  // namespace

// A non-empty body marks that a field was already written, since even an empty key and value leave
// "=". Fields a:1 and b:2 give "a=1&b=2"; an empty map gives an empty body.
std::string kx_http_form_body(const KXHttpFields& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body += '&';
        body += kx_gbk_to_url_utf8(key);
        body += '=';
        body += kx_gbk_to_url_utf8(value);
    }
    return body;
}

bool kx_http_send_post_gbk(const char* url, const KXHttpFields& fields, glint::Ref* target,
                           KXHttpHandler handler, void* userData) {
    const std::string address = url ? url : "";
    // Checked before the record exists, so a refused address retains no target.
    if (!kx_url_check("kx_http_send_post_gbk", address)) return false;
    glint::HttpRequest request;
    request.url = address;
    request.method = "POST";
    request.body = kx_http_form_body(fields);
    request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    request.connectTimeoutMs =
        kx_setting_int(kKXSettingConnectTimeoutMs, kDefaultConnectTimeoutMs, 1, kMaxTimeoutMs);
    request.timeoutMs = kx_setting_int(kKXSettingTimeoutMs, kDefaultTimeoutMs, 1, kMaxTimeoutMs);

    auto record = std::make_shared<KXHttpPostRecord>();
    record->target = target;
    record->handler = handler;
    record->userData = userData;
    record->sendTime = kx_now();
    glint::HttpClient::shared().send(std::move(request),
                                     [record](const glint::HttpResponse& response) {
                                         KXHttpManager::onHttpPostDone(*record, response);
                                     });
    return true;
}

namespace {

bool isLoopbackHost(std::string host) {
    host = kx_stringToLower(host);
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8, written as four decimal numbers up to 255.
    int parts = 0;
    size_t at = 0;
    while (at <= host.size() && parts < 4) {
        size_t dot = host.find('.', at);
        if (dot == std::string::npos) dot = host.size();
        const std::string part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255)
            return false;
        if (parts == 0 && part != "127") return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4 && at == host.size() + 1;
}

}  // namespace

bool kx_config_endpoint_allowed(const std::string& url) {
    if (!kx_url_is_web(url)) return false;
    const std::string lower = kx_stringToLower(url);
    if (lower.rfind("https://", 0) == 0) return true;
    // http: the host between "http://" (after any user part) and the port, path or query.
    std::string authority = url.substr(7, url.find_first_of("/?#", 7) - 7);
    authority =
        authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    std::string host = authority;
    if (!host.empty() && host[0] == '[') host = host.substr(0, host.find(']') + 1);
    else host = host.substr(0, host.find(':'));
    return isLoopbackHost(host);
}

KXHttpManager* KXHttpManager::create() { return glint::autoreleased(new KXHttpManager()); }

void KXHttpManager::onHttpPostDone(KXHttpPostRecord& record, const glint::HttpResponse& response) {
    __KXLOG(__FILE__, __LINE__)("HTTPDONE");
    if (!response.received)
        __KXLOG(__FILE__, __LINE__)("the post got no answer: %s", response.error.c_str());
    // kx_now() differences are divided by a million: 2500000 becomes 2.5 seconds.
    const double seconds = double(kx_now() - record.sendTime) / 1000000.0;
    // The answer and its views into the response die with this call, so a handler must copy any
    // text it keeps.
    KXHttpAnswer answer;
    answer.read(response.received ? std::string_view(response.body) : std::string_view(), seconds,
                response.statusCode);
    if (answer.longLinesSkipped() > 0) __KXLOG(__FILE__, __LINE__)
    ("the answer had %zu over-long lines; they were skipped", answer.longLinesSkipped());
    // This local reference keeps the target alive while its handler runs.
    glint::RefPtr<glint::Ref> target = std::move(record.target);
    if (target && record.handler) (target.get()->*record.handler)(record.userData, answer);
}
