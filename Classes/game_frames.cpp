#include "game_frames.h"

#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/node.h"
#include "glint/sprite_frame.h"
#include "glint/sprite_sheet.h"
#include "glint/texture.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The board's pictures come from the sheets "1.plist" to "4.plist" (read directly with the
// engine's sheet loader until the framework's sheet registry takes this over). The sheets are
// read when a frame is first asked for, a texture is loaded with its first frame, and frames are
// kept for the rest of the process.
struct Sheets {
    struct Entry {
        int sheet;
        glint::SheetFrame frame;
    };
    bool read = false;
    std::vector<std::string> searchedIn;  // the search paths of the last attempt that found none
    std::map<std::string, Entry> frames;
    std::string texturePath[5];
    glint::RefPtr<glint::Texture> texture[5];
    std::map<std::string, glint::RefPtr<glint::SpriteFrame>> made;

    void readAll() {
        for (int n = 1; n <= 4; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "%d.plist", n);
            std::optional<glint::SpriteSheet> sheet = glint::loadSpriteSheetFile(name);
            if (!sheet) continue;
            read = true;
            texturePath[n] = glint::sheetTexturePath(glint::FileUtils::shared().fullPathForName(name),
                                                     sheet->textureFileName);
            for (glint::SheetFrame& f : sheet->frames) {
                std::string key = f.name;
                frames.emplace(std::move(key), Entry{n, std::move(f)});
            }
        }
    }

    glint::SpriteFrame* find(const char* name) {
        if (!read) {
            // Without the pack, look again only once the search paths have changed.
            std::vector<std::string> paths = glint::FileUtils::shared().searchPaths();
            if (paths == searchedIn) return nullptr;
            searchedIn = paths;
            readAll();
        }
        auto done = made.find(name);
        if (done != made.end()) return done->second.get();
        auto it = frames.find(name);
        if (it == frames.end()) return nullptr;
        const int n = it->second.sheet;
        if (!texture[n]) {
            std::optional<glint::Image> image = glint::loadPngFile(texturePath[n]);
            if (!image) return nullptr;
            texture[n] = glint::Texture::createWithImage(*image, texturePath[n]);
            if (!texture[n]) return nullptr;
        }
        const glint::SheetFrame& f = it->second.frame;
        glint::SpriteFrame* frame = glint::SpriteFrame::create(texture[n], f.rect, f.rotated, f.offset, f.originalSize);
        made.emplace(name, frame);
        return frame;
    }
};

Sheets& sheets() {
    static Sheets s;
    return s;
}

}  // namespace

glint::SpriteFrame* gameFrame(const char* name) { return name ? sheets().find(name) : nullptr; }

void addDropItemSparkle(glint::Node*) {
    // The item's sparkle ("lizi/huo11.plist") joins when the engine's particle-system node does.
}
