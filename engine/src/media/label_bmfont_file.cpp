// Bitmap-font labels made from font files: the shared font cache and its page textures.
#include "glint/file_utils.h"
#include "glint/label_bmfont.h"
#include "glint/log.h"
#include "glint/texture_cache.h"

namespace glint {

// The cache is built on first use and shared by all callers.
BMFontCache& BMFontCache::shared() {
    static BMFontCache cache;
    return cache;
}

// Entries are keyed by resolved path, so two names that lead to the same file share one font.
// Failures are not stored, and a later call tries the file again.
std::shared_ptr<const BMFont> BMFontCache::font(const std::string& fontFile) {
    std::string path = FileUtils::shared().fullPathForName(fontFile);
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second;
    auto config = loadBMFontFile(fontFile);  // logs what went wrong
    if (!config) return nullptr;
    auto font = std::make_shared<BMFont>();
    font->file = fontFile;
    for (const std::string& page : config->pages) {
        // Page names are resolved against the font file's own path, so a font and its pictures can
        // sit together in any folder.
        std::string pagePath = pathRelativeTo(path, page);
        Texture* texture = TextureCache::shared().addImage(pagePath);
        if (!texture) {
            logError("bitmap font %s: page %s could not be loaded", path.c_str(), pagePath.c_str());
            // One missing page rejects the whole font, and nothing has been cached at this point.
            return nullptr;
        }
        font->pages.emplace_back(texture);
    }
    // Moved only after the loop, which still iterates over config->pages.
    font->config = std::move(*config);
    fonts_.emplace(path, font);
    return font;
}

LabelBMFont* LabelBMFont::create(std::string_view text, const std::string& fontFile, float width,
                                 TextHAlign align, Vec2 imageOffset) {
    auto* label = new LabelBMFont();
    if (!label->initWithString(text, fontFile, width, align, imageOffset)) {
        delete label;
        return nullptr;
    }
    return autoreleased(label);
}

// Fetches the font from the shared cache and leaves the rest to initWithFont, so labels with the
// same font file share its textures.
bool LabelBMFont::initWithString(std::string_view text, const std::string& fontFile, float width,
                                 TextHAlign align, Vec2 imageOffset) {
    std::shared_ptr<const BMFont> font = BMFontCache::shared().font(fontFile);
    if (!font) {
        logError("LabelBMFont: font %s could not be loaded", fontFile.c_str());
        return false;
    }
    return initWithFont(text, std::move(font), width, align, imageOffset);
}

}  // namespace glint
