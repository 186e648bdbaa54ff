// The parts of the pack that are not sprite sheets. Each writes its files under the pack root
// `dir` and returns false (after a message on stderr) on failure.
#pragma once

#include <string>
#include <vector>

#include "sheet.h"

namespace assetgen {

// font/d-<size>.fnt with its page font/d-<size>.png (BMFont text format).
bool write_bitmap_font(const std::string& dir, int size);
// The particle descriptions and their textures.
bool write_particles(const std::string& dir);
// nothing2play.wav and music/*.wav.
bool write_sounds(const std::string& dir);
// One contact sheet per sprite sheet plus mock-ups of the main screens, into `dir`.
bool write_previews(const std::vector<BuiltSheet>& sheets, const std::string& pack_dir,
                    const std::string& dir);

}  // namespace assetgen
