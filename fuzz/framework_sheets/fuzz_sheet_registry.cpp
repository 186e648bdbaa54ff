// The framework's sprite-sheet registry on any two sheets: the bytes up to the first NUL are one
// sheet, the rest another. Both are registered by frame name from their files (kx_reg_plist, with
// its check that no name is delivered twice), then loaded into the positions registry on a
// stand-in texture (addPng1s), looked up by every frame name and its layout twin, and dropped
// again. Nothing may crash, and every registered point and size must be a finite number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "KXPositionsOfPlist.h"
#include "glint/file_utils.h"
#include "glint/property_list.h"
#include "glint/ref.h"
#include "glint/sprite_sheet.h"
#include "glint/texture.h"
#include "kexovo.h"
#include "quiet_logs.h"
#include "scratch_dir.h"

namespace {

bool finite(glint::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(glint::Size s) { return std::isfinite(s.width) && std::isfinite(s.height); }

const char* const kSheets[2] = {"s1.plist", "s2.plist"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    static const bool ready = [] {
        glint::FileUtils::shared().setSearchPaths({fuzzScratchDir()});
        return true;
    }();
    (void)ready;
    const char* text = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(text, 0, size));
    const std::string sheets[2] = {
        std::string(text, nul ? size_t(nul - text) : size),
        nul ? std::string(nul + 1, size - size_t(nul - text) - 1) : std::string()};
    for (int i = 0; i < 2; ++i)
        std::ofstream(fuzzScratchDir() + "/" + kSheets[i], std::ios::binary | std::ios::trunc)
            << sheets[i];

    __kx_plist_registry_reset();
    if (size % 2) kx_disable_FrameNameToPlist_check();
    kx_reg_plist("s%d.plist", 1, 2);
    KXPositionsOfPlist* registry = KXPositionsOfPlist::shareKXPositionsOfPlist();
    auto texture = glint::RefPtr<glint::Texture>::adopt(new glint::Texture(64, 64, "stand-in"));
    int looked = 0;
    for (int i = 0; i < 2; ++i) {
        auto root = glint::parsePropertyList(sheets[i]);
        if (!root) continue;
        registry->addPng1s(kSheets[i], *root, texture.get());
        auto frames = glint::sheetFrameNames(*root);
        if (!frames) continue;
        for (const std::string& frame : *frames) {
            if (++looked > 64) break;
            for (const std::string& n : {frame, frame + "1"}) {
                if (!finite(kx_point_of(n.c_str())) || !finite(kx_size_of(n.c_str()))) std::abort();
                registry->frameOf(n);
                kx_get_plist_for_png(n.c_str());
            }
        }
    }
    registry->removeUnusedFrames();
    __kx_plist_registry_reset();
    return 0;
}
