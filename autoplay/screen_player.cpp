#include "screen_player.h"

#include "KXLabelBMFont.h"
#include "KXMenu.h"
#include "asset_folder.h"
#include "level_session.h"
#include "record/PageData.h"
#include "screens/PageGame.h"

#include "glint/director.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Frames a panel is given to pop in before the player reads it.
constexpr int kPanelSettle = 40;
// Frames between two booster presses at least.
constexpr int kBoosterGap = 180;
// The level clock of an attempt lost on the reshuffle wheel.
constexpr uint32_t kWheelLost = 32;

// The number a label shows (0 when it shows none).
int shownNumber(KXLabelBMFont* label) { return label ? std::atoi(label->getString()) : 0; }

// Whether the budget is still running: the level clock is in play or after a play-on.
bool playing(uint32_t clock) {
    return clock == 0 || clock == 2 || clock == 4 || clock == 6 || clock == 8;
}

}  // namespace

const char* endCauseName(EndCause cause) {
    switch (cause) {
        case EndCause::Won: return "won";
        case EndCause::Budget: return "budget";
        case EndCause::Wheel: return "wheel";
        default: return "frames";
    }
}

const char* panelName(int kind) {
    switch (kind) {
        case 0: return "pause";
        case 1: return "won";
        case 2: return "offer";
        default: return "lost";
    }
}

ScreenPlayer::ScreenPlayer(const AttemptDef& def)
    : def_(def), bot_(def.style, def.seed, def.effort) {
    // Room for the taps it queues, so that a player's steps allocate nothing.
    taps_.reserve(4);
}

ScreenPlayer::~ScreenPlayer() = default;

glint::Point ScreenPlayer::onScreen(glint::Node* node) {
    if (!node) return glint::Point();
    const glint::Rect box = node->boundingBox();
    const glint::Point middle(box.origin.x + box.size.width * 0.5f,
                              box.origin.y + box.size.height * 0.5f);
    return node->parent() ? node->parent()->convertToWorldSpace(middle) : middle;
}

void ScreenPlayer::tap(glint::Point at) {
    glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
    touches.touchDown(0, at);
    touches.touchUp(0, at);
}

void ScreenPlayer::tapCell(const POS& cell) {
    tap(page_->gameBoard()->convertToWorldSpace(mGame::ptp(cell)));
}

bool ScreenPlayer::step() {
    if (ended_ != "none") return false;
    PageGame* page = PageGame::pgame;
    if (!page || !page->gameBoard()) {
        screenLost_ = true;
        return false;
    }
    if (page != page_) {
        page_ = page;
        player_ = std::make_unique<BoardPlayer>(*page->gameBoard(), bot_);
        player_->setPace(def_.paceMs);
        invariants_ = std::make_unique<BoardInvariants>(*page->gameBoard());
        taps_.clear();
        nextTap_ = 0;
    }
    const std::string screen = LevelSession::runningScreen();
    if (screen != "PageGame") {
        // A won level may push the shop over its won panel (a booster unlocked); the shop waits
        // for a touch, but the attempt is over all the same.
        const int kind = page->panelKindOf();
        if (screen != "PageFush" && page->panel() && page->isPanelOpen() &&
            (kind == 1 || kind == 3)) {
            ended_ = panelName(kind);
            return false;
        }
        // The reshuffle wheel plays by itself and returns to the level.
        return true;
    }
    if (nextTap_ < taps_.size()) {
        tap(taps_[nextTap_++]);
        return true;
    }
    return follow(*page);
}

bool ScreenPlayer::follow(PageGame& page) {
    if (page.panel() && page.isPanelOpen()) return answerPanel(page);
    panelSeen_ = nullptr;
    mGame& board = *page.gameBoard();
    if (!board.started()) return true;
    if (board.startBoosterOf() != 0 || (page.tipStepOf() & 15) >= 4)
        return followIntroduction(page);
    introFrames_ = 0;
    if (!playing(page.levelClock())) return true;
    ++waitFrames_;
    if (!def_.moves) return true;
    if (def_.boosters && pressBooster(page)) return true;
    player_->step();
    return true;
}

bool ScreenPlayer::answerPanel(PageGame& page) {
    glint::Node* p = page.panel();
    if (p != panelSeen_) {
        panelSeen_ = p;
        panelFrames_ = 0;
    }
    if (++panelFrames_ < kPanelSettle) return true;
    if (page.panelKindOf() == def_.stopAt) {
        ended_ = panelName(def_.stopAt);
        return false;
    }
    switch (page.panelKindOf()) {
        case 1:
        case 3: ended_ = panelName(page.panelKindOf()); return false;
        case 2: {
            const int jewels = shownNumber(page.walletLabel(2));
            const bool buy = def_.playOn && jewels >= static_cast<int>(page.getPlayJewe());
            if (buy) ++playOns_;
            tap(onScreen(p->childByTag(buy ? PageGame::kPlayOnTag : PageGame::kDeclineTag)));
            break;
        }
        default: tap(onScreen(p->childByTag(PageGame::kResumeTag))); break;
    }
    // One answer per panel: the next one comes when the panel changes.
    panelFrames_ = -1000000;
    return true;
}

