// Numbers against the fields their plates leave for them. A plate picture (a wallet plate, a
// price cushion on a buy bar, a badge, a result panel's level plate) leaves a field for the
// number the code writes on it, so many units right or left of its middle (the art says where);
// a number drawn there must stay inside that field and inside the plate, whatever its value.
//
//   const NumberField fields[] = {{"p4-02.png1", -23, 83}};
//   EXPECT_EQ(checkNumberFields(screenRoot, fields), 3);  // the labels it found and checked
#pragma once

#include "KXLabelBMFont.h"
#include "KXMenu.h"
#include "record/PlayerRecord.h"

#include "glint/node.h"
#include "glint/sprite.h"
#include "glint/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <span>
#include <string>
#include <vector>

struct NumberField {
    const char* plate;  // the frame the plate shows
    float left, right;  // the field's horizontal extent from the plate's middle
    // Its vertical extent from the plate's middle (the plate's own when not given).
    float bottom = -1e6f, top = 1e6f;
};

namespace number_fields {

inline glint::Rect worldBoxOf(const glint::Node* node) {
    return node->nodeToWorldTransform().applyRect(glint::Rect(glint::Point(), node->contentSize()));
}

inline glint::SpriteFrame* shownFrame(glint::Node* node) {
    if (auto* menu = dynamic_cast<KXMenu*>(node))
        return menu->getNormalSprite() ? menu->getNormalSprite()->frame() : nullptr;
    if (auto* sprite = dynamic_cast<glint::Sprite*>(node)) return sprite->frame();
    return nullptr;
}

inline bool shown(const glint::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

inline void collect(glint::Node* root, std::vector<KXLabelBMFont*>& labels,
                    std::vector<glint::Node*>& pictures) {
    for (glint::Node* child : root->children()) {
        if (!child->isVisible()) continue;
        if (auto* label = dynamic_cast<KXLabelBMFont*>(child)) {
            if (label->getString() && *label->getString()) labels.push_back(label);
            continue;
        }
        if (shownFrame(child)) pictures.push_back(child);
        if (!dynamic_cast<KXMenu*>(child)) collect(child, labels, pictures);
    }
}

}  // namespace number_fields

// Checks every shown text whose middle lies in a listed field of a shown plate (the first
// listed field that holds it) against that field and the plate; returns how many it checked.
inline int checkNumberFields(glint::Node* root, std::span<const NumberField> fields) {
    using namespace number_fields;
    std::vector<KXLabelBMFont*> labels;
    std::vector<glint::Node*> pictures;
    collect(root, labels, pictures);
    int checked = 0;
    for (KXLabelBMFont* label : labels) {
        const glint::Rect box = worldBoxOf(label);
        const glint::Point middle(box.midX(), box.midY());
        for (const NumberField& f : fields) {
            glint::SpriteFrame* frame =
                glint::SpriteFrameCache::shared().spriteFrameByName(f.plate);
            glint::Node* plate = nullptr;
            for (glint::Node* p : pictures) {
                if (shownFrame(p) != frame) continue;
                const glint::Rect b = worldBoxOf(p);
                if (b.contains(middle) && middle.x >= b.midX() + f.left &&
                    middle.x <= b.midX() + f.right && middle.y >= b.midY() + f.bottom &&
                    middle.y <= b.midY() + f.top)
                    plate = p;
            }
            if (!plate) continue;
            const glint::Rect b = worldBoxOf(plate);
            SCOPED_TRACE(std::string(label->getString()) + " on " + f.plate);
            constexpr float kSlack = 1.f;
            EXPECT_GE(box.minX(), b.midX() + f.left - kSlack) << "sticks out of its field";
            EXPECT_LE(box.maxX(), b.midX() + f.right + kSlack) << "sticks out of its field";
            EXPECT_GE(box.minY(), std::max(b.minY(), b.midY() + f.bottom) - kSlack)
                << "sticks out of its plate";
            EXPECT_LE(box.maxY(), std::min(b.maxY(), b.midY() + f.top) + kSlack)
                << "sticks out of its plate";
            ++checked;
            break;
        }
    }
    return checked;
}

// A record with the largest numbers the game can show: 2,147,483,647 gold, jewels and of each
// booster (all unlocked), 99 lives of 9, every level open.
inline PlayerRecord largestNumbersRecord() {
    PlayerRecord r;
    r.reset();
    r.gold = r.jewels = INT32_MAX;
    r.lives = 99;
    r.maxLives = 9;
    for (int32_t& b : r.boosters) b = INT32_MAX;
    for (uint8_t& u : r.boosterUnlocked) u = 1;
    r.topLevel = PlayerRecord::kLevels - 1;
    return r;
}
