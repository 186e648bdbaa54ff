// mGame: clearing recorded matches, scoring every cleared cell (ice and markers included),
// flying score labels, and delivering drop items in mode 2.
//
// Index: removeSaga · the special-piece decision · SagaPushAction and JXUPData · removed ·
// addScore · removeAir.
#include "game.h"

#include "JXaction_class.h"
#include "game_fx.h"
#include "hNode.h"
#include "kexovo.h"

#include "glint/actions.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr glint::Color3B kBlue{0, 0, 255};
constexpr glint::Color3B kGreen{0, 255, 0};
constexpr glint::Color3B kRed{255, 0, 0};

glint::Point screenMiddle() { return kx_pos_mm(0, 0); }

// Points: a cleared piece, and on top of it a marker cell; ice instead of the piece's points;
// drop items of kinds 0 and 1, and of the others.
constexpr int kPiecePoints = 17, kMarkerPoints = 3, kThickIcePoints = 152, kThinIcePoints = 430,
              kRareItemPoints = 1200, kItemPoints = 233;

}  // namespace

// ---------------------------------------------------------------------------------------------
// removeSaga

void mGame::removeSaga() {
    const int m = matches.size();
    if (m == 0) return;
    if (m == 2) spr_ts(static_cast<int>(kx_rand() & 3), screenMiddle());
    else if (m >= 3) spr_ts(static_cast<int>((kx_rand() & 1) | 4), screenMiddle());

    bool plainCleared = false, specialMade = false;
    for (MatchRecord& r : matches) {
        _gData& centre = board[r.centre];
        const int c = centre.piece ? centre.getType(true) : centre.type;
        PosSet u = r.horizontal;
        u |= r.vertical;
        const int h = r.horizontal.size() + r.vertical.size();
        if (c == PieceKind::kDropItem) {
            for (POS p : u) {
                _gData& cell = board[p];
                cell.countdown = CellState::kClearCountdown;
                cell.nextType = PieceKind::kNone;
                cell.state = CellState::kCleared;
                removeAir(p);
            }
            continue;
        }
        for (POS p : u) {
            _gData& cell = board[p];
            cell.countdown = CellState::kClearCountdown;
            cell.nextType = PieceKind::kNone;
            cell.state = CellState::kCleared;
            cell.vacated = false;
            if (cell.tile) effectParticle("ptx.plist", cell.tile->position());
        }
        if (u.size() > 3) addScore(r.centre, (u.size() * 30 - 90) * m);
        POS second = POS::Zero();
        decideSpecial(r, c, second);
        if (h == 3) plainCleared = true;
        else specialMade = true;

        const glint::Point middle = ptp(r.centre);
        for (POS p : u) {
            _gData& cell = board[p];
            mSaga* piece = cell.piece;
            if (!piece) continue;
            if (h == 3) {
                SagaPushAction(piece);
            } else {
                piece->stopActionByTag(mSaga::kMoveTag);
                if (p == r.centre || p == second) piece->runBlinkOut();
                else piece->runGather(middle);
            }
            if (carriesEffect(piece->type, piece->flag))
                activations.push_back(_cData{p, c, piece->flag});
            _gpush(piece, false);
            removed(p, false);
        }
    }
    matches.clear();
    if (plainCleared) hNode::s_fsPM(Sound::kMatch);
    if (specialMade) hNode::s_fsPM(Sound::kSpecialMade);
}

