/*
 * Turns a property list that describes a sprite sheet into a list of frames. The format number in
 * the metadata picks the frame reader: format 0 stores each coordinate under its own key, formats
 * 1 and 2 pack them into geometry strings. Reading is all or nothing: the first bad frame rejects
 * the sheet with a message that names it. Listing the frame names takes a shorter path that shares
 * just the search for the frames dictionary.
 */
#include "glint/sprite_sheet.h"

#include "named_file.h"

#include "glint/file_utils.h"
#include "glint/log.h"

#include <cmath>

namespace glint {
namespace {

// Looks up the entries of one frame and words its errors. It holds references, so the name,
// dictionary and error string must outlive it; both readers use it as a local.
class FrameReader {
  public:
    FrameReader(const std::string& name, const PlistValue& dict, std::string& error)
        : name_(name), dict_(dict), error_(error) {}

    // A finite number under key; def when the key is absent and not required.
    bool number(const char* key, float& out, bool required, float def = 0.f) {
        const PlistValue* v = dict_.find(key);
        if (!v) {
            if (required) return fail(std::string("has no \"") + key + "\"");
            out = def;
            return true;
        }
        // NaN as the default makes a value without a number fail the next test instead of passing
        // as 0. Text such as "12" is accepted, since asDouble() reads its leading number.
        double d = v->asDouble(std::nan(""));
        if (!std::isfinite(d) || std::fabs(d) > 1e9)
            return fail(std::string("has no number in \"") + key + "\"");
        out = static_cast<float>(d);
        return true;
    }

    // Null has two meanings: with required set, an error has been recorded; otherwise the entry is
    // just absent. The value's type is not checked here; callers find out by parsing its text.
    const PlistValue* string(const char* key, bool required) {
        const PlistValue* v = dict_.find(key);
        if (!v && required) fail(std::string("has no \"") + key + "\"");
        return v;
    }

    bool fail(const std::string& what) {
        error_ = "frame \"" + name_ + "\" " + what;
        return false;
    }

