/*
 * Maps sprite frame names to the sheets that hold them, and loads those sheets when a frame is
 * first wanted. Registration reads only property lists and fills the directory; loading brings in
 * the texture, fills the engine's frame cache and then the registry's points and sizes.
 * __kx_frame_for_png joins the two: directory, then load if needed, then frame cache. Both tables
 * are process-wide statics without locks. A sheet should be registered before its frames are asked
 * for without a sheet name, and loaded before its points and sizes are read.
 */
#include "KXPositionsOfPlist.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "glint/file_utils.h"
#include "glint/sprite_frame_cache.h"
#include "glint/sprite_sheet.h"
#include "glint/texture_cache.h"
#include "kx_fatal.h"
#include "kx_log.h"

// Message texts are GBK bytes, as every framework text; the comment gives each in UTF-8.
#define KX_GBK_REG_TWICE                                                 \
    "\xb5\xf7\xd3\xc3kx_reg_plist()"                                     \
    "\xca\xb1\xa3\xac\xb3\xf6\xcf\xd6\xc1\xcb\xb4\xf3\xce\xca\xcc\xe2, " \
    "plist=%s, png=%s\xd2\xd1\xb4\xe6\xd4\xda\xd3\xda%s"  // 调用kx_reg_plist()时，出现了大问题,
                                                          // plist=%s, png=%s已存在于%s
#define KX_GBK_SAME_NAME                                                                          \
    "ERROR\xa3\xba\xa1\xf6\xa1\xf6\xa1\xf6\xa1\xf6\xcf\xe0\xcd\xacSpriteName\xa3\xac\xb2\xbb\xcd" \
    "\xac"                                                                                        \
    "\xb5\xc4plist\xa1\xa3sprite1 %s, plist1 %s, plist2 %s"  // ERROR：■■■■相同SpriteName，不同的plist。sprite1
                                                             // %s, plist1 %s, plist2 %s
#define KX_GBK_FORMAT_3                                                                            \
    "\xa1\xf6\xa1\xf6\xa1\xf6\xa1\xf6 \xb2\xbb\xd6\xa7\xb3\xd6 plist \xb8\xf1\xca\xbd format==3, " \
    "%s\xa1\xf6\xa1\xf6\xa1\xf6\xa1\xf6"  // ■■■■ 不支持 plist 格式 format==3, %s■■■■

namespace {

// ---------------------------------------------------------------------------------------------
// Sheet-name patterns

// fmt with its one integer conversion replaced by n; nullopt (logged) for any other conversion,
// which printf would read from arguments that are not there.
std::optional<std::string> formatSheetName(const char* fmt, int n) {
    // Copies fmt by hand so that printf only sees a conversion already checked here. With n = 7,
    // "p%03d.plist" gives "p007.plist"; a pattern without a conversion comes back unchanged apart
    // from "%%".
    std::string out;
    bool converted = false;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        const char* conversionStart = p++;
        while (*p && std::string_view("-+ 0#").find(*p) != std::string_view::npos) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        // A lone % at the end also lands here, because p then stands on the terminating zero. The
        // limit of 8 characters keeps the rebuilt conversion, with its d and terminator, at 10
        // bytes, inside the 12-byte buffer.
        if ((*p != 'd' && *p != 'i') || converted || p - conversionStart > 8) {
            __KXLOG(__FILE__, __LINE__)("sheet name pattern not usable: %s", fmt);
            return std::nullopt;
        }
        char conversion[12];
        std::snprintf(conversion, sizeof conversion, "%.*sd", int(p - conversionStart),
                      conversionStart);
        // A large width such as %200d is cut to 47 characters by snprintf and does not overrun the
        // buffer.
        char number[48];
        std::snprintf(number, sizeof number, conversion, n);
        out += number;
        converted = true;
    }
    return out;
}

// The sheet names a (fmt, first, last) call stands for, in order.
std::vector<std::string> sheetNames(const char* fmt, int first, int last) {
    std::vector<std::string> names;
    if (!fmt || !*fmt) return names;
    // Either bound being -1 takes fmt literally: no conversion is replaced and "%%" stays doubled.
    if (first == -1 || last == -1) {
        names.emplace_back(fmt);
        return names;
    }
    // The counter is wider than int so that last == INT_MAX still ends the loop. With first above
    // last the list stays empty.
    for (long long i = first; i <= last; ++i)
        if (auto name = formatSheetName(fmt, int(i))) names.push_back(std::move(*name));
    return names;
}

