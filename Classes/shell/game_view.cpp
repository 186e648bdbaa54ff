/*
 * Gives the view and the framework the same design size, so both lay out on one canvas.
 */
#include "game_view.h"

#include "kexovo.h"
#include "screens/screen_parts.h"

void setUpGameView(glint::View& view) {
    view.setDesignResolution(screen::kDesignSize, glint::ResolutionPolicy::Expand);
    kx_set_max_pos_size(screen::kDesignSize.width, screen::kDesignSize.height);
    kx_set_edge_aspects(kNarrowestGameShape, kWidestGameShape);
}
