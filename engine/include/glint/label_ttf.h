// Glint system-font label: a sprite whose picture is a text rasterised with FreeType.
//
// Depends on: sprite.h, font_face.h, texture.h.
//
// Design decisions:
// - The label is a sprite: its texture is the rendered text and its texture rectangle covers
//   it, so code that builds sprites on a label's texture (buttons with three states, sprites
//   showing a text frame) works with any sprite API.
// - Text is rendered white into an alpha-only (A8) texture and tinted by the node's colour, so
//   colour changes and fades cost nothing and the default RGBA4444 format never bands glyph
//   edges.
// - Every change of text, font, size, dimensions or alignment renders at once, into a new
//   texture: sprites made earlier from the label's texture keep what they showed. Unchanged
//   values render nothing.
// - An empty text shows nothing; the content size is then the dimensions (or zero).
// - A value the font library refuses (a size that is not a number in 1..kMaxFontSize,
//   dimensions that are negative or too large) is logged and the label keeps what it showed;
//   creation with such values gives null.
#pragma once

#include "glint/font_face.h"
#include "glint/sprite.h"

#include <string>
#include <string_view>

namespace glint {

class LabelTTF : public Sprite {
  public:
    // A label of `text` (UTF-8) in `fontName` at `fontSize` pixels; zero dimensions fit the
    // text, a width wraps it. Null (logged) when it cannot be rendered.
    static LabelTTF* create(std::string_view text, const std::string& fontName, float fontSize,
                            Size dimensions = Size(), TextHAlign hAlign = TextHAlign::Center,
                            TextVAlign vAlign = TextVAlign::Top);

    LabelTTF();
    // (Re)initialises; false (logged, label unchanged) when the text cannot be rendered.
    bool initWithString(std::string_view text, const std::string& fontName, float fontSize,
                        Size dimensions = Size(), TextHAlign hAlign = TextHAlign::Center,
                        TextVAlign vAlign = TextVAlign::Top);

    // Renders the new text at once; the same text renders nothing, and a text that cannot be
    // rendered leaves the label as it was (logged).
    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    // Font name or font file (font_face.h resolves it).
    void setFontName(const std::string& name);
    const std::string& fontName() const { return def_.fontName; }
    // Size in pixels.
    void setFontSize(float size);
    float fontSize() const { return def_.fontSize; }
    // Box the text is laid out in; zero width or height fits the text that way.
    void setDimensions(Size dimensions);
    Size dimensions() const { return def_.dimensions; }
    void setHorizontalAlignment(TextHAlign align);
    TextHAlign horizontalAlignment() const { return def_.hAlign; }
    void setVerticalAlignment(TextVAlign align);
    TextVAlign verticalAlignment() const { return def_.vAlign; }

  private:
    // Renders `text` with `def`; on success both become the label's.
    bool render(std::string_view text, const TextRenderDef& def);
    // Renders again with one setting changed, unless it already has that value.
    template <class T>
    void change(T TextRenderDef::*field, const T& value) {
        if (def_.*field == value) return;
        TextRenderDef def = def_;
        def.*field = value;
        render(text_, def);
    }

    std::string text_;
    TextRenderDef def_;
};

}  // namespace glint