// ---------------------------------------------------------------------------------------------
// Frame directory

struct Directory {
    // Owns the sheet names that owners points at, so the two members must be replaced together.
    std::set<std::string, std::less<>> sheets;
    // Values point into `sheets`, whose nodes never move.
    std::map<std::string, const std::string*, std::less<>> owners;
};

Directory& directory() {
    static Directory d;
    return d;
}

// Read only by put while sheets load; the clash test in kx_reg_plist does not depend on it.
bool g_duplicateCheck = true;

// References a registered frame has when nothing but this registry and the engine's frame
// cache holds it.
constexpr uint32_t kUnusedFrameRefs = 2;

// A sheet without metadata or without a format entry counts as format 0, which checkFormat
// accepts.
int sheetFormat(const glint::PlistValue& root) {
    const glint::PlistValue* metadata = root.find("metadata");
    const glint::PlistValue* format = metadata ? metadata->find("format") : nullptr;
    return format ? int(format->asInt()) : 0;
}

}  // namespace

void kx_reg_plist(const char* fmt, int first, int last) {
    Directory& d = directory();
    for (const std::string& sheet : sheetNames(fmt, first, last)) {
        if (d.sheets.count(sheet)) continue;
        std::optional<glint::PlistValue> root = glint::loadPropertyListFile(sheet);
        std::optional<std::vector<std::string>> frames;
        if (root) frames = glint::sheetFrameNames(*root);
        if (!frames) {
            // Left unregistered so a later call can try again; the frames it would have named
            // fail where they are used.
            __KXLOG(__FILE__, __LINE__)
            ("kx_reg_plist: cannot read the frames of %s", sheet.c_str());
            continue;
        }
        // Entered only after the frame names were read, and before them, because each owners entry
        // needs the address of the stored name.
        const std::string* owner = &*d.sheets.insert(sheet).first;
        for (const std::string& frame : *frames) {
            for (const std::string& name : {frame, frame + "1"}) {
                // emplace never replaces, so the first owner of a name stays. A clash can also
                // arise inside one sheet: frames "a" and "a1" both claim "a1", and the message
                // then names the same sheet twice.
                auto [it, added] = d.owners.emplace(name, owner);
                if (!added) {
                    kx_msg_gbk("", KX_GBK_REG_TWICE, sheet.c_str(), name.c_str(),
                               it->second->c_str());
                    // Names entered before the clash remain, and so does the mark on this sheet,
                    // so a repeated call skips it.
                    return;
                }
            }
        }
    }
}

// The returned text belongs to the directory and stays valid until __kx_plist_registry_reset.
const char* kx_get_plist_for_png(const char* frameName) {
    if (!frameName) return nullptr;
    const Directory& d = directory();
    auto it = d.owners.find(std::string_view(frameName));
    return it == d.owners.end() ? nullptr : it->second->c_str();
}

void kx_disable_FrameNameToPlist_check() { g_duplicateCheck = false; }

// ---------------------------------------------------------------------------------------------
// Loading

void kx_add_plist(const char* fmt, int first, int last) {
    KXPositionsOfPlist* registry = KXPositionsOfPlist::shareKXPositionsOfPlist();
    for (const std::string& sheet : sheetNames(fmt, first, last)) registry->addPlist(sheet);
}

void kx_plist_add(const char* fmt, int first, int last) { kx_add_plist(fmt, first, last); }

glint::SpriteFrame* __kx_frame_for_png(const char* plist, const char* frameName) {
    if (!frameName) return nullptr;
    // A name the directory does not know leaves plist null; nothing is loaded then, and only
    // frames already in the cache can be found.
    if (!plist || !*plist) plist = kx_get_plist_for_png(frameName);
    // Pieces and effects look their frames up all through play: a sheet loaded before is
    // known without building its name.
    if (plist && *plist && !KXPositionsOfPlist::shareKXPositionsOfPlist()->isLoaded(plist))
        kx_add_plist(plist, -1, -1);
    return glint::SpriteFrameCache::shared().spriteFrameByName(frameName);
}

