/*
 * Loads sprite sheets and hands out their frames by name. A load reads and parses the sheet, finds
 * its texture, checks that the frames fit on it, and only then registers them. Three tables must
 * stay in step: the frames by name, the sheet that owns each name, and the names of each sheet. A
 * fourth set lists the sheets whose frames are all present; taking over or removing one name drops
 * its sheet from that set, so the next load reads the sheet again.
 */
#include "glint/sprite_frame_cache.h"

#include "glint/file_utils.h"
#include "glint/log.h"
#include "glint/property_list.h"
#include "glint/sprite_sheet.h"
#include "glint/texture_cache.h"

#include <cmath>

namespace glint {
namespace {

// The texture pixels a frame covers (a rotated frame lies turned on the texture).
bool insideTexture(const SheetFrame& f, const Texture& t) {
    // The rect keeps the unturned size: a rotated 30x10 frame at (0, 100) covers x 0 to 10 and y
    // 100 to 130.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 &&
           f.rect.origin.x + w <= float(t.pixelsWide()) &&
           f.rect.origin.y + h <= float(t.pixelsHigh());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, std::string* error) {
    return load(sheet, nullptr, error);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, Texture* texture,
                                               std::string* error) {
    // Refused here because load() takes a null texture as the request to find the sheet's own.
    if (!texture) {
        std::string why = "sprite sheet " + sheet + ": no texture given";
        logError("%s", why.c_str());
        if (error) *error = why;
        return false;
    }
    return load(sheet, texture, error);
}

// Turns false again as soon as one frame of the sheet is removed or replaced by name.
bool SpriteFrameCache::isSheetLoaded(const std::string& sheet) const {
    return loadedSheets_.count(FileUtils::shared().fullPathForName(sheet)) != 0;
}

bool SpriteFrameCache::load(const std::string& sheet, Texture* texture, std::string* error) {
    std::string path = FileUtils::shared().fullPathForName(sheet);
    // Success without any work, even if the caller now passes a different texture.
    if (loadedSheets_.count(path)) return true;
    auto fail = [&](const std::string& why) {
        std::string text = "sprite sheet " + path + ": " + why;
        logError("%s", text.c_str());
        if (error) *error = text;
        return false;
    };

    std::string why;
    std::optional<PlistValue> root;
    if (auto bytes = readFileBytes(path, &why))
        root = parsePropertyList(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
    if (!root) return fail(why);
    std::optional<SpriteSheet> parsed = parseSpriteSheet(*root, &why);
    if (!parsed) return fail(why);

    // Holds a reference during the whole load, so that dropping the sheet's old frames below
    // cannot free the texture.
    RefPtr<Texture> keep = texture;
    if (!texture) {
        std::string texturePath = sheetTexturePath(path, parsed->textureFileName);
        texture = TextureCache::shared().addImage(texturePath);
        if (!texture)
            return fail("its texture " + texturePath +
                        " cannot be loaded; the sheet stays unloaded");
        keep = texture;
    }
    // One bad frame rejects the sheet before the frame tables are touched, so earlier frames stay
    // usable.
    for (const SheetFrame& f : parsed->frames) {
        if (!insideTexture(f, *texture))
            return fail("frame \"" + f.name + "\" reaches outside its " +
                        std::to_string(texture->pixelsWide()) + "x" +
                        std::to_string(texture->pixelsHigh()) + " texture");
    }

    // Checked: register everything.
    removeSpriteFramesFromFile(path);
    std::set<std::string>& names = framesOfSheet_[path];
    for (const SheetFrame& f : parsed->frames) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        // The latest sheet wins a shared name. If A holds x and y and B brings x, A keeps only y
        // and no longer counts as loaded; loading A again takes x back and unmarks B.
        forgetName(f.name);
        frames_[f.name] = frame;
        sheetOfFrame_[f.name] = path;
        names.insert(f.name);
    }
    loadedSheets_.insert(path);
    return true;
}

// Clears only the ownership records. The entry in frames_ stays, and the callers overwrite or
// erase it.
void SpriteFrameCache::forgetName(const std::string& name) {
    auto owner = sheetOfFrame_.find(name);
    // Frames added by hand have no owning sheet.
    if (owner == sheetOfFrame_.end()) return;
    // The sheet that delivered this name no longer has all its frames here.
    loadedSheets_.erase(owner->second);
    if (auto list = framesOfSheet_.find(owner->second); list != framesOfSheet_.end()) {
        list->second.erase(name);
        if (list->second.empty()) framesOfSheet_.erase(list);
    }
    // Comes last because owner->second is still read above.
    sheetOfFrame_.erase(owner);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        logError("sprite frame cache: null frame for \"%s\"", name.c_str());
        return;
    }
    // The new frame belongs to no sheet, so removing the former owner's file leaves it in place.
    forgetName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
    std::vector<std::string> names;
    names.reserve(frames_.size());
    for (const auto& [name, frame] : frames_) names.push_back(name);
    return names;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    forgetName(name);
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
    std::string path = FileUtils::shared().fullPathForName(sheet);
    auto list = framesOfSheet_.find(path);
    if (list != framesOfSheet_.end()) {
        // Names that another sheet has taken over are no longer in this list, so their new frames
        // survive.
        for (const std::string& name : list->second) {
            frames_.erase(name);
            sheetOfFrame_.erase(name);
        }
        framesOfSheet_.erase(list);
    }
    loadedSheets_.erase(path);
}

size_t SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    // A count of 1 means only the cache holds the frame. Names are collected first because erasing
    // inside this loop would invalidate its iterator.
    for (const auto& [name, frame] : frames_)
        if (frame->referenceCount() == 1) unused.push_back(name);
    for (const std::string& name : unused) removeSpriteFrameByName(name);
    return unused.size();
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    sheetOfFrame_.clear();
    framesOfSheet_.clear();
    loadedSheets_.clear();
}

}  // namespace glint
