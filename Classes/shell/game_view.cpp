#include "game_view.h"

#include "kexovo.h"

void setUpGameView(glint::View& view) {
    view.setDesignResolution(kGameDesignSize, glint::ResolutionPolicy::Expand);
    kx_set_max_pos_size(kGameDesignSize.width, kGameDesignSize.height);
    kx_set_edge_aspects(kNarrowestGameShape, kWidestGameShape);
}
