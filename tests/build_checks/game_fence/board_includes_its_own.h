// A board header that includes only its own room and the rooms below: the fence lets it pass.
#pragma once

#include "board/game.h"
#include "level/game_rules.h"
#include "record/PageData.h"
