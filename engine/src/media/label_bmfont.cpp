/*
 * Lays out text with a bitmap font and draws it as textured quads. Creation stores font, text and
 * layout settings and then runs relayout, which rebuilds the quads in label coordinates; the
 * setters run it again when a value really changes. Drawing leaves those quads alone: it copies
 * them page by page into a reused batch, applying the world transform and colours, so moving or
 * fading a label needs no new layout. Character tints live beside the quads and return to opaque
 * white with each relayout.
 */
#include "glint/label_bmfont.h"

#include "glint/log.h"

namespace glint {
namespace {

// Multiplies two channels as fractions of 255, rounded to nearest. 255 leaves the other value
// unchanged, and 128 by 128 gives (16384 + 127) / 255 = 64.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((unsigned(a) * unsigned(b) + 127u) / 255u);
}

// Pads to at least four hex digits, so 'A' becomes U+0041. Even eight digits with prefix and
// terminator fit the buffer.
std::string describeCharacter(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

}  // namespace

// A label that fails to initialise has not been passed to autoreleased yet, so it is deleted here.
LabelBMFont* LabelBMFont::createWithFont(std::string_view text, std::shared_ptr<const BMFont> font,
                                         float width, TextHAlign align, Vec2 imageOffset) {
    auto* label = new LabelBMFont();
    if (!label->initWithFont(text, std::move(font), width, align, imageOffset)) {
        delete label;
        return nullptr;
    }
    return autoreleased(label);
}

LabelBMFont::LabelBMFont() { setAnchorPoint(Point(0.5f, 0.5f)); }

// Font, text and settings must all be in place before relayout, which reads them. Clearing
// warnedMissing_ lets a newly set font report a missing glyph again.
bool LabelBMFont::initWithFont(std::string_view text, std::shared_ptr<const BMFont> font,
                               float width, TextHAlign align, Vec2 imageOffset) {
    if (!font) {
        logError("LabelBMFont: no font given");
        return false;
    }
    font_ = std::move(font);
    text_.assign(text);
    layoutDef_ = {width, align, imageOffset};
    warnedMissing_ = false;
    relayout();
    return true;
}

// Setting the same text again returns early and so keeps the character tints; a different text
// resets them. Without a font the call does nothing.
void LabelBMFont::setString(std::string_view text) {
    if (text == text_ || !font_) return;
    text_.assign(text);
    relayout();
}

// Grows the buffers ahead of time, so that later texts up to this length need fewer allocations or
// none.
void LabelBMFont::reserveCharacters(size_t characters) {
    text_.reserve(characters);
    layout_.reserve(characters);
    localQuads_.reserve(characters);
    charTints_.reserve(characters);
    batch_.reserve(characters);
}

// Like the two setters below, only stores the value while there is no font, because relayout
// dereferences font_.
void LabelBMFont::setAlignment(TextHAlign align) {
    if (align == layoutDef_.align) return;
    layoutDef_.align = align;
    if (font_) relayout();
}

void LabelBMFont::setMaxWidth(float width) {
    if (width == layoutDef_.maxWidth) return;
    layoutDef_.maxWidth = width;
    if (font_) relayout();
}

void LabelBMFont::setImageOffset(Vec2 offset) {
    if (offset == layoutDef_.imageOffset) return;
    layoutDef_.imageOffset = offset;
    if (font_) relayout();
}

// Needs font_ to be set. A missing glyph is logged once per initialisation, not at each text
// change, so a counter that updates often does not flood the log.
void LabelBMFont::relayout() {
    const BMFontConfig& config = font_->config;
    layoutBMFontText(config, text_, layoutDef_, layout_);
    if (layout_.missingGlyphs && !warnedMissing_) {
        warnedMissing_ = true;
        logWarning("LabelBMFont: font %s has no glyph for %s (in \"%s\")", font_->file.c_str(),
                   describeCharacter(layout_.firstMissing).c_str(), text_.c_str());
    }

    localQuads_.resize(layout_.quads.size());
    for (size_t i = 0; i < layout_.quads.size(); ++i) {
        const BMFontGlyphQuad& g = layout_.quads[i];
        // A negative page turns into a huge size_t and fails the range test like one that is too
        // large. Such glyphs take the declared font size below, with at least 1 to avoid dividing
        // by zero.
        const Texture* page =
            size_t(g.page) < font_->pages.size() ? font_->pages[size_t(g.page)].get() : nullptr;
        // Texture coordinates come from the texture's real size, which may differ from the
        // scaleW/scaleH the font declares.
        float tw = page && page->pixelsWide() > 0 ? float(page->pixelsWide())
                                                  : float(std::max(config.scaleW, 1));
        float th = page && page->pixelsHigh() > 0 ? float(page->pixelsHigh())
                                                  : float(std::max(config.scaleH, 1));
        float u0 = g.source.minX() / tw, u1 = g.source.maxX() / tw;
        float v0 = g.source.minY() / th, v1 = g.source.maxY() / th;
        const Rect& d = g.dest;
        Quad& q = localQuads_[i];
        // The source rectangle counts y downwards from the top of the picture while the label
        // counts upwards, so bottom corners take v1. A glyph at rows 10 to 30 of a 100-pixel page
        // has v0 = 0.1 at its top and v1 = 0.3 at its bottom.
        q.bl = {{d.minX(), d.minY()}, {}, u0, v1};
        q.br = {{d.maxX(), d.minY()}, {}, u1, v1};
        q.tl = {{d.minX(), d.maxY()}, {}, u0, v0};
        q.tr = {{d.maxX(), d.maxY()}, {}, u1, v0};
    }
    charTints_.assign(layout_.characterCount, Color4B{255, 255, 255, 255});
    // draw adds at most one entry per local quad, so this keeps it from allocating.
    batch_.reserve(localQuads_.size());
    setContentSize(layout_.size);
}

// Changes the colour only and leaves the opacity as it is. An index past the text is ignored, and
// the getters answer such an index with opaque white.
void LabelBMFont::setCharacterColor(size_t index, Color3B color) {
    if (index >= charTints_.size()) return;
    Color4B& t = charTints_[index];
    t.r = color.r, t.g = color.g, t.b = color.b;
}

void LabelBMFont::setCharacterOpacity(size_t index, uint8_t opacity) {
    if (index < charTints_.size()) charTints_[index].a = opacity;
}

Color3B LabelBMFont::characterColor(size_t index) const {
    if (index >= charTints_.size()) return kWhite3B;
    const Color4B& t = charTints_[index];
    return {t.r, t.g, t.b};
}

uint8_t LabelBMFont::characterOpacity(size_t index) const {
    return index < charTints_.size() ? charTints_[index].a : 255;
}

// A blend function set explicitly wins. Otherwise the first page decides for the whole label, and
// a font without a first page counts as premultiplied.
BlendFunc LabelBMFont::blendFunc() const {
    if (blendSet_) return blend_;
    const Texture* page = font_ && !font_->pages.empty() ? font_->pages[0].get() : nullptr;
    return !page || page->hasPremultipliedAlpha() ? BlendFunc::premultiplied()
                                                  : BlendFunc::straightAlpha();
}

// Makes one pass over the quads for each page, because a draw call takes a single texture. Pages
// without glyphs in this text cause no draw call.
void LabelBMFont::draw(RenderContext& ctx, const DrawState& self) {
    if (!font_ || localQuads_.empty()) return;
    const BlendFunc blend = blendFunc();
    const size_t pageCount = font_->pages.size();
    for (size_t page = 0; page < pageCount; ++page) {
        const Texture* texture = font_->pages[page].get();
        if (!texture) continue;
        batch_.clear();
        for (size_t i = 0; i < localQuads_.size(); ++i) {
            const BMFontGlyphQuad& g = layout_.quads[i];
            if (size_t(g.page) != page) continue;
            // There is no bounds check here: the layout has to keep textIndex below the character
            // count that sized charTints_.
            const Color4B& tint = charTints_[g.textIndex];
            Color4B c{mul8(self.color.r, tint.r), mul8(self.color.g, tint.g),
                      mul8(self.color.b, tint.b), mul8(self.opacity, tint.a)};
            // Works on a copy, since transforming the stored quad would add the world transform
            // again at each draw.
            Quad q = localQuads_[i];
            for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                v->pos = self.world.apply(v->pos);
                v->color = c;
            }
            batch_.push_back(q);
        }
        if (!batch_.empty()) ctx.drawQuads(texture, blend, batch_.data(), batch_.size());
    }
}

}  // namespace glint
