/*
 * Recording and replaying share one frame count, and both sides rest on it. While a bot plays, the
 * recorder stamps each touch the dispatcher reports with the frames run so far and hashes the
 * level state at fixed intervals. On playback the feeder sends a touch once that many frames have
 * run, before the next one, and compares the hashes after it. A session drives the feeder in a
 * loop, or the director's frame pumps drive it for a replay on show.
 */
#include "replay_run.h"

#include "record/PageData.h"
#include "run_clock.h"
#include "screens/PageGame.h"
#include "screens/screen_parts.h"
#include "shell/game_view.h"
#include "state_hash.h"

#include "glint/director.h"
#include "glint/view.h"

#include <cmath>
#include <cstdio>

namespace {

// The run clock's first second when the caller names none (2026-01-01 00:00:00 UTC).
constexpr int64_t kDefaultClockStart = 1767225600;

void send(const ReplayTouch& t) {
    glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
    switch (t.phase) {
        case glint::TouchPhase::Began: touches.touchDown(t.id, t.at); break;
        case glint::TouchPhase::Moved: touches.touchMove(t.id, t.at); break;
        case glint::TouchPhase::Ended: touches.touchUp(t.id, t.at); break;
        case glint::TouchPhase::Cancelled: touches.touchCancel(t.id, t.at); break;
    }
}

}  // namespace

bool recordAttempt(const ScreenDef& screen, const AttemptDef& attempt, AttemptResult& result,
                   Replay& replay, std::string& error) {
    ScreenDef def = screen;
    def.memoryOnly = true;
    if (def.virtualClockStart == 0) def.virtualClockStart = kDefaultClockStart;
    // The new record is made here rather than left to the session, so that the replay can store
    // the very record the attempt starts from.
    if (!def.record) {
        PlayerRecord fresh;
        fresh.reset();
        def.record = fresh;
    }
    replay = Replay{};
    replay.level = def.level;
    replay.bot = attempt.style;
    replay.boosters = attempt.boosters;
    replay.playOn = attempt.playOn;
    replay.maxFrames = attempt.maxFrames;
    replay.clockStart = def.virtualClockStart;
    replay.window = def.window;
    replay.record = *def.record;

    LevelSession session;
    if (!session.open(def, &error)) return false;
    // Made once the session is open, so touches are kept from here on and frames count from 0.
    ReplayRecorder recorder(replay);
    AttemptDef watched = attempt;
    watched.afterFrame = [&](uint64_t run) {
        // The recorder goes first, so the hash is taken before the caller's hook can change the
        // level.
        recorder.afterFrame();
        if (attempt.afterFrame) attempt.afterFrame(run);
    };
    result = playAttempt(session, watched);
    recorder.finish(result.moves, result.boostersUsed);
    return true;
}

// ---------------------------------------------------------------------------------------------
// ReplayRecorder

ReplayRecorder::ReplayRecorder(Replay& replay) : replay_(replay) {
    // The dispatcher holds a bare pointer to this recorder until the destructor clears it.
    glint::Director::instance().touchDispatcher().setInputObserver(&ReplayRecorder::observe, this);
}

ReplayRecorder::~ReplayRecorder() {
    glint::Director::instance().touchDispatcher().setInputObserver(nullptr, nullptr);
}

// Every touch the dispatcher receives, with the frames run before it.
void ReplayRecorder::observe(void* self, glint::TouchPhase phase, int id, glint::Point at) {
    auto* r = static_cast<ReplayRecorder*>(self);
    // A touch before the first frame is stamped 0; one that comes after the hash of frame 60 is
    // stamped 60.
    r->replay_.touches.push_back(ReplayTouch{r->frames_, phase, id, at});
}

void ReplayRecorder::afterFrame() {
    ++frames_;
    // The hash at index i belongs to frame 60 * (i + 1): 130 frames leave two, for 60 and 120, and
    // the end hash covers the rest.
    if (frames_ % Replay::kHashInterval == 0) replay_.hashes.push_back(levelStateHash());
}

void ReplayRecorder::finish(int moves, int boostersUsed) {
    replay_.frames = frames_;
    // Taken anew even when the last frame was a multiple of 60, since touches after that frame may
    // have changed the state.
    replay_.endHash = levelStateHash();
    replay_.moves = moves;
    replay_.boostersUsed = boostersUsed;
}

// ---------------------------------------------------------------------------------------------
// ReplayShow

ReplayShow::ReplayShow(const Replay& replay, End onEnd)
    : replay_(replay), onEnd_(std::move(onEnd)), feeder_(replay) {}

ReplayShow::~ReplayShow() { run_clock::stop(); }

void ReplayShow::prepare() {
    // Memory-only mode comes before the shared record is overwritten with the replay's.
    PageData::useMemoryOnly();
    *PageData::shareData() = replay_.record;
    run_clock::start(replay_.clockStart);
}

void ReplayShow::install() {
    glint::Director& director = glint::Director::instance();
    // The two pumps enclose a frame: touches go in before the update, and the clock and checks
    // move on after the draw.
    director.addFramePump(glint::PumpPhase::BeforeUpdate, [this] { beforeFrame(); });
    director.addFramePump(glint::PumpPhase::AfterDraw, [this] { afterFrame(); });
}