  private:
    const std::string& name_;
    const PlistValue& dict_;
    std::string& error_;
};

bool readFormat0(const std::string& name, const PlistValue& dict, SheetFrame& f,
                 std::string& error) {
    FrameReader r(name, dict, error);
    float x, y, w, h, ox, oy, ow, oh;
    // The order matters: w and h serve as defaults for the original size, and || evaluates left to
    // right, so both are filled before they are passed on.
    if (!r.number("x", x, true) || !r.number("y", y, true) || !r.number("width", w, true) ||
        !r.number("height", h, true) || !r.number("offsetX", ox, false) ||
        !r.number("offsetY", oy, false) || !r.number("originalWidth", ow, false, w) ||
        !r.number("originalHeight", oh, false, h))
        return false;
    if (w < 0 || h < 0) return r.fail("has a negative size");
    f.rect = Rect(x, y, w, h);
    f.offset = Vec2(ox, oy);
    // The original size is taken by magnitude, so -64 counts as 64, whereas a negative frame size
    // was refused above.
    f.originalSize = Size(std::fabs(ow), std::fabs(oh));
    return true;
}

bool readFormat12(const std::string& name, const PlistValue& dict, int format, SheetFrame& f,
                  std::string& error) {
    FrameReader r(name, dict, error);
    const PlistValue* frame = r.string("frame", true);
    if (!frame) return false;
    auto rect = parseRectString(frame->text());
    if (!rect) return r.fail("has a malformed \"frame\" \"" + frame->asString() + "\"");
    if (rect->size.width < 0 || rect->size.height < 0) return r.fail("has a negative size");
    f.rect = *rect;
    f.offset = Vec2();
    if (const PlistValue* offset = r.string("offset", false)) {
        auto p = parsePointString(offset->text());
        if (!p) return r.fail("has a malformed \"offset\" \"" + offset->asString() + "\"");
        f.offset = *p;
    }
    // Without a sourceSize the frame counts as untrimmed, and its original size is that of the
    // rectangle.
    f.originalSize = rect->size;
    if (const PlistValue* source = r.string("sourceSize", false)) {
        auto s = parseSizeString(source->text());
        if (!s) return r.fail("has a malformed \"sourceSize\" \"" + source->asString() + "\"");
        f.originalSize = Size(std::fabs(s->width), std::fabs(s->height));
    }
    f.rotated = false;
    // A "rotated" entry in a format 1 sheet is ignored.
    if (format == 2)
        if (const PlistValue* rotated = dict.find("rotated")) f.rotated = rotated->asBool();
    return true;
}

const PlistValue* framesOf(const PlistValue& root, std::string& error) {
    if (!root.isDict()) {
        error = "the sheet is not a dictionary";
        return nullptr;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        error = "the sheet has no \"frames\" dictionary";
        return nullptr;
    }
    return frames;
}

}  // namespace

std::optional<SpriteSheet> parseSpriteSheet(const PlistValue& root, std::string* error) {
    // The helpers write their message here, so they need not care whether the caller passed an
    // error pointer; failed() copies it out if there is one.
    std::string why;
    auto failed = [&]() -> std::optional<SpriteSheet> {
        if (error) *error = why;
        return std::nullopt;
    };
    const PlistValue* frames = framesOf(root, why);
    if (!frames) return failed();

    SpriteSheet sheet;
    if (const PlistValue* meta = root.find("metadata"); meta && meta->isDict()) {
        if (const PlistValue* format = meta->find("format")) {
            int64_t f = format->asInt(-1);
            // A value that is neither a number nor text counts as unknown, whatever asInt() made
            // of it. Text such as "2" is accepted.
            if (!format->isNumber() && !format->isString()) f = -1;
            if (f == 3) {
                why = "sheet format 3 is not supported (formats 0 to 2 are)";
                return failed();
            }
            if (f < 0 || f > 2) {
                why = "unknown sheet format \"" + format->asString() +
                      "\" (formats 0 to 2 are supported)";
                return failed();
            }
            sheet.format = static_cast<int>(f);
        }
        if (const PlistValue* texture = meta->find("textureFileName"))
            sheet.textureFileName = texture->asString();
    }

    sheet.frames.reserve(frames->dict().size());
    // Frames come out in the dictionary's own iteration order, the same order sheetFrameNames()
    // gives.
    for (const auto& [name, dict] : frames->dict()) {
        if (!dict.isDict()) {
            why = "frame \"" + name + "\" is not a dictionary";
            return failed();
        }
        SheetFrame f;
        f.name = name;
        bool ok = sheet.format == 0 ? readFormat0(name, dict, f, why)
                                    : readFormat12(name, dict, sheet.format, f, why);
        if (!ok) return failed();
        sheet.frames.push_back(std::move(f));
    }
    return sheet;
}

std::optional<SpriteSheet> loadSpriteSheetFile(const std::string& name, std::string* error) {
    return loadNamedPropertyList<SpriteSheet>(name, "sprite sheet", error, &parseSpriteSheet);
}

std::optional<std::vector<std::string>> sheetFrameNames(const PlistValue& root,
                                                        std::string* error) {
    // Neither the format nor the frame entries are examined, so names can be listed even for a
    // sheet parseSpriteSheet() refuses.
    std::string why;
    const PlistValue* frames = framesOf(root, why);
    if (!frames) {
        if (error) *error = why;
        return std::nullopt;
    }
    std::vector<std::string> names;
    names.reserve(frames->dict().size());
    for (const auto& entry : frames->dict()) names.push_back(entry.first);
    return names;
}

std::string sheetTexturePath(const std::string& sheetPath, const std::string& textureFileName) {
    // A named texture is looked for relative to the sheet. Without a name the sheet's own path is
    // used: "ui/hero.plist" gives "ui/hero.png".
    if (!textureFileName.empty()) return pathRelativeTo(sheetPath, textureFileName);
    return replaceExtension(sheetPath, ".png");
}

}  // namespace glint
