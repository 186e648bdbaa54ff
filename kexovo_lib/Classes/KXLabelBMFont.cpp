/*
 * Wraps an engine bitmap-font label in a node and shifts the node's vertical anchor by a per-font
 * amount. The shifts live in one process-wide registry that is read while a label is set up, so a
 * later registration leaves existing labels as they are. Text and alignment calls go to the inner
 * label and then copy its size to the wrapper, while colour and opacity calls are just passed on.
 * Without an inner label these setters do nothing.
 */
#include "KXLabelBMFont.h"

#include <map>

#include "glint/label_bmfont.h"
#include "kx_log.h"

namespace {

std::map<std::string, float, std::less<>>& anchorRegistry() {
    static std::map<std::string, float, std::less<>> deltas;
    return deltas;
}

}  // namespace

float kx_getFNTanchorDeltaY(const char* fontFile) {
    if (!fontFile) return 0.f;
    const std::string_view file(fontFile);
    const std::pair<const std::string, float>* best = nullptr;
    // With the keys "num" and "num_big", the file "fonts/num_big.fnt" contains both, and the
    // 7-character key beats the 3-character one.
    for (const auto& entry : anchorRegistry())
        if (file.find(entry.first) != std::string_view::npos &&
            (!best || entry.first.size() > best->first.size()))
            best = &entry;
    return best ? best->second : 0.f;
}

void kx_setFNTanchorDeltaY(const char* fontFile, float delta) {
    if (!fontFile) return;
    if (delta != 0.f) {
        anchorRegistry()[fontFile] = delta;
    } else {
        auto it = anchorRegistry().find(std::string_view(fontFile));
        if (it != anchorRegistry().end()) anchorRegistry().erase(it);
    }
}

KXLabelBMFont* KXLabelBMFont::create(const char* text, const char* fontFile) {
    return _create(text, fontFile, -1.f, glint::TextHAlign::Left, glint::Point());
}

KXLabelBMFont* KXLabelBMFont::_create(const char* text, const char* fontFile, float width,
                                      glint::TextHAlign alignment, glint::Point imageOffset) {
    KXLabelBMFont* label = glint::createNode<KXLabelBMFont>();
    // The result is not tested because initWithString returns true even when the font fails; the
    // caller then gets an empty label.
    if (label) label->initWithString(text, fontFile, width, alignment, imageOffset);
    return label;
}

KXLabelBMFont::KXLabelBMFont() = default;

KXLabelBMFont::~KXLabelBMFont() = default;

bool KXLabelBMFont::initWithString(const char* text, const char* fontFile, float width,
                                   glint::TextHAlign alignment, glint::Point imageOffset) {
    if (label_) {
        removeChild(label_);
        label_ = nullptr;
    }
    label_ = glint::LabelBMFont::create(text ? text : "", fontFile ? fontFile : "", width,
                                        alignment, imageOffset);
    if (!label_) {
        __KXLOG(__FILE__, __LINE__)
        ("KXLabelBMFont: no font %s, the label stays empty", fontFile ? fontFile : "(null)");
    }
    // Setup starts from no shift and setAnchorDeltaY below applies the font's: with 0.1 the engine
    // anchor ends at (0.5, 0.6) while anchorPoint still gives (0.5, 0.5).
    deltaY_ = 0.f;
    setAnchorPoint(glint::Point(0.5f, 0.5f));
    if (label_) {
        label_->setAnchorPoint(glint::Point());
        label_->setPosition(glint::Point());
        addChild(label_);
    }
    fitToLabel();
    setAnchorDeltaY(kx_getFNTanchorDeltaY(fontFile));
    return true;
}

void KXLabelBMFont::fitToLabel() { setContentSize(label_ ? label_->contentSize() : glint::Size()); }

void KXLabelBMFont::setAnchorPoint(glint::Point anchor) {
    glint::Node::setAnchorPoint(glint::Point(anchor.x, anchor.y + deltaY_));
}

glint::Point KXLabelBMFont::anchorPoint() const {
    glint::Point engine = glint::Node::anchorPoint();
    return glint::Point(engine.x, engine.y - deltaY_);
}

void KXLabelBMFont::setAnchorDeltaY(float delta) {
    // Read before deltaY_ changes: going from 0.1 to 0.25 with engine y 0.6 gives logical 0.5 and
    // then engine 0.75. Read afterwards it would give 0.35, and the engine anchor would stay at
    // 0.6.
    glint::Point logical = anchorPoint();
    deltaY_ = delta;
    setAnchorPoint(logical);
}

void KXLabelBMFont::setString(const char* text) {
    if (!label_) return;
    label_->setString(text ? text : "");
    fitToLabel();
}

void KXLabelBMFont::setString(const char* text, bool) { setString(text); }

void KXLabelBMFont::reserveCharacters(size_t characters) {
    if (label_) label_->reserveCharacters(characters);
}

const char* KXLabelBMFont::getString() const { return label_ ? label_->string().c_str() : ""; }

void KXLabelBMFont::setAlignment(glint::TextHAlign alignment) {
    if (!label_) return;
    label_->setAlignment(alignment);
    fitToLabel();
}

void KXLabelBMFont::setColor(glint::Color3B color) {
    if (label_) label_->setColor(color);
}

glint::Color3B KXLabelBMFont::color() const {
    // With no inner label this is the node's own colour, which setColor here does not change.
    return label_ ? label_->color() : glint::Node::color();
}

void KXLabelBMFont::setOpacity(uint8_t opacity) {
    if (label_) label_->setOpacity(opacity);
}

uint8_t KXLabelBMFont::opacity() const {
    return label_ ? label_->opacity() : glint::Node::opacity();
}
