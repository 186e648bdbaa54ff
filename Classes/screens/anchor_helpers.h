// The screens' anchor helpers: the anchor counts for the node's position and sits at its left
// middle, middle top or right middle, so labels grow away from the point they are placed at.
#pragma once

#include "glint/node.h"

inline void setAp_lm(glint::Node* node) {
    node->setPositionRelativeToAnchor(true);
    node->setAnchorPoint(glint::Point(0.f, 0.5f));
}

inline void setAp_mt(glint::Node* node) {
    node->setPositionRelativeToAnchor(true);
    node->setAnchorPoint(glint::Point(0.5f, 1.f));
}

inline void setAp_rm(glint::Node* node) {
    node->setPositionRelativeToAnchor(true);
    node->setAnchorPoint(glint::Point(1.f, 0.5f));
}
