// Glint bitmap-font label: a node that shows a text in a BMFont, drawn as one batch of glyph
// quads per font page.
//
// Depends on: node.h, bmfont.h, bmfont_layout.h, texture.h, texture_cache.h (pages).
//
// Design decisions:
// - The label lays its text out once per change (setString, alignment, width, offset) and
//   keeps the glyph quads in its own coordinates; drawing only transforms them. Every buffer is
//   reused, so changing the text every frame allocates nothing once the label has held a text
//   as long, or once reserveCharacters made room for it (a HUD counter gaining a digit).
// - The content size is the laid-out block (bmfont_layout.h); the anchor defaults to the
//   middle, as for sprites.
// - The label's colour and opacity tint every glyph; each character can carry its own colour
//   and opacity on top (by its index in the text), until the text changes.
// - Fonts are parsed once per file and shared by every label of that file, with their page
//   textures from the texture cache (BMFontCache).
// - Characters the font lacks take no room; the first time a label meets one it logs a warning
//   naming the character and the font.
#pragma once

#include "glint/bmfont.h"
#include "glint/bmfont_layout.h"
#include "glint/node.h"
#include "glint/texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

// A parsed font with its page textures, shared by the labels that use it.
struct BMFont {
    std::string file;  // the name it was loaded by (for diagnostics)
    BMFontConfig config;
    std::vector<RefPtr<Texture>> pages;  // one per config.pages entry
};

// A text node in a bitmap font.
class LabelBMFont : public Node {
  public:
    // A label of `text` in the font file `fontFile` (through BMFontCache); `width` > 0 wraps to
    // that width, else the width follows the text. Null (logged) when the font cannot be loaded.
    static LabelBMFont* create(std::string_view text, const std::string& fontFile,
                               float width = -1.f, TextHAlign align = TextHAlign::Left,
                               Vec2 imageOffset = Vec2());
    // A label in an already loaded font; null (logged) without a font.
    static LabelBMFont* createWithFont(std::string_view text, std::shared_ptr<const BMFont> font,
                                       float width = -1.f, TextHAlign align = TextHAlign::Left,
                                       Vec2 imageOffset = Vec2());

    LabelBMFont();
    // (Re)initialises with a font file; false (logged) when the font cannot be loaded, leaving
    // the label as it was.
    bool initWithString(std::string_view text, const std::string& fontFile, float width = -1.f,
                        TextHAlign align = TextHAlign::Left, Vec2 imageOffset = Vec2());
    // (Re)initialises with a loaded font; false without one.
    bool initWithFont(std::string_view text, std::shared_ptr<const BMFont> font, float width = -1.f,
                      TextHAlign align = TextHAlign::Left, Vec2 imageOffset = Vec2());

    // Replaces the text (UTF-8); nothing happens when it is unchanged.
    void setString(std::string_view text);
    // Makes room for texts of up to `characters` one-byte characters (digits, signs, Latin
    // letters) on one line, so that setting such a text never allocates.
    void reserveCharacters(size_t characters);
    const std::string& string() const { return text_; }
    // Horizontal alignment of the lines.
    void setAlignment(TextHAlign align);
    TextHAlign alignment() const { return layoutDef_.align; }
    // Maximum width (> 0 wraps), or -1 for the automatic width.
    void setMaxWidth(float width);
    float maxWidth() const { return layoutDef_.maxWidth; }
    // Offset added to every glyph.
    void setImageOffset(Vec2 offset);
    Vec2 imageOffset() const { return layoutDef_.imageOffset; }

    // Number of characters of the text (code points); the range of the per-character calls.
    size_t characterCount() const { return layout_.characterCount; }
    // Colour of one character on top of the label's colour (out of range: ignored).
    void setCharacterColor(size_t index, Color3B color);
    // Opacity of one character on top of the label's opacity (out of range: ignored).
    void setCharacterOpacity(size_t index, uint8_t opacity);
    Color3B characterColor(size_t index) const;
    uint8_t characterOpacity(size_t index) const;

    // The font, shared with other labels.
    const std::shared_ptr<const BMFont>& font() const { return font_; }
    // The laid-out glyphs (label coordinates).
    const BMFontLayout& layout() const { return layout_; }
    // How the glyphs blend; follows the page textures' alpha convention unless set.
    void setBlendFunc(BlendFunc blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    BlendFunc blendFunc() const;

    void draw(RenderContext& ctx, const DrawState& self) override;

  private:
    void relayout();

    std::shared_ptr<const BMFont> font_;
    std::string text_;
    BMFontLayoutDef layoutDef_;
    BMFontLayout layout_;
    std::vector<Quad> localQuads_;    // per layout quad: label coordinates, texture coordinates
    std::vector<Color4B> charTints_;  // per character
    std::vector<Quad> batch_;         // world quads of one page, rebuilt each draw
    BlendFunc blend_;
    bool blendSet_ = false;
    bool warnedMissing_ = false;
};

// Parsed fonts by resolved file path, loaded on first use and shared.
class BMFontCache {
  public:
    static BMFontCache& shared();
    // The font of `fontFile` with its pages, loading it on first use; null (logged) when the
    // file or a page cannot be read. Pages are named relative to the font file.
    std::shared_ptr<const BMFont> font(const std::string& fontFile);
    // Drops every font (labels keep theirs alive).
    void purge() { fonts_.clear(); }
    size_t count() const { return fonts_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const BMFont>> fonts_;
};

}  // namespace glint
