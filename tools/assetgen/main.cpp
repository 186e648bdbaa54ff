// orvanta-assetgen: draws the game's whole asset pack.
//
//   orvanta-assetgen --out DIR [--fonts DIR] [--preview DIR] [--jobs N]
//
// --out      the pack root (sprite sheets, fonts, particles, sounds); created when missing
// --fonts    where the DejaVu TrueType files are (default: the Debian location)
// --preview  also write contact sheets of every sprite sheet and mock-ups of the screens
// --jobs     threads to draw with (default: up to 8)
//
// The same build of the generator writes the same bytes every time: no clocks, no unseeded
// randomness, fixed orders everywhere. Independent parts are drawn on several threads.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx.h"
#include "layout.h"
#include "pack.h"
#include "sheet.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: orvanta-assetgen --out DIR [--fonts DIR] [--preview DIR] [--jobs N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace assetgen;
    std::string out, preview, fonts = "/usr/share/fonts/truetype/dejavu";
    unsigned jobs = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string arg = argv[i], n;
        if (arg == "--out") {
            if (!value(out)) return usage();
        } else if (arg == "--preview") {
            if (!value(preview)) return usage();
        } else if (arg == "--fonts") {
            if (!value(fonts)) return usage();
        } else if (arg == "--jobs") {
            if (!value(n)) return usage();
            char* end = nullptr;
            long j = std::strtol(n.c_str(), &end, 10);
            if (n.empty() || *end != '\0' || j < 1 || j > 64) {
                std::fprintf(
                    stderr,
                    "orvanta-assetgen: --jobs wants a thread count from 1 to 64, not \"%s\"\n",
                    n.c_str());
                return 2;
            }
            jobs = static_cast<unsigned>(j);
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();

    auto start = std::chrono::steady_clock::now();
    if (!layout_check()) return 1;
    if (!fonts_load(fonts)) return 1;
    std::error_code ec;
    for (const char* sub : {"", "/font", "/lizi", "/music"})
        std::filesystem::create_directories(out + sub, ec);
    if (!preview.empty()) std::filesystem::create_directories(preview, ec);

    std::vector<BuiltSheet> sheets(k_sheet_count);
    std::vector<std::function<bool()>> work;
    // Largest first, so the long jobs start at once.
    const Sheet order[k_sheet_count] = {Sheet::Map1, Sheet::Map2, Sheet::Map3, Sheet::Map4,
                                        Sheet::S2,   Sheet::S3,   Sheet::S4,   Sheet::S1};
    for (Sheet s : order)
        work.push_back([&, s] {
            BuiltSheet& b = sheets[static_cast<int>(s)];
            return build_sheet(s, b) && write_sheet(b, out);
        });
    work.push_back([&] { return write_bitmap_font(out, 32); });
    work.push_back([&] { return write_bitmap_font(out, 64); });
    work.push_back([&] { return write_particles(out); });
    work.push_back([&] { return write_sounds(out); });

    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::min<size_t>(jobs, work.size()); ++t)
        threads.emplace_back([&] {
            for (size_t i; (i = next++) < work.size();)
                if (!work[i]()) ok = false;
        });
    for (std::thread& t : threads) t.join();

    if (ok && !preview.empty()) ok = write_previews(sheets, out, preview);
    sheets.clear();
    fonts_unload();
    if (!ok) return 1;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("orvanta-assetgen: pack written to %s in %.2f s (%u threads)\n", out.c_str(),
                seconds, static_cast<unsigned>(threads.size()));
    return 0;
}
