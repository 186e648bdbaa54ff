// kexovo bitmap-font label: a node wrapping an engine bitmap-font label whose vertical anchor is
// corrected by a per-font offset, so that texts of different fonts centre alike.
//
// Depends on: the engine's bitmap-font label.
//
// The wrapper has the inner label's size and keeps it as the text changes; the inner label sits
// at the wrapper's origin with anchor (0, 0). The anchor the caller sets and reads is the
// logical one; the engine anchor is (x, y + delta), delta being the font's entry in the anchor
// registry (0 unless a host registers one). A font that cannot be loaded leaves an empty label
// (logged): it draws nothing and ignores texts, rather than failing its caller.
#pragma once

#include <string>

#include "glint/node.h"
#include "glint/text_layout.h"

namespace glint {
class LabelBMFont;
}

class KXLabelBMFont : public glint::Node {
  public:
    // A label of text in fontFile: automatic width, left aligned, no image offset.
    static KXLabelBMFont* create(const char* text, const char* fontFile);
    // A label with the engine label's full set of arguments (width -1: automatic).
    static KXLabelBMFont* _create(const char* text, const char* fontFile, float width,
                                  glint::TextHAlign alignment, glint::Point imageOffset);

    KXLabelBMFont();
    ~KXLabelBMFont() override;
    // Sets the label up on this wrapper (replacing an inner label made before); true.
    bool initWithString(const char* text, const char* fontFile, float width,
                        glint::TextHAlign alignment, glint::Point imageOffset);
    // Nothing: kept for callers that name their source line.
    void _assignFileLineFromStack(int) {}

    // The logical anchor.
    void setAnchorPoint(glint::Point anchor) override;
    glint::Point anchorPoint() const override;
    glint::Point getAnchorPoint() const { return anchorPoint(); }
    // Moves the engine anchor by the change of delta, keeping the logical anchor.
    void setAnchorDeltaY(float delta);
    float getAnchorDeltaY() const { return deltaY_; }

    // Text, forwarded to the inner label; the wrapper takes the inner label's size.
    void setString(const char* text);
    void setString(const char* text, bool needUpdate);
    const char* getString() const;
    // Room for texts of up to `characters` one-byte characters, so that a counter gaining a
    // digit never allocates (forwarded to the inner label).
    void reserveCharacters(size_t characters);
    void setAlignment(glint::TextHAlign alignment);

    // Colour and opacity belong to the inner label.
    void setColor(glint::Color3B color) override;
    glint::Color3B color() const override;
    glint::Color3B getColor() const { return color(); }
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override;
    uint8_t getOpacity() const { return opacity(); }
    // Accepted and kept: the renderer applies each texture's alpha convention itself.
    void setOpacityModifyRGB(bool modify) { opacityModifyRGB_ = modify; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // The engine label inside, or null when its font could not be loaded.
    glint::LabelBMFont* innerLabel() const { return label_; }

  private:
    void fitToLabel();

    glint::LabelBMFont* label_ = nullptr;  // a child, owned by the tree
    float deltaY_ = 0.f;
    bool opacityModifyRGB_ = false;
};

// The anchor delta for fontFile: of the registry keys found inside fontFile, the longest one's
// (the first in name order among equally long ones); 0 when none.
float kx_getFNTanchorDeltaY(const char* fontFile);
// Registers delta for exactly fontFile; delta 0 removes the entry.
void kx_setFNTanchorDeltaY(const char* fontFile, float delta);
