/*
 * Feeds the scene name, the page's shown values and then the board into one running hash; the
 * order of the calls is part of the result.
 */
#include "state_hash.h"

#include "KXScene.h"
#include "board/board_hash.h"
#include "board/game.h"
#include "screens/PageGame.h"

#include "glint/director.h"

// With no panel up, -1 is hashed, which keeps that state apart from panel kind 0.
uint64_t levelStateHash() {
    glint::Fnv1a h;
    auto* scene = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    h.text(scene ? scene->getSceneName() : "").word(0);
    PageGame* page = PageGame::pgame;
    if (!page) return h.value();
    h.word(page->levelClock()).word(page->starsOf()).word(page->scoreShown());
    h.word(page->usedShown()).word(page->panel() ? page->panelKindOf() : -1);
    h.word(page->isPanelOpen());
    if (mGame* board = page->gameBoard()) {
        hashBoardState(h, *board);
        h.word(board->initStepOf()).word(board->bonusModeOf());
    }
    return h.value();
}