// The special piece a match leaves: its flag goes into the centre cell (and, for a 3 + 4 cross,
// an area bomb into the longer run), created there when the cell's countdown ends.
void mGame::decideSpecial(const MatchRecord& m, int colour, POS& second) {
    const int hs = m.horizontal.size(), vs = m.vertical.size(), h = hs + vs;
    const bool cross = hs >= 3 && vs >= 3;
    int flag = Special::kPlain;
    if (!cross) {
        flag = h == 4   ? Special::kArea
               : h == 5 ? Special::kColour
               : h >= 6 ? Special::kSuper
                        : Special::kPlain;
    } else if (h == 6) {
        flag = Special::kCross;
    } else if (h == 7) {
        flag = Special::kCross;
        const PosSet& longer = hs > vs ? m.horizontal : m.vertical;
        bool first = true;
        for (POS p : longer) {
            if (first) {
                first = false;
                continue;
            }
            if (p != m.centre) {
                second = p;
                break;
            }
        }
        _gData& s = board[second];
        s.nextType = colour;
        s.nextFlag = Special::kArea;
        ++specialsMade;
        spr_ts(static_cast<int>(kx_rand() & 3), ptp(m.centre));
    } else {
        flag = Special::kSuper;
        spr_ts(static_cast<int>((kx_rand() & 1) | 4), ptp(m.centre));
        hNode::s_fsPM(Sound::kSuperMade);
    }
    if (flag) {
        _gData& c = board[m.centre];
        c.nextType = colour;
        c.nextFlag = flag;
        ++specialsMade;
    }
}

// ---------------------------------------------------------------------------------------------
// The vanishing of a cleared piece

void mGame::SagaPushAction(mSaga* piece) {
    if (PieceKind::isColour(piece->type)) {
        piece->runVanish();
    } else {
        // A booster piece has no burst; it fades where it fired instead of lingering over the
        // piece that drops into its cell.
        piece->runFadeOut();
    }
}

void mGame::JXUPData(mSaga* piece) {
    const float s = piece->scale();
    piece->setScale(0.f);
    piece->runPop(s);
    // The burst of JXaction_class::xiaochuGame, from the board's own bursts that play again.
    PieceBurst* burst = nullptr;
    for (int i = 0; i < burstCount && !burst; ++i)
        if (!bursts[i]->busy()) burst = bursts[i];
    if (!burst && burstCount < kMaxBursts) {
        burst = bursts[burstCount++] = PieceBurst::create();
        boardLayer->addChild(burst, DrawOrder::kRaised);
    }
    // All are playing: the one that started longest ago plays the new one.
    if (!burst) burst = bursts[nextBurst++ % kMaxBursts];
    burst->play(piece);
}

// ---------------------------------------------------------------------------------------------
// Scoring

void mGame::removed(const POS& pos, bool) {
    int points = kPiecePoints;
    _gData& c = board[pos];
    if (c.cover) {
        // A burst of cracking ice is one sound, not one per cell.
        if (lastIceSound == 0 || realFrames + 1 >= lastIceSound + 20) {
            hNode::s_fsPM(Sound::kIceCracks);
            lastIceSound = realFrames + 1;
        }
        if (c.tile) effectParticle("ice.plist", c.tile->position());
        if (c.cover->flag == PieceFlag::kThinIce) {
            retire(c.cover);
            c.cover = nullptr;
            ++goalA;
            --iceCount;
            points = kThinIcePoints;
        } else {
            c.cover->setType(PieceKind::kIce, PieceFlag::kThinIce);
            c.iceTimer = 113 - level / 4 + static_cast<int>(kx_rand() % 60);
            points = kThickIcePoints;
        }
    }
    if (c.marker) {
        ++markersCleared;
        points += kMarkerPoints;
    }
    addScore(pos, points);
}

void mGame::addScore(const POS& pos, int points) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    const glint::Point at = labelPoint(pos);
    if (doubleScore >= 1) {
        points *= 2;
        scoreLabel(false)->show(" x2", kGreen, glint::Point(at.x, at.y - 5),
                                glint::Point(0.f, 0.5f), 0.f, m_mtp_osocre);
    }
    score += points;
    const glint::Color3B colour = points <= 99 ? kBlue : points <= 999 ? kGreen : kRed;
    const float grow = points <= 99 ? 0.f : points <= 999 ? 1.0f : 1.25f;
    // Beside a " x2" the number stands right-aligned at the cell's point.
    const glint::Point anchor =
        doubleScore >= 1 ? glint::Point(1.f, 0.5f) : glint::Point(0.5f, 0.5f);
    scoreLabel(points > 1000)->show(text, colour, at, anchor, grow, m_mtp_osocre);
}