bool ScreenPlayer::followIntroduction(PageGame& page) {
    mGame& board = *page.gameBoard();
    // The player reads the introduction first.
    if (++introFrames_ < 30 || introFrames_ % 3 != 0) return true;
    const int j = board.startBoosterOf();
    const uint32_t tip = page.tipStepOf();
    if (tip >= 4 && !(tip & 16)) {
        tap(onScreen(page.hudTop()->childByTag(static_cast<int>(tip) - 1)));
        return true;
    }
    if (tip == (4 | 16)) {
        // The upgrade's lights run: touch a plain piece.
        for (int y = 0; y < mGame::ghigh; ++y)
            for (int x = 0; x < mGame::gwith; ++x) {
                _gData& c = board.cell(POS(x, y));
                if (c.playable() && c.piece && PieceKind::isColour(c.piece->type) &&
                    c.piece->flag == Special::kPlain) {
                    tapCell(POS(x, y));
                    return true;
                }
            }
        return true;
    }
    if (j == 1 || j == 3) {
        tapCell(board.startBoosterPos());
    } else if (j == 2) {
        // The booster, then a neighbour in turn, until the two are swapped.
        const POS b = board.startBoosterPos();
        static constexpr int kAround[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        const int turn = introFrames_ / 3;
        if (turn % 2 == 0) tapCell(b);
        else tapCell(POS(b.x + kAround[(turn / 2) % 4][0], b.y + kAround[(turn / 2) % 4][1]));
    }
    return true;
}

bool ScreenPlayer::pressBooster(PageGame& page) {
    if (waitFrames_ < kBoosterGap || player_->busy() || !BoardBot::boardStill(*page.gameBoard()))
        return false;
    if (bot_.random()() % 200 != 0) return false;
    // The boosters the bar shows unlocked with a stock.
    int choices[6], n = 0;
    for (int k = 0; k < 6; ++k)
        if (!page.boosterLock(k) && page.boosterCount(k)->isVisible() &&
            shownNumber(page.boosterCount(k)) > 0)
            choices[n++] = k;
    if (n == 0) return false;
    const int k = choices[bot_.random()() % n];
    waitFrames_ = 0;
    ++boosters_;
    ++boostersByKind_[static_cast<size_t>(k)];
    tap(onScreen(page.hudTop()->childByTag(k)));
    if (k == 3) {
        // The upgrade waits for its piece: the best-looking move's first piece.
        BotMove m = bot_.choose(*page.gameBoard());
        if (m.kind != BotMove::Kind::None) {
            taps_.assign(1, page.gameBoard()->convertToWorldSpace(mGame::ptp(m.from)));
            nextTap_ = 0;
        }
    }
    return true;
}

void ScreenPlayer::check(uint64_t frame) {
    // Only while the board they watch is alive: a screen that went away in the frame just run
    // took its board with it.
    if (invariants_ && page_ && PageGame::pgame == page_) invariants_->check(frame);
}

AttemptResult readAttempt(LevelSession& session) {
    AttemptResult r;
    r.frames = session.frameCount();
    if (PageGame* page = session.page()) {
        if (page->panel() && page->isPanelOpen()) r.panel = panelName(page->panelKindOf());
        r.won = r.panel == "won";
        r.stars = page->starsOf();
        r.score = page->scoreShown();
        r.used = page->usedShown();
        if (mGame* board = page->gameBoard()) {
            r.budget = board->budgetOf();
            r.target = board->targetOf();
            r.reshuffles = board->reshuffleCount();
            r.specialsMade = board->specialsMadeCount();
            r.specialsFired = board->effectsFiredCount();
            // The board's won flag stays up from the goal on, whatever ends the attempt after.
            r.goalReached = r.won || board->bonusModeOf() != 0;
        }
        if (r.won) r.endCause = EndCause::Won;
        else if (r.panel == "lost")
            r.endCause = page->levelClock() == kWheelLost ? EndCause::Wheel : EndCause::Budget;
    }
    return r;
}

AttemptResult playAttempt(LevelSession& session, const AttemptDef& def) {
    ScreenPlayer player(def);
    uint64_t frames = 0;
    while (frames < def.maxFrames && player.step()) {
        session.frames(1);
        ++frames;
        player.check(frames);
        if (def.afterFrame) def.afterFrame(frames);
    }
    AttemptResult r = readAttempt(session);
    r.frames = frames;
    if (player.endedOn() != "none") {
        r.panel = player.endedOn();
        r.won = r.panel == "won";
        if (r.won) {
            r.endCause = EndCause::Won;
            r.goalReached = true;
        }
    }
    if (player.screenLost()) {
        // No result to count: the screen went away under the player (a pack it could not
        // load ends the director at its first frame).
        r.panel = "error";
        r.violations.assign(1,
                            "the in-level screen stopped before the attempt ended (is the "
                            "asset pack at " +
                                assetDirectory() + "?)");
        return r;
    }
    r.moves = player.moves();
    r.boostersUsed = player.boostersUsed();
    r.boostersByKind = player.boostersByKind();
    r.playOns = player.playOns();
    if (PageGame* page = session.page()) {
        const int extensions = r.playOns * page->getAddTs(false);
        r.budgetLeft = std::max(0, r.budget + extensions - static_cast<int>(r.used));
    }
    if (const BoardInvariants* inv = player.invariants()) {
        r.violations = inv->violations();
        r.violationCount = inv->violationCount();
    }
    return r;
}
