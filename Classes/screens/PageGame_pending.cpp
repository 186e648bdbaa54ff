// The in-level screen is not part of this branch yet: the screens that open it open nothing
// until it arrives (this unit then goes).
#include "PageGame.h"

KXScene* PageGame::kx_clone() { return nullptr; }
