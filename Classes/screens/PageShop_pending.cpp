// The shop screen is not part of the game yet: the screens that open it push nothing until it
// arrives (this unit then goes).
#include "PageShop.h"

KXScene* PageShop::__scene2(const char*, int) { return nullptr; }
