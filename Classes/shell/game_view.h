// game_view: how the game's design canvas meets a window of any shape.
//
// The whole 768 x 1280 canvas always shows, as large as the window allows (the view's Expand
// policy): a window of another shape adds room beside the canvas, or above and below it,
// instead of cropping it. Screens are laid out on the canvas (the framework's pos area is kept
// to it, so the designed layout never stretches), and what belongs against the window's edges
// (corner buttons, the in-level bars) follows the edges for every shape from 9:21 to 3:4
// portrait; a window beyond that range shows the layout in the middle and the backdrops fill
// the rest.
//
// Depends on: the engine's view; the framework's screen geometry; the design size the screens
// are laid out on (screen_parts.h).
#pragma once

#include "glint/view.h"

// The window shapes (width / height) the screens' edges follow.
inline constexpr float kNarrowestGameShape = 9.f / 21.f;
inline constexpr float kWidestGameShape = 3.f / 4.f;

// Sets the design resolution and policy on the view and the framework's layout to match; runs
// before the framework's initialisation or after a reset of its geometry.
void setUpGameView(glint::View& view);
