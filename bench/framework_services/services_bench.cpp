// Throughput of the framework's converters, Base64 and generator on game-sized inputs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kexovo.h"

namespace {

// Mixed Chinese and ASCII text, as the framework's messages are.
std::string gbkText(size_t bytes) {
    // One piece is 20 bytes: four two-byte characters and 12 ASCII bytes.
    const std::string piece = "\xd6\xd0\xce\xc4 level 12 \xb9\xd8\xbf\xa8, ";  // 中文 ... 关卡
    // Whole pieces are appended, so no two-byte character is ever cut and the result can exceed
    // the request: 64 gives 80 bytes, 64 << 10 gives 65540.
    std::string s;
    while (s.size() < bytes) s += piece;
    return s;
}

void GbkToUtf8(benchmark::State& state) {
    std::string gbk = gbkText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kx_gbk_to_utf8(gbk));
    // Uses the real length of the text, which is rarely the Arg value.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(gbk.size()));
}
BENCHMARK(GbkToUtf8)->Arg(64)->Arg(64 << 10);

void Utf8ToGbk(benchmark::State& state) {
    // The input is converted once, before the timed loop, so only the way back to GBK is measured.
    std::string utf8 = kx_gbk_to_utf8(gbkText(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(kx_utf8_to_gbk(utf8));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(utf8.size()));
}
BENCHMARK(Utf8ToGbk)->Arg(64)->Arg(64 << 10);

void GbkToUrl(benchmark::State& state) {
    std::string gbk = gbkText(1024);
    for (auto _ : state) benchmark::DoNotOptimize(kx_gbk_to_url_utf8(gbk));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(GbkToUrl);

// The player's record is a 3,768-byte blob kept as Base64.
void Base64Record(benchmark::State& state) {
    std::vector<unsigned char> record(3768);
    // The cast keeps the low 8 bits; 31 is odd, so each run of 256 bytes holds every value once.
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<unsigned char>(i * 31);
    std::vector<char> text(static_cast<size_t>(kx_base64_encode_len(3768)));
    // Must run before the next line, which sizes the decode buffer from the encoded text.
    kx_base64_encode(text.data(), record.data(), 3768, false);
    std::vector<unsigned char> back(static_cast<size_t>(kx_base64_decode_len(text.data())));
    for (auto _ : state) {
        kx_base64_encode(text.data(), record.data(), 3768, false);
        benchmark::DoNotOptimize(kx_base64_decode(back.data(), text.data()));
    }
    // Doubled because an iteration encodes 3768 bytes and decodes them again.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3768 * 2);
}
BENCHMARK(Base64Record);

void ShiftedBase64(benchmark::State& state) {
    std::string plain(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kxBase64DecodeV2(kxBase64EncodeV2(plain.data(), static_cast<int>(plain.size()))));
    // A round trip counts the plain bytes once here, whereas Base64Record counts both directions.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(ShiftedBase64)->Arg(64)->Arg(64 << 10);

void RandDraw(benchmark::State& state) {
    // Seeded outside the loop, so the draws continue one sequence and seeding isn't timed.
    kx_srand(1);
    for (auto _ : state) benchmark::DoNotOptimize(kx_rand_int(0, 8));
}
BENCHMARK(RandDraw);

}  // namespace

BENCHMARK_MAIN();
