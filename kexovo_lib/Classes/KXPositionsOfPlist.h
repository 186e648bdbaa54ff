// kexovo sprite-sheet registry: which sheet holds which frame, the frames of loaded sheets with
// their layout twins, and the designed points and sizes of every frame.
//
// Depends on: the engine's property-list and sprite-sheet readers, texture and sprite-frame
// caches; kx_fatal.h for the configuration errors.
//
// Two registries, filled at different times:
// - The frame directory (kx_reg_plist) is filled at start-up from the sheets' frame names only,
//   no texture loaded, so that a button or sprite made from a frame name can load its sheet on
//   demand (kx_get_plist_for_png, then kx_add_plist).
// - The positions registry (KXPositionsOfPlist) is filled when a sheet is loaded. The art is
//   exported from full-screen layout pictures: a frame's untrimmed size is the whole design
//   canvas and its trim offset says where the element sits on it. For every frame K the registry
//   also makes the layout frame K + "1" (the trimmed picture alone, centred on its own middle) and
//   records the canvas point of that middle, so kx_pos(kx_point_of("p14-05.png1")) puts an
//   element at its designed place on any screen.
//
// Sheet-name patterns ("%d.plist") take one integer conversion (%d or %i with flags and width)
// and "%%"; any other conversion is refused with a log line instead of being handed to printf.
// Names and patterns are compared as given (case-sensitive, "/" allowed in frame names).
//
// Main thread only.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "glint/geometry.h"
#include "glint/property_list.h"
#include "glint/ref.h"
#include "glint/sprite_frame.h"
#include "glint/texture.h"

namespace glint {
class Node;
}

// ---------------------------------------------------------------------------------------------
// Frame directory

// Registers the frame names of the sheets fmt names: fmt itself when first and last are both -1,
// else fmt formatted with every number from first to last. A sheet registered before is skipped;
// a frame name (or its layout name) already registered by another sheet shows a message and
// stops the whole call. Loads no texture.
void kx_reg_plist(const char* fmt, int first, int last);
// The sheet registered for a frame name (plain or layout name), or null.
const char* kx_get_plist_for_png(const char* frameName);
// Turns off the check that a frame name is delivered by only one sheet while loading.
void kx_disable_FrameNameToPlist_check();

// ---------------------------------------------------------------------------------------------
// Loading sheets

// Loads the sheets fmt names (the same patterns as kx_reg_plist); null or empty fmt: nothing.
void kx_add_plist(const char* fmt, int first, int last);
// The same as kx_add_plist.
void kx_plist_add(const char* fmt, int first, int last);
// The frame called frameName, after loading its sheet: plist, or when that is null or empty
// the sheet the frame directory names. Null when no loaded sheet delivers the frame. What
// buttons and sprites made from frame names do first.
glint::SpriteFrame* __kx_frame_for_png(const char* plist, const char* frameName);
// Drops unused frames (KXPositionsOfPlist::removeUnusedFrames) only while the frame directory is
// empty, that is never in a game that registers its sheets at start-up. Pages call it before
// building their scene.
void kx_plist_remove_unused_png1(glint::Node* layer);

// The designed point registered for a frame name: for K half the untrimmed size, for K + "1"
// the element's centre on the canvas; (0, 0) for a name no loaded sheet delivered (or null).
glint::Point kx_point_of(const char* name);
// The registered size: for K its untrimmed size, for K + "1" the trimmed size; (0, 0) if unknown.
glint::Size kx_size_of(const char* name);

// The registry of loaded sheets.
class KXPositionsOfPlist {
  public:
    // The one registry.
    static KXPositionsOfPlist* shareKXPositionsOfPlist();

    // Loads one sheet: its texture into the texture cache, its frames into the frame cache and
    // this registry. A sheet loaded before is skipped; a texture that cannot be loaded leaves
    // the sheet unloaded (and logged), so a later call tries again.
    void addPlist(const std::string& name);
    // Registers the frames of a loaded sheet (its whole property list) on texture: the layout
    // frames into the frame cache, frames, points and sizes here. Format 3 is fatal; a format
    // above 3 is an assertion and registers nothing.
    void addPng1s(const std::string& name, const glint::PlistValue& dictionary,
                  glint::Texture* texture);
    // Drops every frame that nobody but this registry and the frame cache holds; when any went,
    // every sheet counts as not loaded again (points and sizes stay).
    void removeUnusedFrames();

    // The registered frame for a plain or layout name, or null.
    glint::SpriteFrame* frameOf(std::string_view name) const;
    // The registered point and size, (0, 0) when unknown.
    glint::Point pointOf(std::string_view name) const;
    glint::Size sizeOf(std::string_view name) const;
    bool isLoaded(std::string_view sheet) const { return loaded_.find(sheet) != loaded_.end(); }

  private:
    KXPositionsOfPlist() = default;

    // Heterogeneous lookup: names arrive as C strings and views, no key is built to find one.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct Entry {
        glint::RefPtr<glint::SpriteFrame> frame;
        glint::Point point;
        glint::Size size;
        std::string owner;  // the sheet that first delivered the name
    };
    using Entries = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;

    // False after the message for a format it cannot read.
    static bool checkFormat(const std::string& name, const glint::PlistValue& dictionary);
    // Stores one name; false when the duplicate check found it delivered by another sheet.
    bool put(const std::string& sheet, const std::string& name, glint::SpriteFrame* frame,
             glint::Point point, glint::Size size);
    const Entry* find(std::string_view name) const;

    Entries entries_;
    std::set<std::string, std::less<>> loaded_;

    friend void __kx_plist_registry_reset();
};

// Forgets both registries, and the engine's frame and texture caches they fill, and turns the
// duplicate check back on (tests and tools that load several packs in one process).
void __kx_plist_registry_reset();
