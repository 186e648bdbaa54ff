#include "state_hash.h"

#include "KXScene.h"
#include "board/game.h"
#include "screens/PageGame.h"

#include "glint/director.h"

#include <bit>
#include <cstring>

namespace {

// FNV-1a over 64-bit words.
class Hasher {
  public:
    void add(int64_t v) {
        uint64_t u = static_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            h_ = (h_ ^ (u & 0xff)) * 1099511628211ull;
            u >>= 8;
        }
    }
    void add(float v) { add(static_cast<int64_t>(std::bit_cast<uint32_t>(v))); }
    void add(const char* text) {
        for (; *text; ++text) h_ = (h_ ^ static_cast<unsigned char>(*text)) * 1099511628211ull;
        add(int64_t{0});
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 1469598103934665603ull;
};

void addPiece(Hasher& h, const mSaga* p) {
    if (!p) return h.add(int64_t{-1});
    h.add(int64_t{p->type});
    h.add(int64_t{p->flag});
    h.add(p->position().x);
    h.add(p->position().y);
    h.add(int64_t{p->opacity()});
    h.add(p->isVisible() ? int64_t{1} : int64_t{0});
}

}  // namespace

uint64_t levelStateHash() {
    Hasher h;
    auto* scene = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    h.add(scene ? scene->getSceneName() : "");
    PageGame* page = PageGame::pgame;
    if (!page) return h.value();
    h.add(int64_t{page->levelClock()});
    h.add(int64_t{page->starsOf()});
    h.add(int64_t{page->scoreShown()});
    h.add(int64_t{page->usedShown()});
    h.add(int64_t{page->panel() ? page->panelKindOf() : -1});
    h.add(int64_t{page->isPanelOpen()});
    mGame* board = page->gameBoard();
    if (!board) return h.value();
    for (int v : {board->scoreOf(), board->usedOf(), board->goalAOf(), board->goalBOf(),
                  board->initStepOf(), board->reshuffleCount(), board->piecePoolSize(),
                  board->itemPoolSize(), board->activationCount(), board->bonusModeOf(),
                  board->doubleScoreOf()})
        h.add(int64_t{v});
    h.add(int64_t{board->frameOf()});
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < mGame::gwith; ++x) {
            _gData& c = board->cell(POS(x, y));
            for (int v : {c.state, c.type, c.nextType, c.nextFlag, c.countdown, c.iceTimer})
                h.add(int64_t{v});
            addPiece(h, c.piece);
            addPiece(h, c.cover);
        }
    return h.value();
}