// Where a score label starts: the cell's point, raised above the labels that started there in
// the last half second (a match's bonus and its centre's points, a cell cleared again), so that
// labels stand one above the other instead of piling up. The labels of every other column start
// a label's height higher, so that the points of a row's cells zig-zag instead of reading as one
// long number ("17 17 17" as "171717") while they fly to the score together.
glint::Point mGame::labelPoint(const POS& cell) {
    static constexpr float kStep = 26.f, kStagger = 40.f;
    glint::Point at = ptp(cell);
    if (cell.x & 1) at.y += kStagger;
    auto taken = [&](float y) {
        for (const RecentLabel& r : recentLabels)
            if (r.frame != 0 && realFrames + 1 - r.frame < 30 && std::abs(r.at.x - at.x) < 40.f &&
                std::abs(r.at.y - y) < 0.5f * kStep)
                return true;
        return false;
    };
    float y = at.y;
    for (int k = 0; k < kRecentLabels && taken(y); ++k) y += kStep;
    recentLabels[nextRecentLabel] = RecentLabel{glint::Point(at.x, y), realFrames + 1};
    nextRecentLabel = (nextRecentLabel + 1) % kRecentLabels;
    return glint::Point(at.x, y);
}

// A score label from the resting ones (a new one when none rests), queued for its 60 frames.
ScoreLabel* mGame::scoreLabel(bool big) {
    hc_queue<ScoreLabel*>& resting = restingLabels[big ? 1 : 0];
    ScoreLabel* label = resting.empty() ? nullptr : resting.pop_front();
    if (!label) label = static_cast<ScoreLabel*>(reclaim(big ? kBigLabelTag : kLabelTag));
    if (!label) label = makeScoreLabel(big);
    queueDisposal(label, 60);
    return label;
}

ScoreLabel* mGame::makeScoreLabel(bool big) {
    ScoreLabel* label = ScoreLabel::create(big ? "font/d-64.fnt" : "font/d-32.fnt");
    label->setTag(big ? kBigLabelTag : kLabelTag);
    fxLayer->addChild(label, kLabelZ);
    return label;
}

void mGame::effectParticle(const char* file, const glint::Point& at) {
    particles.play(file, fxLayer, at, DrawOrder::kEffect);
}

// ---------------------------------------------------------------------------------------------
// Drop items

void mGame::removeAir() {
    if (!exitCells.empty()) {
        for (POS p : exitCells) removeAir(p);
        return;
    }
    for (int x = 0; x < gwith; ++x) {
        for (int y = 0; y < ghigh; ++y) {
            if (board[POS(x, y)].playable()) {
                removeAir(POS(x, y));
                break;
            }
        }
    }
}

void mGame::removeAir(const POS& cell) {
    _gData& c = board[cell];
    mSaga* item = c.piece;
    if (!item || item->type != PieceKind::kDropItem) return;
    if (lastAirSound != realFrames + 1) {
        hNode::s_fsPM(Sound::kDelivery);
        lastAirSound = realFrames + 1;
    }
    c.state = CellState::kCleared;
    c.countdown = CellState::kClearCountdown;
    c.nextType = PieceKind::kNone;
    c.type = PieceKind::kNone;
    c.vacated = false;

    item->stopActionByTag(mSaga::kMoveTag);
    boardLayer->reorderChild(item, DrawOrder::kRaised);
    item->runDelivery(screenMiddle());

    mSaga* mark = makePiece(PieceKind::kMarker, PieceFlag::kExitMarker, POS::Zero());
    if (mark) {
        mark->setPosition(item->position());
        fxLayer->addChild(mark);
        mark->setTag(kRetiringTag);
        mark->runMarkSpin();
        queueDisposal(mark, 60);
    }
    if (item->flag == itemKindA) ++goalA;
    if (item->flag == itemKindB) ++goalB;
    addScore(cell, item->flag > 1 ? kItemPoints : kRareItemPoints);
    _gpush(item, false);
}
