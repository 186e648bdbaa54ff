// Mentions SDL only in a comment: #include <SDL.h> stays text here.
#pragma once

#include <vector>

#include "glint/backends/headless_runner.h"
#include "glint/log.h"
