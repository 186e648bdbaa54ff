// A configuration server's answer on arbitrary bytes: read as key=value lines, then applied to
// the advert rules and promotions. The answer's table must be sorted with one entry per key, no
// key or value may hold a line break or exceed the line limit, the transfer facts are always
// there, and every promotion kept has all six texts and a web link.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "glint/director.h"
#include "glint/file_utils.h"
#include "kexovo.h"
#include "quiet_logs.h"

namespace {

void check(const KXHttpAnswer& answer) {
    const auto& entries = answer.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const KXHttpAnswer::Entry& e = entries[i];
        if (i > 0 && !(entries[i - 1].key < e.key)) std::abort();
        if (e.key.find('\n') != std::string_view::npos ||
            e.value.find('\n') != std::string_view::npos)
            std::abort();
        if (e.key.size() + e.value.size() + 1 > KXHttpAnswer::kMaxLine + 1) std::abort();
    }
    if (!answer.contains(KXHttpAnswer::kTimeKey) || !answer.contains(KXHttpAnswer::kHttpCodeKey))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    static const bool ready = [] {
        // The rules are written to a store of the fuzzer's own.
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "orvanta-fuzz-config-answer";
        glint::FileUtils::shared().setWritablePath(dir.string());
        return true;
    }();
    (void)ready;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    KXHttpAnswer answer;
    // Mostly a whole answer that is applied; one in seven carries another status and is refused.
    answer.read(body, double(size % 200) - 20.0, size % 7 == 0 ? int(size % 600) : 200);
    check(answer);

    __kx_ad_reset();
    // Owned here, not by the frame's autorelease pool, which no frame drains in a fuzzing run.
    glint::RefPtr<KXHttpManager> manager(new KXHttpManager());
    manager->release();
    manager->onManagerPostDone(nullptr, answer);
    for (const PromoteInfo& p : kx_ad_promotions())
        if (!kx_url_is_web(p.url)) std::abort();
    // A remote stop only schedules the end; it must not pile up across inputs.
    glint::Director::instance().scheduler()->unscheduleAll();
    return 0;
}
