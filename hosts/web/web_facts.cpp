// The facts the configuration form carries, in this browser.

#include "host_facts.h"
#include "web_bridge.h"

extern "C" {
// The browser's answer for one fact ("language", "country", ...), in a buffer of `size` bytes.
void orvanta_web_fact(const char* name, char* out, int size);
}

namespace orvanta::web {
namespace {

// Returns a copy of the text, so nothing points into the local buffer after the call. The buffer
// starts zeroed, so a fact for which the browser writes nothing comes back as an empty string.
std::string browserFact(const char* name) {
    char text[256] = {};
    orvanta_web_fact(name, text, sizeof text);
    return text;
}

}  // namespace

bool webFact(const std::string& method, std::string* utf8) {
    std::string& out = *utf8;
    // The shared facts are tried first: a method answered there never reaches the branches below,
    // so a branch added here for such a method would have no effect.
    if (orvanta::commonHostFact(method, kDefaultAppId, utf8)) {
        return true;
    } else if (method == kx_java::kGetAndroidOSType) {
        out = "Web";
    } else if (method == kx_java::kGetManufacturer) {
        out = browserFact("vendor");
    } else if (method == kx_java::kGetAndroidOSVersion) {
        out = browserFact("platform");
    } else if (method == kx_java::kGetAndroidModelType) {
        out = browserFact("browser");
    } else if (method == kx_java::kGetExeFile) {
        out = "index.html";
    } else if (method == kx_java::kGetLanguage) {
        out = browserFact("language");
    } else if (method == kx_java::kGetCountry) {
        out = browserFact("country");
    } else if (method == kx_java::kGetTimezoneInMinute) {
        out = browserFact("timezone");
    } else if (method == kx_java::kGetLocaleDate) {
        out = browserFact("date");
    } else if (method == kx_java::kGetLocaleTime) {
        out = browserFact("time");
    } else if (method == kx_java::kGetLocaleWeekDay) {
        out = browserFact("weekday");
    } else {
        // Makes callString log the method as unanswered and return false.
        return false;
    }
    // Means the method is known, not that its text is filled: an empty browser answer also ends
    // here, without a warning.
    return true;
}

}  // namespace orvanta::web
