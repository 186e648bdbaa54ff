/*
 * Feeds cells row by row, then counters, then one random value into h; reordering them changes the
 * hash.
 */
#include "board_hash.h"

#include "game.h"
#include "kexovo.h"

void hashBoardState(glint::Fnv1a& h, mGame& b) {
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < mGame::gwith; ++x) {
            _gData& c = b.cell(POS(x, y));
            h.word(c.state).word(c.type).word(c.countdown).word(c.nextType * 16 + c.nextFlag);
            // Kind 3 with flag 2 gives 50; -1 marks no piece.
            h.word(c.piece ? c.piece->type * 16 + c.piece->flag : -1);
            h.word(c.cover ? c.cover->flag : -1);
        }
    for (int v :
         {b.scoreOf(), b.usedOf(), b.goalAOf(), b.goalBOf(), b.iceCountOf(), b.doubleScoreOf(),
          b.piecePoolSize(), b.itemPoolSize(), b.activationCount(), b.disposalCount(),
          b.reshuffleCount(), static_cast<int>(b.frameOf()), static_cast<int>(b.shuffleStepOf())})
        h.word(v);
    // Drawing advances the generator, so without save and restore hashing would alter later play.
    kx_save_rand_seed();
    h.word(kx_rand());
    kx_restore_rand_seed();
}
