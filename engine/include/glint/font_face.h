// Glint system fonts: font names resolved to font files, FreeType faces at pixel sizes with a
// glyph cache, and UTF-8 strings rasterised into RGBA images for the system-font label.
//
// Depends on: FreeType (behind this header), image.h, text_layout.h, file utilities.
//
// Design decisions:
// - The game names fonts the way a phone does ("Arial"); the library maps such names to files
//   we ship or the system has: Arial and Helvetica to Liberation Sans (same metrics), Times and
//   Courier to Liberation Serif and Mono, Chinese UI names to WenQuanYi Micro Hei. A name with a
//   font-file extension is a file, looked up through the search paths first. An unknown name
//   falls back to the default face with one warning per name.
// - Every face is followed by a fallback chain (WenQuanYi Micro Hei for CJK, then DejaVu Sans),
//   so Chinese framework texts render with a Latin primary font. A character no face has is
//   drawn as the primary face's missing-glyph box.
// - Sizes are in pixels (one point is one pixel). Lines are as tall as the tallest face used in
//   the text needs, so fallback glyphs are never cut.
// - Rendered strings are white with coverage in alpha (straight alpha), so the label's colour
//   tints them. Glyph bitmaps are cached per face and size; the cache is bounded and simply
//   starts over when full.
// - Main thread only, like the labels that use it.
#pragma once

#include "glint/geometry.h"
#include "glint/image.h"
#include "glint/text_layout.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

// The largest font size, in pixels, a label may ask for.
inline constexpr float kMaxFontSize = 1024.f;

// How a string is rasterised.
struct TextRenderDef {
    std::string fontName = "Arial";  // a font name or a font file
    float fontSize = 24.f;           // pixels
    Size dimensions;                 // 0 width: as wide as the text (no wrap); 0 height: as tall
    TextHAlign hAlign = TextHAlign::Center;
    TextVAlign vAlign = TextVAlign::Top;
};

// Vertical metrics of a line at one size, in pixels.
struct FontLineMetrics {
    float ascender = 0.f;   // baseline to the top of the line
    float descender = 0.f;  // baseline to the bottom of the line (positive)
    float lineHeight = 0.f;
};

// Resolves font names, owns FreeType and its faces, and renders strings.
class FontLibrary {
  public:
    // The instance labels use.
    static FontLibrary& shared();

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Adds a directory searched for font files by file name (after the search paths).
    void addFontDirectory(const std::string& directory, bool front = false);
    // Maps a font name (compared without regard to case) to a font file name.
    void setFontAlias(const std::string& name, const std::string& fileName);
    // Replaces the files tried, in order, for characters the primary face lacks.
    void setFallbackFonts(std::vector<std::string> fileNames);
    // The full path of the file a font name resolves to, or "" when no file is found.
    std::string resolveFontFile(const std::string& name) const;

    // Rasterises `utf8`; an empty image for an empty text without dimensions. Errors (no usable
    // font, a size that is not a number in 1..kMaxFontSize, an image beyond kMaxImageSide) give
    // nullopt and a text.
    std::optional<Image> renderText(std::string_view utf8, const TextRenderDef& def,
                                    std::string* error = nullptr);
    // Line metrics of a font at a size (the primary face only); zeros when it cannot be opened.
    FontLineMetrics lineMetrics(const std::string& fontName, float fontSize);

    // Closes every face and drops every cached glyph (the framework's exit hook calls this).
    void purge();
    // Glyph bitmaps currently cached (for tests and diagnostics).
    size_t cachedGlyphCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// FontLibrary::shared().renderText.
std::optional<Image> renderText(std::string_view utf8, const TextRenderDef& def,
                                std::string* error = nullptr);

}  // namespace glint
