// mGame: special pieces at work — the activation queue with its chains, the area, cross and
// colour effects, and the in-place replacement of a piece the boosters use.
//
// Index: removeChain (the queue) · clearing one cell · the three effects · beams · prop_dire ·
// prop_ts.
#include "game.h"

#include "game_frames.h"
#include "game_fx.h"
#include "hNode.h"
#include "kexovo.h"
#include "level/game_rules.h"

#include "glint/actions.h"
#include "glint/sprite_frame.h"

namespace {

glint::Point screenMiddle() { return kx_pos_mm(0, 0); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The queue

void mGame::removeChain() {
    if (activations.empty()) return;
    int processed = 0;
    // Passed by reference to each effect, so a colour settled by one effect carries over to the
    // entries after it that are still undecided.
    int running = 0;
    bool area = false, cross = false, colourEffect = false, all = false;
    // Effects append the specials they hit; those fire in this same call, breadth first.
    while (!activations.empty()) {
        // Taken out as a copy before the effect runs, because clearByEffect() appends to this same
        // queue.
        const _cData r = activations.pop_front();
        // The first entry sets the colour even when it is undecided; a later undecided entry keeps
        // the colour the chain has already reached.
        if (processed == 0 || r.colour != Special::kUndecidedColour) running = r.colour;
        ++processed;
        ++effectsFired;
        switch (r.kind) {
            case Special::kArea:
                removeChain(r.pos, Special::kArea, running);
                area = true;
                break;
            case Special::kCross:
                removeChain(r.pos, Special::kCross, running);
                cross = true;
                break;
            case Special::kColour:
                removeChain(r.pos, Special::kColour, running);
                colourEffect = true;
                break;
            // The order matters: the area or cross effect may settle an undecided colour, which
            // the colour effect then clears across the whole board.
            case Special::kSuper:
                removeChain(r.pos, Special::kArea, running);
                removeChain(r.pos, Special::kCross, running);
                removeChain(r.pos, Special::kColour, running);
                all = true;
                break;
            default: break;
        }
    }
    // The tip grows with the number of entries fired in this call, chained ones included: none for
    // 1, tip 0 or 1 for 2, 0 to 3 for 3 or 4, and 4 or 5 from 5 on.
    if (processed == 2) spr_ts(static_cast<int>(kx_rand() & 1), screenMiddle());
    else if (processed == 3 || processed == 4)
        spr_ts(static_cast<int>(kx_rand() & 3), screenMiddle());
    else if (processed >= 5) spr_ts(static_cast<int>((kx_rand() & 1) | 4), screenMiddle());
    // Flags rather than direct calls in the loop, so a long chain plays each effect's sound once
    // at most.
    if (all || area) hNode::s_fsPM(Sound::kAreaEffect);
    if (all || cross) hNode::s_fsPM(Sound::kCrossEffect);
    if (all || colourEffect) hNode::s_fsPM(Sound::kColourEffect);
}

// Clears the piece of one cell hit by an effect fired at `own`. Drop items are immune. The
// running colour of a chain still undecided (8 or more) takes the kind of the first piece hit.
bool mGame::clearByEffect(const POS& cell, int& colour, const POS& own) {
    // A position off the board yields a fresh hole without a piece, so an effect fired in a corner
    // skips what lies outside.
    _gData& c = board[cell];
    mSaga* piece = c.piece;
    if (!c.playable() || !piece || piece->type == PieceKind::kDropItem) return false;
    SagaPushAction(piece);
    // Done before the push below, so a special queued here already carries the settled colour.
    // Nothing checks that the kind is a colour; the colour effect does that itself.
    if (colour >= Special::kUndecidedColour) colour = piece->type;
    // The firing cell is left out, or a special would queue itself and fire twice.
    if (carriesEffect(piece->type, piece->flag) && cell != own)
        activations.push_back(_cData{cell, colour, piece->flag});
    c.state = CellState::kCleared;
    // upSaga() counts this down and then, as nextType is none, marks the cell empty. Only then can
    // a piece fall in.
    c.countdown = CellState::kClearCountdown;
    c.type = PieceKind::kNone;
    c.nextType = PieceKind::kNone;
    c.vacated = false;
    _gpush(piece, false);
    removed(cell, true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The effects

void mGame::removeChain(const POS& pos, int effect, int& colour) {
    switch (effect) {
        case Special::kArea: {
            // Entries 1 to 9 of the shared tpos are copied first, so the loop does not depend on
            // tpos staying unchanged while cells are cleared.
            setTpos(pos, Neighbourhood::kBlock);
            POS block[9];
            for (int i = 0; i < 9; ++i) block[i] = tpos[i + 1];
            for (const POS& p : block)
                if (clearByEffect(p, colour, pos))
                    effectParticle("bao.plist", board[p].tile->position());
            break;
        }
        case Special::kCross: {
            // -1 means no playable cell was met. Holes are skipped but do not end the beam:
            // playable columns 0, 1 and 7 give a beam from 0 to 7.
            int firstX = -1, lastX = -1, firstY = -1, lastY = -1;
            for (int x = 0; x < gwith; ++x) {
                const POS p(x, pos.y);
                if (!board[p].playable()) continue;
                if (firstX < 0) firstX = x;
                lastX = x;
                clearByEffect(p, colour, pos);
            }
            for (int y = 0; y < ghigh; ++y) {
                const POS p(pos.x, y);
                if (!board[p].playable()) continue;
                if (firstY < 0) firstY = y;
                lastY = y;
                clearByEffect(p, colour, pos);
            }
            // The smaller coordinate goes first; beam() relies on this for a positive cell count.
            if (firstX >= 0) beam(true, POS(firstX, pos.y), POS(lastX, pos.y));
            if (firstY >= 0) beam(false, POS(pos.x, firstY), POS(pos.x, lastY));
            break;
        }
        case Special::kColour: {
            // Reached when the colour is undecided or came from a piece that is no colour. With 5
            // colours the remainder is 0 to 4, so the draw is 1 to 5, and the rest of the chain
            // keeps it.
            if (!PieceKind::isColour(colour))
                colour = 1 + static_cast<int>(kx_rand() %
                                              static_cast<uint32_t>(GameRules::colourCount(level)));
            const glint::Point from = ptp(pos);
            auto clearWithFlower = [&](const POS& p) {
                if (!clearByEffect(p, colour, pos)) return;
                const glint::Point to = ptp(p);
                particles.play("flower.plist", fxLayer, from, DrawOrder::kEffect, &to);
            };
            for (int x = 0; x < gwith; ++x)
                for (int y = 0; y < ghigh; ++y) {
                    const POS p(x, y);
                    mSaga* piece = board[p].piece;
                    if (p != pos && piece && piece->type == colour) clearWithFlower(p);
                }
            // The special's own cell goes last and by name, since its piece need not be of the
            // cleared colour.
            clearWithFlower(pos);
            break;
        }
        default: break;
    }
}

// The beam of a cross effect, stretched over the playable span of its row or column.
namespace {

const char* const kRowBeam[3] = {"p34-01.png", "p34-02.png", "p34-03.png"};
const char* const kColumnBeam[3] = {"p34-04.png", "p34-05.png", "p34-06.png"};

// A beam shows for 0.3 s.
glint::FiniteTimeAction* beamRun() {
    return glint::Sequence::create({glint::DelayTime::create(0.3f), glint::Hide::create()});
}

}  // namespace

BeamSprite* mGame::makeBeam(bool horizontal) {
    BeamSprite* b = BeamSprite::create();
    addRunState(b, horizontal ? kRowBeam : kColumnBeam, 3, 0.1f);
    // beam() hands the same tags to reclaim() and casts the result to BeamSprite, so no other kind
    // of sprite may carry them.
    b->setTag(horizontal ? kRowBeamTag : kColumnBeamTag);
    b->setVisible(false);
    b->prepare(beamRun);
    fxLayer->addChild(b, DrawOrder::kEffect);
    return b;
}

void mGame::beam(bool horizontal, const POS& from, const POS& to) {
    // Row beams rest in queue 0, column beams in queue 1. A resting beam is preferred, then a
    // reclaimed one, and a new one is made last.
    hc_queue<BeamSprite*>& resting = restingBeams[horizontal ? 0 : 1];
    BeamSprite* b = resting.empty() ? nullptr : resting.pop_front();
    if (!b) b = static_cast<BeamSprite*>(reclaim(horizontal ? kRowBeamTag : kColumnBeamTag));
    if (!b) {
        b = makeBeam(horizontal);
    } else {
        // Drawn over the effects before it, as a new one would be.
        fxLayer->reorderChild(b, DrawOrder::kEffect);
        b->setStateName("run");
    }
    const glint::Point a = ptp(from), z = ptp(to);
    b->setPosition((a.x + z.x) * 0.5f, (a.y + z.y) * 0.5f);
    // A reused beam still has the stretch of its last span, and the scaling below touches one axis
    // at most.
    b->setScale(1.f);
    // Both ends count: columns 2 to 6 are 5 cells, or 400 units, so a frame 200 units long is
    // scaled by 2.
    const int cells = horizontal ? to.x - from.x + 1 : to.y - from.y + 1;
    glint::SpriteFrame* frame = gameFrame(horizontal ? kRowBeam[0] : kColumnBeam[0]);
    // A missing frame gives length 0, which skips the scaling and its division.
    const float length =
        frame ? (horizontal ? frame->originalSize().width : frame->originalSize().height) : 0.f;
    if (length > 0) {
        const float span = static_cast<float>(cells * BoardLimits::kCellSize);
        if (horizontal) b->setScaleX(span / length);
        else b->setScaleY(span / length);
    }
    b->replay(beamRun);
    queueDisposal(b, 60);
}

// ---------------------------------------------------------------------------------------------
// Booster routines

int mGame::prop_dire(const POS& a, const POS& b) {
    // Gives the direction from a to b as on a number pad, with rows growing upwards: from (4, 4),
    // (3, 5) is 7 and (6, 4) is 6. Distance plays no part, and equal cells give 8.
    if (b.x == a.x) return b.y < a.y ? 2 : 8;
    const int e = b.x < a.x ? 1 : 3;
    if (b.y < a.y) return e;
    if (b.y > a.y) return e + 6;
    return e + 3;
}

void mGame::prepareMarkerBlinks() {
    // Each marker's blink is made once (before play) and run again at every upgrade.
    for (int i = 0; i < 3; ++i)
        if (markers[i] && !markerBlinks[i])
            markerBlinks[i] = glint::RepeatForever::create(glint::Sequence::create(
                {glint::FadeIn::create(0.1f), glint::DelayTime::create(0.2f),
                 glint::FadeOut::create(0.1f), glint::DelayTime::create(0.2f)}));
}

// Swaps the pieces and holds the board for half a second; propts_end() then hides the markers and
// starts my_up again.
void mGame::prop_ts(const POS& cell, mSaga* oldPiece, mSaga* newPiece) {
    _gData& c = board[cell];
    boosterBusy = 1;
    if (oldPiece) {
        prepareMarkerBlinks();
        for (int i = 0; i < 3; ++i) {
            mSaga* m = markers[i];
            if (!m) continue;
            // The stored blink is run again below, so its earlier run has to end first.
            m->stopAllActions();
            m->setPosition(oldPiece->position());
            m->setOpacity(0);
            m->setVisible(true);
            // One blink cycle lasts 0.6 s, so propts_end() hides the markers before it repeats.
            m->runAction(markerBlinks[i].get());
        }
        oldPiece->stopActionByTag(mSaga::kMoveTag);
        oldPiece->runBlinkOut();
        _gpush(oldPiece, false);
    }
    if (newPiece) {
        c.add_b(newPiece);
        c.reset_b(true);
        c.state = CellState::kIdle;
        c.vacated = false;
    }
    effectParticle("sagaup.plist", ptp(cell));
    // Keeps wholeAndIdle() false until propts_end() sets it again.
    settled = 0;
    // Without the main loop nothing falls, matches or counts down during the swap, and the level
    // clock stands still.
    unschedule(&mGame::my_up);
    touchesHeld = true;
    // stopBoosters() cancels the pending end by this same key.
    scheduleOnce(
        glint::ScheduleKey(&mGame::propts_end), [this](float) { propts_end(); }, 0.5f);
}
