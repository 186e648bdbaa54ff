// kexovo form posts: a map of GBK fields posted as an URL-encoded form through the engine's
// asynchronous HTTP client, the answer read as key=value lines (kx_http_answer.h) and handed to a
// member function of a target, and KXHttpManager, which applies configuration answers.
//
// Depends on: glint's HttpClient (answers arrive on the main thread, in the frame's first pump),
// the settings (time-outs), text conversion, the advert rules.
//
// A post never blocks: it is queued and the frame goes on. Its target is retained until the
// answer has been handled. Every post ends in one call of the handler: a transfer that failed
// (no server, no answer in time, an answer that never ended) is handled as an empty answer
// whose "__httpcode__" is 0 (a partial body is never handed on).
//
// Main thread only.
#pragma once

#include <map>
#include <string>

#include "glint/http_client.h"
#include "glint/ref.h"
#include "kx_http_answer.h"

// Form fields, posted in key order.
typedef std::map<std::string, std::string> KXHttpFields;

// What handles an answer: a member function of the target.
typedef void (glint::Ref::*KXHttpHandler)(void* userData, const KXHttpAnswer& answer);
#define kxhttp_selector(_SELECTOR) static_cast<KXHttpHandler>(&_SELECTOR)

// The form body: key=value pairs joined by '&', both sides turned from GBK into URL-encoded
// UTF-8 (kx_gbk_to_url_utf8).
std::string kx_http_form_body(const KXHttpFields& fields);

// Posts the form to url (http or https; anything else is refused and logged). Returns false when
// nothing was posted; the handler is then never called. Time-outs: the settings
// http_connect_timeout_ms (default 10,000) and http_timeout_ms (default 30,000).
bool kx_http_send_post_gbk(const char* url, const KXHttpFields& fields, glint::Ref* target,
                           KXHttpHandler handler, void* userData);

// Whether the configuration may be fetched from url: https anywhere, plain http only from this
// computer (localhost, 127.0.0.0/8 or [::1], for tests and development). Whoever can answer a
// plain-http post on the way can set the advert rules and stop the game.
bool kx_config_endpoint_allowed(const std::string& url);
// Forgets that the player was told about a refused answer (tests; __kx_ad_reset calls it).
void __kx_http_reset();

// What a post carries until its answer is handled.
struct KXHttpPostRecord {
    glint::RefPtr<glint::Ref> target;
    KXHttpHandler handler = nullptr;
    void* userData = nullptr;
    int64_t sendTime = 0;  // kx_now() when sent
};

class KXHttpManager : public glint::Ref {
  public:
    // A new manager (autoreleased).
    static KXHttpManager* create();

    // Reads the response into an answer and calls the record's handler; logs "HTTPDONE".
    static void onHttpPostDone(KXHttpPostRecord& record, const glint::HttpResponse& response);

    // Applies a configuration answer: the remote stop, the rules (stored), the promotions. Only
    // a whole answer with the status 200 is applied (a failed transfer carries 0): an error page,
    // a redirect or an answer cut short changes nothing, the remote stop included. A refused
    // answer that did arrive is logged with its status and told to the player once per process.
    void onManagerPostDone(void* userData, const KXHttpAnswer& answer);
    // Title of the player's message about a refused answer.
    static constexpr const char* kRefusedTitle = "Online settings";
    // Ends the director: the application quits.
    void onManagerPostDoneHalt(float dt);

    // The key and the value of the remote stop ("halt" and "false", each passed three times
    // through kxBase64Encode).
    static const std::string& haltKey();
    static const std::string& haltFalseValue();
};
