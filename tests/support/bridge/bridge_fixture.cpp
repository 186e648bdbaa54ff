/*
 * Implements a recording host and the per-test reset around it. Each host call is first appended
 * to one list as text, then answered, where it has a result, from tables the test can fill. Set-up
 * runs the base fixture first, because the clock offset builds on the time it sets, and installs
 * the host last.
 */
#include "bridge_fixture.h"

#include "glint/director.h"
#include "glint/user_default.h"

namespace {

// For method "f", the arguments "a" and null give "f(a|null)", and an empty span gives "f()".
std::string joined(const char* method, std::span<const char* const> args) {
    std::string call = std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) call += "|";
        call += args[i] ? args[i] : "null";
    }
    return call + ")";
}

}  // namespace

bool RecordingHost::callString(const char* method, const char* arg, std::string* utf8) {
    const char* args[] = {arg};
    // A null arg is passed on as an empty list, so it is recorded as "method()".
    calls.push_back(joined(method, std::span<const char* const>(args, arg ? 1 : 0)));
    auto it = strings.find(method);
    // A nullopt entry yields an empty *utf8 and false, while an entry holding "" yields true.
    std::optional<std::string> answer =
        it == strings.end() ? std::optional<std::string>(method) : it->second;
    *utf8 = answer.value_or("");
    return answer.has_value();
}

void RecordingHost::callVoid(const char* method, std::span<const char* const> args) {
    calls.push_back(joined(method, args));
}

bool RecordingHost::callBoolean(const char* method) {
    calls.push_back(joined(method, {}));
    auto it = booleans.find(method);
    return it != booleans.end() && it->second;
}

std::vector<std::string> RecordingHost::callsOf(const std::string& method) const {
    std::vector<std::string> out;
    // The added "(" stops a longer name with the same beginning from matching: "get" does not pick
    // up "getAll()".
    for (const std::string& call : calls)
        if (call.rfind(method + "(", 0) == 0) out.push_back(call);
    return out;
}

void BridgeTest::SetUp() {
    ServicesTest::SetUp();
    // Every test's clock starts later than the last one's, so no test inherits the message
    // box window of the one before.
    static int64_t tests = 0;
    base_ = clockNow + (++tests) * 1000 * 1000000LL;
    clockNow = base_;
    glint::UserDefault::closeShared();
    glint::Director::instance().reset();
    kx_settings_reload();
    __kx_ad_reset();
    __kx_share_reset();
    __kx_reset_settings_callback();
    kx_set_settings_callback(nullptr);
    __kx_set_admob_identifiers("", "");
    kx_platform_set_host(&host);
}

void BridgeTest::TearDown() {
    // The host is a member of this fixture, so it is detached before the fixture is destroyed.
    kx_platform_set_host(nullptr);
    kx_set_settings_callback(nullptr);
    glint::Director::instance().reset();
    glint::UserDefault::closeShared();
    ServicesTest::TearDown();
}

void BridgeTest::setClockSeconds(double t) {
    // Counts from base_, not from the current reading: 1.5 gives base_ + 1500000 microseconds.
    clockNow = base_ + int64_t(t * 1000000.0);
    clockStep = 0;
}

bool BridgeTest::logged(const std::string& fragment) const {
    for (const std::string& line : logLines())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}
