// Glint actions: every concrete action in one include (interval, instant and composite).
#pragma once

#include "glint/actions_composite.h"
#include "glint/actions_instant.h"
#include "glint/actions_interval.h"