void ReplayShow::beforeFrame() {
    if (feeder_.finished()) return;
    // Tells afterFrame whether this frame belongs to the recording. With 2 recorded frames the
    // third call ends the replay and leaves it false, so that frame is neither counted nor
    // checked.
    fed_ = feeder_.feed();
    if (fed_) return;
    // Sends the last touches and compares the end hash, so it must precede the verdict printed
    // below.
    feeder_.finish();
    // The last frame stays on the screen; nothing moves any more.
    glint::Director::instance().pause();
    if (feeder_.hashesMatch())
        std::printf("Orvanta Burst replay: %llu frames, hashes match\n",
                    static_cast<unsigned long long>(feeder_.framesRun()));
    else
        std::printf("Orvanta Burst replay: %llu frames, hashes differ from frame %llu on\n",
                    static_cast<unsigned long long>(feeder_.framesRun()),
                    static_cast<unsigned long long>(feeder_.firstMismatch()));
    std::fflush(stdout);
    if (onEnd_) onEnd_(feeder_);
}

void ReplayShow::afterFrame() {
    if (!fed_) return;
    run_clock::advance();
    feeder_.check();
    fed_ = false;
}

void useReplayView(const Replay& replay) {
    glint::View& view = glint::Director::instance().view();
    setUpGameView(view);
    const glint::Size design = screen::kDesignSize;
    // Equal aspects give equal cross products: a window at half the design's width and height
    // yields 0, while one unit more of width alone adds the design's whole height.
    const bool designShape =
        std::fabs(replay.window.width * design.height - replay.window.height * design.width) < 0.5f;
    if (designShape) view.setDesignResolution(design, glint::ResolutionPolicy::ShowAll);
}

ScreenDef replayScreen(const Replay& replay) {
    ScreenDef def;
    def.level = replay.level;
    def.window = replay.window;
    def.memoryOnly = true;
    def.record = replay.record;
    def.virtualClockStart = replay.clockStart;
    return def;
}

// ---------------------------------------------------------------------------------------------
// ReplayFeeder

void ReplayFeeder::feedUpTo(uint64_t frame) {
    if (PageGame* page = PageGame::pgame; page != page_ && page && page->gameBoard()) {
        // As the bot's player does: the rules are checked on the board of the newest screen.
        page_ = page;
        // A new screen brings a new board, so the old checker is replaced before any touch is
        // sent.
        invariants_ = std::make_unique<BoardInvariants>(*page->gameBoard());
    }
    const std::vector<ReplayTouch>& touches = replay_.touches;
    // Touches must be in frame order, because next_ only moves forward. With stamps 0, 0 and 312,
    // the first call sends two and the third waits until 312 frames have run.
    for (; next_ < touches.size() && touches[next_].frame <= frame; ++next_) send(touches[next_]);
}

bool ReplayFeeder::feed() {
    // With 120 recorded frames this lets counts 0 to 119 through; touches stamped 120 are left for
    // finish().
    if (frames_ >= replay_.frames) return false;
    feedUpTo(frames_);
    return true;
}

void ReplayFeeder::check() {
    // Counted first, so the checks below use the number of the frame just run, as the recorder
    // does.
    ++frames_;
    // Only while the board they watch is alive (a screen gone in the frame took it along).
    if (invariants_ && PageGame::pgame == page_) invariants_->check(frames_);
    if (frames_ % Replay::kHashInterval == 0 && hashes_ < replay_.hashes.size())
        compare(replay_.hashes[hashes_++]);
}

void ReplayFeeder::finish() {
    // A second call must not compare the end hash again.
    if (finished_) return;
    feedUpTo(frames_);
    compare(replay_.endHash);
    finished_ = true;
}

void ReplayFeeder::compare(uint64_t recorded) {
    // Keeps the first mismatch and computes no hash after it. As 0 means none, a wrong end hash in
    // a replay of no frames is reported as frame 1.
    if (mismatch_ == 0 && levelStateHash() != recorded) mismatch_ = frames_ ? frames_ : 1;
}

bool replayAttempt(const Replay& replay, ReplayedAttempt& out, std::string& error) {
    LevelSession session;
    if (!session.open(replayScreen(replay), &error)) return false;
    ReplayFeeder feeder(replay);
    while (feeder.feed()) {
        session.frames(1);
        feeder.check();
    }
    feeder.finish();
    // Read after finish(), since the touches sent there can still change what the level shows.
    out.result = readAttempt(session);
    out.result.frames = feeder.framesRun();
    // Counted from the touches played, so an edited touch list shows in the moves as well.
    out.result.moves = countMoves(replay.touches);
    out.result.boostersUsed = replay.boostersUsed;
    // Null when no screen with a board was seen while feeding; the result then keeps its own
    // values.
    if (const BoardInvariants* inv = feeder.invariants()) {
        out.result.violations = inv->violations();
        out.result.violationCount = inv->violationCount();
    }
    out.hashesMatch = feeder.hashesMatch();
    out.firstMismatch = feeder.firstMismatch();
    return true;
}
