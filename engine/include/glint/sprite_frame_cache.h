// Glint sprite-frame cache: the frames of loaded sprite sheets, by frame name.
//
// Depends on: sprite_frame.h, sprite_sheet.h (the sheet format), texture_cache.h.
//
// Design decisions:
// - Loading a sheet is all or nothing: the sheet is read and checked first (format 0 to 2;
//   format 3 and others are refused by name; every frame must lie inside its texture), then its
//   texture is loaded; only when both succeed are its frames registered. A sheet whose texture
//   cannot be loaded leaves the cache exactly as it was and is not marked loaded, so a later
//   call tries again.
// - The texture is the sheet's "textureFileName" relative to the sheet's own path, or, without
//   one, the sheet's path with its extension replaced by ".png" (ui/map2.plist -> ui/map2.png).
// - A name registered again (by another sheet or by hand) takes the new frame; sprites already
//   showing the old one keep it.
// - removeUnusedSpriteFrames() drops frames nobody else holds; a sheet that loses any of its
//   frames counts as not loaded, so asking for it again brings all of them back.
// - Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "glint/ref.h"
#include "glint/sprite_frame.h"
#include "glint/texture.h"

namespace glint {

class SpriteFrameCache {
  public:
    // The process-wide cache.
    static SpriteFrameCache& shared();

    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads a sheet (resolved through the search paths) and its texture; false with an error
    // text (also logged) when anything is wrong, and then nothing is registered. A sheet
    // already loaded is not read again (true).
    bool addSpriteFramesWithFile(const std::string& sheet, std::string* error = nullptr);
    // The same with a texture the caller loaded already.
    bool addSpriteFramesWithFile(const std::string& sheet, Texture* texture,
                                 std::string* error = nullptr);
    // Whether a sheet's frames are all registered.
    bool isSheetLoaded(const std::string& sheet) const;

    // Registers one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of a name, or null.
    SpriteFrame* spriteFrameByName(std::string_view name) const;
    // Names of the registered frames, in name order.
    std::vector<std::string> frameNames() const;
    size_t count() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    // Forgets the frames a sheet registered (those not registered anew since).
    void removeSpriteFramesFromFile(const std::string& sheet);
    // Forgets every frame held by nobody but the cache; returns how many went.
    size_t removeUnusedSpriteFrames();
    void removeAll();

  private:
    bool load(const std::string& sheet, Texture* texture, std::string* error);
    void forgetName(const std::string& name);

    std::map<std::string, RefPtr<SpriteFrame>, std::less<>>
        frames_;                                                  // found by views, no key built
    std::map<std::string, std::string> sheetOfFrame_;             // frame name -> sheet path
    std::map<std::string, std::set<std::string>> framesOfSheet_;  // sheet path -> frame names
    std::set<std::string> loadedSheets_;                          // resolved sheet paths
};

}  // namespace glint
