// A board header that looks up at a screen: the game's fence must refuse it.
#pragma once

#include "board/game.h"
#include "screens/PageGame.h"
