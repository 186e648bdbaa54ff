// game_fx: the nodes the board's effects are made of — score labels, particle bursts and the
// looping animations of the beams — built from the asset pack in one place.
//
// Depends on: the framework's bitmap-font label, particle cache and state sprite.
#pragma once

#include "KXLabelBMFont.h"
#include "KXSprite.h"
#include "mSaga.h"

#include "glint/action.h"
#include "glint/geometry.h"
#include "glint/node.h"
#include "glint/particle_system.h"

#include <vector>

// A bitmap-font label ("font/d-32.fnt", "font/d-64.fnt") in `color`, anchored at its middle.
glint::Node* boardLabel(const char* text, const char* font, glint::Color3B color);
// The board's particle effects, played again: a system whose effect is over (nothing emitted
// any more, no particle left) starts from the beginning for the next effect of its file, so
// clearing cells makes no new system once a few of each kind are about. The systems rest on
// their layer between effects, drawing nothing.
class ParticlePool {
  public:
    // Starts the effect of a description file at `at` on `layer` (draw order z, above the
    // effects started before); with `flyTo`, the emitter flies there in 0.4 s and the effect
    // ends 0.25 s after it arrived.
    void play(const char* file, glint::Node* layer, glint::Point at, int z,
              const glint::Point* flyTo = nullptr);
    // Makes systems of a file until `count` rest on `layer` (with their flight when `flying`),
    // so that play makes none.
    void reserve(const char* file, glint::Node* layer, int z, int count, bool flying = false);
    // Systems kept per file: past this many effects at once, the oldest starts again.
    static constexpr size_t kMaxSystems = 32;
    // Forgets every system (their layer was emptied).
    void clear() { kinds_.clear(); }

  private:
    struct System {
        glint::RefPtr<glint::ParticleSystem> system;
        glint::RefPtr<glint::Action> flight;  // made on the first flight
        glint::Action* move = nullptr;        // inside flight
    };
    struct Kind {
        const char* file;  // compared by content: callers pass literals
        std::vector<System> systems;
        size_t next = 0;  // the oldest of a full kind, to start again
    };
    Kind& kind(const char* file);
    static void makeFlight(System& s);
    System& freeSystem(const char* file, glint::Node* layer, int z);

    std::vector<Kind> kinds_;
};

// Gives a state sprite the state "run" that loops over `count` frames, `frameTime` seconds each.
void addRunState(KXSprite* sprite, const char* const* frames, int count, float frameTime);

// A sprite of the effect layer that plays the same animation again and again and rests, hidden,
// in between: the tip pictures (Base glint::Sprite) and the beams of cross effects (KXSprite).
template <class Base>
class ReplayedSprite : public Base {
  public:
    static ReplayedSprite* create() { return glint::createNode<ReplayedSprite>(); }
    // Shows the sprite and starts its animation from the beginning; `make` makes the animation
    // on the first show.
    template <class Make>
    void replay(Make make) {
        prepare(make);
        this->stopAllActions();
        this->setVisible(true);
        this->runAction(run_.get());
    }
    // Makes the animation now (once), so that the first show makes nothing.
    template <class Make>
    void prepare(Make make) {
        if (!run_) run_ = make();
    }
    // Stops and hides the sprite until its next show.
    void rest() {
        this->stopAllActions();
        this->setVisible(false);
    }

  private:
    glint::RefPtr<glint::Action> run_;
};
using TipSprite = ReplayedSprite<glint::Sprite>;
using BeamSprite = ReplayedSprite<KXSprite>;

// A score label to be shown again and again: text, colour, place and flight are set anew each
// time, so a cascade that scores every cleared piece makes no new label once a few are resting.
class ScoreLabel : public KXLabelBMFont {
  public:
    // A resting (hidden) label in the font.
    static ScoreLabel* create(const char* font);
    // Shows text in colour with its anchor at `at`; with grow > 0 it starts at scale 0.75 and
    // grows to `grow` in 0.5 s. It flies to `to` while fading out, in 0.75 s.
    void show(const char* text, glint::Color3B colour, glint::Point at, glint::Point anchor,
              float grow, glint::Point to);
    // Stops and hides the label until its next use.
    void rest();

  private:
    KXLabelBMFont* glow_ = nullptr;  // the halo behind the text, a child
    glint::RefPtr<glint::Action> fly_;
    glint::Action* flight_ = nullptr;       // the move inside fly_, aimed at each show
    glint::RefPtr<glint::Action> grow_[2];  // to 1.0 and to 1.25
};

// The burst of a cleared piece as the effects library draws it (JXaction_class::xiaochuGame): a
// flash for 0.5 s, then the piece's two halves tumbling away to the left and right for 0.75 s.
// Its sprites and motions are kept and played again for the next piece, with new random
// distances each time, drawn from the framework's generator when the halves start (so the
// generator's sequence is the library's); the halves' moves add up, so a half jiggles while it
// falls.
class PieceBurst : public glint::Node {
  public:
    static PieceBurst* create();
    bool init() override;
    // Plays the burst of a colour piece (its halves after its picture) where it stands.
    void play(const mSaga* piece);
    // Whether the burst is still playing.
    bool busy() const { return busy_; }

  private:
    // The halves of a colour piece's picture (kind 1-7, flag 0-4), looked up once.
    glint::SpriteFrame* halfFrame(const mSaga* piece, int side);
    // Draws the halves' distances and sets them moving, 0.5 s into the burst.
    void startHalves();

    glint::RefPtr<glint::SpriteFrame> halfFrames_[PieceKind::kLastColour + 1][Special::kSuper + 1]
                                                 [2];
    KXSprite* flash_ = nullptr;
    glint::Sprite* halves_[2] = {};
    glint::RefPtr<glint::Action> flashRun_;
    glint::RefPtr<glint::Action> start_;
    glint::RefPtr<glint::Action> halfRun_[2];
    glint::Action* shifts_[2][5] = {};  // per half: two jiggles, three falls
    bool busy_ = false;
};

// One of the booster's selection lights: it runs from its point of the outline through the next
// two, jumps back and runs again, while its colour cycles through eight colours of 0.13 s.
// Both motions are made on its first show and run again on later ones (the colours aimed anew),
// so arming a booster again makes no new node or action.
class BoosterLight : public glint::Sprite {
  public:
    // A hidden light on `frame`, with a course and tints of its own to be aimed before it runs.
    static BoosterLight* create(glint::SpriteFrame* frame);
    // Sets its course: from `at` to `next` and `afterNext`, then back at `at`.
    void aim(glint::Point at, glint::Point next, glint::Point afterNext);
    // Shows the light at its point running its course, tinted through `colours` (eight).
    void start(const glint::Color3B* colours);
    // Stops and hides the light.
    void rest();

  private:
    glint::Point at_;
    glint::RefPtr<glint::Action> run_;
    glint::RefPtr<glint::Action> cycle_;
    glint::Action* legs_[2] = {};          // inside run_: the moves to next and afterNext
    glint::Action* homecoming_ = nullptr;  // inside run_: the jump back to at
};

// A for-ever cycle of tints of 0.13 s each through eight colours, whose colours can be aimed
// anew before it runs again.
glint::Action* colourCycle(const glint::Color3B* colours);
void aimColourCycle(glint::Action* cycle, const glint::Color3B* colours);
