// Glint scheduler: per-frame updates with priorities, interval timers and one-shot callbacks,
// all paused and resumed per target.
//
// Depends on: ref.h.
//
// Design decisions:
// - A tick runs, in this order: the per-frame updates sorted by priority (lowest first; equal
//   priorities in the order they were scheduled), then the timers, target by target in the
//   order targets first scheduled anything, each target's timers in scheduling order. The order
//   never depends on addresses, so runs are reproducible.
// - Anything may be scheduled or unscheduled from inside a callback, for the running target or
//   any other. Removals take effect at once (a removed callback is not called again, not even
//   later in the same tick); additions made during a tick start with the next tick.
// - Targets are not owned. They are retained for the duration of each call, so a callback may
//   remove the last reference to its own target; a target that dies is dropped from the
//   scheduler by its destructor.
// - Time is accumulated in double precision and compared with a tolerance (timeReached), so
//   twelve frames of 1/60 s really complete 0.2 s.
// - A steady tick allocates nothing: storage only grows when callbacks are added.
// - tick() is virtual so a subclass can reshape the frame interval (a clamp after a stall) and
//   then call Scheduler::tick.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "glint/ref.h"
#include "glint/ref_index.h"

namespace glint {

// Callback of a per-frame update or a timer; receives the seconds since its previous call.
using ScheduleCallback = std::function<void(float)>;

// `times` value of a timer that never stops by itself.
inline constexpr unsigned kRepeatForever = UINT_MAX;
// Priority of the action manager's update: before every other per-frame update.
inline constexpr int kActionManagerPriority = INT_MIN;

// Whether `elapsed` seconds have reached `target` seconds, forgiving the rounding that adding
// up float frame intervals brings (about a microsecond per second).
inline bool timeReached(double elapsed, double target) {
    return elapsed + 1e-6 + target * 1e-6 >= target;
}

// Names one timer of a target so it can be replaced or unscheduled: made from a member function
// pointer (`&Board::tick`) or from a text (`ScheduleKey::named("blink")`).
class ScheduleKey {
  public:
    constexpr ScheduleKey() = default;

    // Key of a member function; the class is part of the key.
    template <class C, class R, class... A>
    ScheduleKey(R (C::*method)(A...)) {
        static_assert(sizeof(method) <= sizeof(words_[0]) * 2, "unexpected member pointer size");
        std::memcpy(words_, &method, sizeof(method));
        words_[2] = uint64_t(typeid(C).hash_code()) | 1u;
    }
    static ScheduleKey named(std::string_view name);

    bool operator==(const ScheduleKey&) const = default;
    // Whether this is the empty key.
    bool isNull() const { return words_[0] == 0 && words_[1] == 0 && words_[2] == 0; }

  private:
    uint64_t words_[3] = {0, 0, 0};
};

// Runs the callbacks of a frame. The director owns one; a subclass may replace it.
class Scheduler : public Ref, private detail::RefObserver {
  public:
    // A new, empty scheduler (autoreleased).
    static Scheduler* create();

    Scheduler();
    ~Scheduler() override;

    // Advances every callback by `dt` seconds. Override to change the interval, then call this.
    virtual void tick(float dt);

    // ------------------------------------------------------------------ per-frame updates

    // Calls `fn` every tick, ordered by `priority` (lowest first). One update per target; a
    // second one is refused with a warning. `paused` applies when the target is new here.
    void scheduleUpdate(Ref* target, int priority, bool paused, ScheduleCallback fn);
    // Removes the target's per-frame update.
    void unscheduleUpdate(Ref* target);
    // Whether the target has a per-frame update.
    bool hasUpdate(const Ref* target) const;

    // ------------------------------------------------------------------ timers

    // Calls `fn` every `interval` seconds (0: every tick), `times` times in all (kRepeatForever:
    // until unscheduled). The first call comes after `delay` seconds when delay > 0, else after
    // one interval. Scheduling an existing key again replaces that timer. `paused` applies when
    // the target is new here.
    void schedule(Ref* target, ScheduleKey key, ScheduleCallback fn, float interval = 0.f,
                  unsigned times = kRepeatForever, float delay = 0.f, bool paused = false);
    // Calls `fn` once after `delay` seconds (0: on the next tick).
    void scheduleOnce(Ref* target, ScheduleKey key, ScheduleCallback fn, float delay,
                      bool paused = false);
    // Removes one timer; unknown keys are ignored.
    void unschedule(Ref* target, ScheduleKey key);
    // Whether the target has a live timer with this key.
    bool isScheduled(const Ref* target, ScheduleKey key) const;

    // ------------------------------------------------------------------ targets

    // Removes the target's update and all its timers.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    // Stops calling the target's callbacks until resumed (they keep their progress).
    void pauseTarget(Ref* target);
    // Calls the target's callbacks again.
    void resumeTarget(Ref* target);
    // Whether the target is paused (false for unknown targets).
    bool isTargetPaused(const Ref* target) const;
    // Number of live timers and updates (for diagnostics and tests).
    size_t callbackCount() const;

  private:
    struct Timer {
        ScheduleKey key;
        ScheduleCallback fn;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned remaining = kRepeatForever;
        bool waitingDelay = false;
        bool dead = false;
    };
    struct Target {
        Ref* ref = nullptr;
        bool paused = false;
        bool dead = false;
        bool hasUpdate = false;
        std::vector<Timer> timers;
    };
    struct Update {
        Target* owner = nullptr;
        int priority = 0;
        uint64_t order = 0;
        ScheduleCallback fn;
        bool dead = false;
    };
    struct PendingTimer {
        Target* owner = nullptr;
        Timer timer;
    };

    void refDestroyed(Ref* dead) override;
    Target* find(const Ref* target) const;
    Target* findOrAdd(Ref* target, bool paused);
    Timer* liveTimer(Target* t, ScheduleKey key);
    void removeTarget(Target* t);
    void compactIfIdle();
    void compact();
    void mergePending();
    static void invoke(Ref* target, const ScheduleCallback& fn, float dt);

    std::vector<std::unique_ptr<Target>> targets_;
    detail::RefIndex<Target> index_;
    std::vector<Update> updates_;
    std::vector<Update> pendingUpdates_;
    std::vector<PendingTimer> pendingTimers_;
    std::vector<std::unique_ptr<Target>> spareTargets_;
    uint64_t nextOrder_ = 0;
    size_t removalsSinceSweep_ = 0;
    bool ticking_ = false;
    bool needsCompact_ = false;
};

}  // namespace glint
