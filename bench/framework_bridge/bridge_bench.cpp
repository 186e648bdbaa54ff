// The configuration exchange's text work: reading a server answer (a typical one, and one with
// thousands of lines), building the facts form, and applying an answer to the rules.
//   answer/lines      ns per answer, allocs/answer (the table of lines only: 1)
//   form              ns per form of the 17 facts, allocs/form
//   apply             ns per applied answer with rules and two promotions, allocs/apply
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "glint/file_utils.h"
#include "glint/user_default.h"
#include "heap_counter.h"
#include "kexovo.h"

namespace {

std::string promotion(int i) {
    std::string p = "promote_" + std::to_string(i) + "_";
    return p + "appid=com.example.game" + std::to_string(i) + "\n" + p + "yesbtn=Get it\n" + p +
           "nobtn=Later\n" + p + "title=Try this one\n" + p + "text=A puzzle you will like\n" + p +
           "url=https://example.org/game" + std::to_string(i) + "\n";
}

// A typical answer (the rules and two promotions), padded with unknown lines up to `lines`.
std::string answerText(int lines) {
    std::string text =
        "server_ad=true\nafter_count=2\nsec_between_ad=40\nrate_count=1\n"
        "promote_always_with_ad=0\nv2_chartboost_percent=5000\nv2_chartboost_enable=1\n"
        "v2_admob_percent=500\nv2_admob_enable=1\nv2_inmobi_percent=0\nv2_inmobi_enable=1\n"
        "alert_count=1\npromote_infos_size=2\n" +
        promotion(0) + promotion(1);
    for (int i = 25; i < lines; ++i) text += "unknown_key_" + std::to_string(i) + "=some value\n";
    return text;
}

void ReadAnswer(benchmark::State& state) {
    const std::string body = answerText(int(state.range(0)));
    KXHttpAnswer answer;
    answer.read(body, 0.2, 200);  // the table's first growth is not what is measured
    const size_t before = heap_counter::threadAllocations();
    for (auto _ : state) {
        KXHttpAnswer fresh;
        fresh.read(body, 0.2, 200);
        benchmark::DoNotOptimize(fresh.find("server_ad"));
    }
    state.counters["allocs/answer"] =
        double(heap_counter::threadAllocations() - before) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(ReadAnswer)->Arg(25)->Arg(5000);

KXHttpFields facts() {
    return {{"app_id", "org.orvanta.burst"},
            {"device_id", "0123456789abcdef0123456789abcdef"},
            {"device_manufacturer", "Example Devices"},
            {"device_model", "Phone \xd6\xd0 X2"},
            {"exe_file", "/data/app/org.orvanta.burst-1/base.apk"},
            {"app_title", "Orvanta Burst"},
            {"app_version", "1.0.3"},
            {"os_type", "android"},
            {"os_version", "14"},
            {"os_lang", "en"},
            {"os_country", "US"},
            {"os_timezone", "60"},
            {"os_localedate", "2026-12-24"},
            {"os_localetime", "18:30:00"},
            {"os_localeweekday", "5"},
            {"kx_major", "2"},
            {"kx_minor", "168"}};
}

void BuildForm(benchmark::State& state) {
    const KXHttpFields fields = facts();
    const size_t before = heap_counter::threadAllocations();
    for (auto _ : state) benchmark::DoNotOptimize(kx_http_form_body(fields));
    state.counters["allocs/form"] =
        double(heap_counter::threadAllocations() - before) / double(state.iterations());
}
BENCHMARK(BuildForm);

void ApplyAnswer(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "orvanta-bridge-bench";
    glint::FileUtils::shared().setWritablePath(dir.string());
    kx_set_platform_log_writer([](const std::string&) {});
    const std::string body = answerText(25);
    KXHttpAnswer answer;
    answer.read(body, 0.2, 200);
    glint::RefPtr<KXHttpManager> manager(KXHttpManager::create());
    manager->onManagerPostDone(nullptr, answer);
    const size_t before = heap_counter::threadAllocations();
    for (auto _ : state) manager->onManagerPostDone(nullptr, answer);
    state.counters["allocs/apply"] =
        double(heap_counter::threadAllocations() - before) / double(state.iterations());
    glint::UserDefault::closeShared();
    std::filesystem::remove_all(dir);
}
BENCHMARK(ApplyAnswer);

}  // namespace

BENCHMARK_MAIN();
