// A level header that looks up at the board: the game's fence must refuse it.
#pragma once

#include "../board/game_terms.h"
#include "level/game_rules.h"
