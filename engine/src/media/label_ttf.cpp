/*
 * Shows text by rendering it through the font library into a picture and using that as the
 * sprite's texture. Creation and setString both end in render, which replaces text, settings,
 * texture and texture rectangle together. A new text therefore costs a full render and a new
 * texture, and setString skips that when the text is unchanged.
 */
#include "glint/label_ttf.h"

#include "glint/log.h"

namespace glint {

LabelTTF* LabelTTF::create(std::string_view text, const std::string& fontName, float fontSize,
                           Size dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    auto* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign)) {
        delete label;
        return nullptr;
    }
    return autoreleased(label);
}

LabelTTF::LabelTTF() = default;

bool LabelTTF::initWithString(std::string_view text, const std::string& fontName, float fontSize,
                              Size dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    return render(text, {fontName, fontSize, dimensions, hAlign, vAlign});
}

// Text and settings are stored only after rendering succeeds, so a render that fails leaves the
// label as it was.
bool LabelTTF::render(std::string_view text, const TextRenderDef& def) {
    std::string error;
    std::optional<Image> image = FontLibrary::shared().renderText(text, def, &error);
    if (!image) {
        // A string_view need not end in a null byte, so the length is passed along with the
        // pointer.
        logError("LabelTTF \"%.*s\": %s", int(text.size()), text.data(), error.c_str());
        return false;
    }
    text_.assign(text);
    def_ = def;
    // With nothing to show there is no texture, but the rectangle still takes the picture's size.
    if (image->empty() || text.empty()) {
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, image->width, image->height));
        return true;
    }
    // A8 stores one alpha byte per pixel. The texture's name carries at most the first 32 bytes of
    // the text.
    Texture* texture =
        Texture::createWithImage(*image, PixelFormat::A8, "text: " + text_.substr(0, 32));
    if (!texture) {
        logError("LabelTTF \"%s\": no texture for a %d x %d text", text_.c_str(), image->width,
                 image->height);
        return false;
    }
    setTexture(texture);
    setTextureRect(Rect(0, 0, float(image->width), float(image->height)));
    return true;
}

void LabelTTF::setString(std::string_view text) {
    if (text != text_) render(text, def_);
}

// Each of these setters names its field by a pointer to member, so one helper handles them all.
void LabelTTF::setFontName(const std::string& name) { change(&TextRenderDef::fontName, name); }
void LabelTTF::setFontSize(float size) { change(&TextRenderDef::fontSize, size); }
void LabelTTF::setDimensions(Size dimensions) { change(&TextRenderDef::dimensions, dimensions); }
void LabelTTF::setHorizontalAlignment(TextHAlign align) { change(&TextRenderDef::hAlign, align); }
void LabelTTF::setVerticalAlignment(TextVAlign align) { change(&TextRenderDef::vAlign, align); }

}  // namespace glint
