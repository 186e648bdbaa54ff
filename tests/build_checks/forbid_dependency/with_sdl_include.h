// Includes an SDL header: the scan must report it.
#pragma once

#include <vector>

#include <SDL2/SDL_mixer.h>
#include "glint/log.h"