void kx_plist_remove_unused_png1(glint::Node*) {
    if (directory().owners.empty())
        KXPositionsOfPlist::shareKXPositionsOfPlist()->removeUnusedFrames();
}

glint::Point kx_point_of(const char* name) {
    return name ? KXPositionsOfPlist::shareKXPositionsOfPlist()->pointOf(name) : glint::Point();
}

glint::Size kx_size_of(const char* name) {
    return name ? KXPositionsOfPlist::shareKXPositionsOfPlist()->sizeOf(name) : glint::Size();
}

KXPositionsOfPlist* KXPositionsOfPlist::shareKXPositionsOfPlist() {
    static KXPositionsOfPlist registry;
    return &registry;
}

void KXPositionsOfPlist::addPlist(const std::string& name) {
    // The mark is the name as given, not the resolved path, so two spellings of one sheet are
    // loaded separately.
    if (name.empty() || loaded_.count(name)) return;
    std::string path = glint::FileUtils::shared().fullPathForName(name);
    std::optional<glint::PlistValue> root = glint::loadPropertyListFile(path);
    // The format is tested before the texture is loaded, so a refused sheet costs no texture
    // memory.
    if (!root || !checkFormat(name, *root)) return;
    std::string textureName;
    if (const glint::PlistValue* metadata = root->find("metadata"))
        if (const glint::PlistValue* file = metadata->find("textureFileName"))
            textureName = file->asString();
    glint::Texture* texture =
        glint::TextureCache::shared().addImage(glint::sheetTexturePath(path, textureName));
    if (!texture) return;
    std::string error;
    // Runs before addPng1s, which then finds the engine's own plain frames in the cache and shares
    // them instead of making copies.
    if (!glint::SpriteFrameCache::shared().addSpriteFramesWithFile(path, texture, &error)) {
        __KXLOG(__FILE__, __LINE__)("addPlist: %s: %s", name.c_str(), error.c_str());
        return;
    }
    // Reached only when texture and frames are in, so each earlier return leaves the sheet open to
    // another try.
    loaded_.insert(name);
    addPng1s(name, *root, texture);
}

bool KXPositionsOfPlist::checkFormat(const std::string& name, const glint::PlistValue& dictionary) {
    int format = sheetFormat(dictionary);
    if (format == 3) {
        __kx_fatal_gbk("The sprite sheet %s is in format 3, which this build cannot read.",
                       KX_GBK_FORMAT_3, name.c_str());
        return false;
    }
    // Format 3 has already returned above, so 0, 1 and 2 are what passes.
    if (format < 0 || format > 3) {
        kx_msg_gbk("Assert error", "%s function:%s line:%d", __FILE__, __func__, __LINE__);
        return false;
    }
    return true;
}

void KXPositionsOfPlist::addPng1s(const std::string& name, const glint::PlistValue& dictionary,
                                  glint::Texture* texture) {
    if (!checkFormat(name, dictionary)) return;
    std::string error;
    std::optional<glint::SpriteSheet> sheet = glint::parseSpriteSheet(dictionary, &error);
    if (!sheet) {
        __KXLOG(__FILE__, __LINE__)("addPng1s: %s: %s", name.c_str(), error.c_str());
        return;
    }
    glint::SpriteFrameCache& cache = glint::SpriteFrameCache::shared();
    for (const glint::SheetFrame& f : sheet->frames) {
        // The offset runs from the canvas centre to the element's centre; adding half the canvas
        // measures it from the corner. On a 960 x 640 canvas with offset (100, -50), half is (480,
        // 320) and the layout point is (580, 270).
        glint::Size half = f.originalSize * 0.5f;
        glint::Point layoutPoint(f.offset.x + half.width, f.offset.y + half.height);
        std::string layoutName = f.name + "1";
        // No offset, and the trimmed size as the full size, make this frame centre on the picture
        // itself. The local handle goes at the end of the pass, leaving the cache's and the
        // registry's references that kUnusedFrameRefs counts.
        auto layout = glint::RefPtr<glint::SpriteFrame>::adopt(
            new glint::SpriteFrame(texture, f.rect, f.rotated, {}, f.rect.size));
        cache.addSpriteFrame(layout, layoutName);
        // The engine's own frame when the cache holds it (a loaded sheet), else one made alike.
        glint::RefPtr<glint::SpriteFrame> frame = cache.spriteFrameByName(f.name);
        if (!frame) {
            frame = glint::RefPtr<glint::SpriteFrame>::adopt(
                new glint::SpriteFrame(texture, f.rect, f.rotated, f.offset, f.originalSize));
            cache.addSpriteFrame(frame, f.name);
        }
        // For the plain name the point is the canvas middle, whatever the trim. A clash ends the
        // sheet here; frames stored in earlier passes stay.
        if (!put(name, f.name, frame, glint::Point(half.width, half.height), f.originalSize) ||
            !put(name, layoutName, layout, layoutPoint, f.rect.size))
            return;
    }
}

