// game_fx: the nodes the board's effects are made of — score labels, particle bursts and the
// looping animations of the beams — built from the asset pack in one place.
//
// Depends on: the framework's bitmap-font label, particle cache and state sprite.
#pragma once

#include "glint/geometry.h"
#include "glint/node.h"

// A bitmap-font label ("font/d-32.fnt", "font/d-64.fnt") in `color`, anchored at its middle.
glint::Node* boardLabel(const char* text, const char* font, glint::Color3B color);
// A particle burst from a description file, removed from its parent once it has finished.
glint::Node* boardParticle(const char* file);
// A sprite that loops over `count` frames, `frameTime` seconds each.
glint::Node* boardAnimation(const char* const* frames, int count, float frameTime);