bool KXPositionsOfPlist::put(const std::string& sheet, const std::string& name,
                             glint::SpriteFrame* frame, glint::Point point, glint::Size size) {
    // Creates the entry or reuses it. The new values are written before the owner is compared, so
    // the latest sheet's frame, point and size stand even when a clash is reported or the check is
    // off.
    Entry& entry = entries_[name];
    entry.frame = frame;
    entry.point = point;
    entry.size = size;
    if (!g_duplicateCheck) return true;
    // The owner outlives removeUnusedFrames, so loading the same sheet again matches it and raises
    // no clash.
    if (entry.owner.empty()) {
        entry.owner = sheet;
    } else if (entry.owner != sheet) {
        __kx_fatal_gbk("The frame %s is in two sprite sheets, %s and %s.", KX_GBK_SAME_NAME,
                       name.c_str(), sheet.c_str(), entry.owner.c_str());
        return false;
    }
    return true;
}

void KXPositionsOfPlist::removeUnusedFrames() {
    bool removed = false;
    for (auto& [name, entry] : entries_) {
        // Exactly two references means nothing on screen or elsewhere holds the frame. Entries
        // emptied by an earlier call are passed over.
        if (entry.frame && entry.frame->referenceCount() == kUnusedFrameRefs) {
            entry.frame = nullptr;
            removed = true;
        }
    }
    // __kx_frame_for_png loads only sheets not marked as loaded, so a mark left behind would keep
    // a dropped frame from coming back. The registry lets go first, which leaves the frame cache
    // as sole holder when it is purged next.
    if (removed) loaded_.clear();
    glint::SpriteFrameCache::shared().removeUnusedSpriteFrames();
}

const KXPositionsOfPlist::Entry* KXPositionsOfPlist::find(std::string_view name) const {
    auto it = entries_.find(name);
    // The pointer leads into the map and must not be kept across a reset.
    return it == entries_.end() ? nullptr : &it->second;
}

glint::SpriteFrame* KXPositionsOfPlist::frameOf(std::string_view name) const {
    const Entry* e = find(name);
    // Null also for a known name whose frame was dropped, while pointOf and sizeOf still answer
    // for it.
    return e ? e->frame.get() : nullptr;
}

glint::Point KXPositionsOfPlist::pointOf(std::string_view name) const {
    const Entry* e = find(name);
    return e ? e->point : glint::Point();
}

glint::Size KXPositionsOfPlist::sizeOf(std::string_view name) const {
    const Entry* e = find(name);
    return e ? e->size : glint::Size();
}

void __kx_plist_registry_reset() {
    // Replaces names and owners in one step, so no owner pointer is left aimed at a freed name.
    // Text obtained earlier from kx_get_plist_for_png is invalid afterwards.
    directory() = Directory();
    g_duplicateCheck = true;
    KXPositionsOfPlist* registry = KXPositionsOfPlist::shareKXPositionsOfPlist();
    // Clearing entries and marks along with the engine caches keeps them in step: a mark that
    // survived would stop the next load of that sheet.
    registry->entries_.clear();
    registry->loaded_.clear();
    glint::SpriteFrameCache::shared().removeAll();
    glint::TextureCache::shared().removeAllTextures();
}
