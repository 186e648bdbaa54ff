/*
 * Calls per-frame updates and interval timers for reference-counted targets that it does not keep
 * alive. Each target has one Target record, found by address through index_, which carries the
 * pause flag and the timers, while updates sit in one list sorted by priority. During a tick
 * nothing is inserted into or erased from the lists being called: additions of callbacks wait in
 * the pending lists and removals only set dead flags. After the loops tick merges the pending
 * entries and then sweeps out the dead ones. Emptied records are kept as spares and reused.
 */
#include "glint/scheduler.h"

#include <algorithm>

#include "glint/hash.h"
#include "glint/log.h"

namespace glint {

ScheduleKey ScheduleKey::named(std::string_view name) {
    // FNV-1a over the text plus its length; the third word tells name keys from method keys
    // (those always have its lowest bit set).
    ScheduleKey key;
    key.words_[0] = Fnv1a().text(name).value();
    key.words_[1] = name.size();
    key.words_[2] = 2;
    return key;
}

Scheduler* Scheduler::create() { return autoreleased(new Scheduler()); }

Scheduler::Scheduler() {
    updates_.reserve(64);
    targets_.reserve(64);
}

Scheduler::~Scheduler() = default;

// Takes the target by value from the record, because the record's ref may be cleared while fn
// runs. The final release may destroy the target and so lead into refDestroyed.
void Scheduler::invoke(Ref* target, const ScheduleCallback& fn, float dt) {
    // The callback may drop the last reference to its own target.
    target->retain();
    fn(dt);
    target->release();
}

Scheduler::Target* Scheduler::find(const Ref* target) const {
    Target* t = index_.find(target);
    return t && !t->dead ? t : nullptr;
}

// The paused argument counts only when a record is made; an existing record keeps its own state,
// which pauseTarget and resumeTarget change.
Scheduler::Target* Scheduler::findOrAdd(Ref* target, bool paused) {
    if (Target* t = find(target)) return t;
    // Also reached when a live object had everything unscheduled and is scheduled again before the
    // sweep.
    if (Target* old = index_.find(target)) {
        // A dead record of the same address waits for compaction (the object died and another
        // was born at its address within one tick): give it a fresh identity.
        old->ref = nullptr;
        index_.erase(target);
    }
    std::unique_ptr<Target> t;
    if (!spareTargets_.empty()) {
        t = std::move(spareTargets_.back());
        spareTargets_.pop_back();
    } else {
        t = std::make_unique<Target>();
        // Targets pass from object to object: room for a few timers, so that none grows in play.
        t->timers.reserve(4);
    }
    t->ref = target;
    t->paused = paused;
    t->dead = false;
    t->hasUpdate = false;
    t->timers.clear();
    Target* raw = t.get();
    targets_.push_back(std::move(t));
    index_.set(target, raw);
    target->markObserved();
    return raw;
}

// Looks in the pending list too, so a timer added earlier in the same tick can be found, replaced
// or unscheduled.
Scheduler::Timer* Scheduler::liveTimer(Target* t, ScheduleKey key) {
    for (Timer& timer : t->timers) {
        if (!timer.dead && timer.key == key) return &timer;
    }
    for (PendingTimer& p : pendingTimers_) {
        if (p.owner == t && !p.timer.dead && p.timer.key == key) return &p.timer;
    }
    return nullptr;
}

// ------------------------------------------------------------------------------ updates

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, ScheduleCallback fn) {
    if (!target || !fn) {
        logError("Scheduler::scheduleUpdate: %s", target ? "empty callback" : "null target");
        return;
    }
    Target* t = findOrAdd(target, paused);
    if (t->hasUpdate) {
        logWarning("Scheduler::scheduleUpdate: target %p already has a per-frame update",
                   static_cast<void*>(target));
        return;
    }
    t->hasUpdate = true;
    Update u{t, priority, nextOrder_++, std::move(fn), false};
    if (ticking_) {
        pendingUpdates_.push_back(std::move(u));
        return;
    }
    // upper_bound places the entry after those of equal priority, so equal priorities run in the
    // order they were scheduled and lower numbers run first.
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), u,
                         [](const Update& a, const Update& b) { return a.priority < b.priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    Target* t = find(target);
    if (!t || !t->hasUpdate) return;
    t->hasUpdate = false;
    // The entry is only marked, since tick may be inside its callback at this moment. Pending
    // entries have not started, so they can be erased at once.
    for (Update& u : updates_) {
        if (u.owner == t) u.dead = true;
    }
    std::erase_if(pendingUpdates_, [t](const Update& u) { return u.owner == t; });
    needsCompact_ = true;
    compactIfIdle();
}

bool Scheduler::hasUpdate(const Ref* target) const {
    Target* t = find(target);
    return t && t->hasUpdate;
}

// ------------------------------------------------------------------------------ timers

void Scheduler::schedule(Ref* target, ScheduleKey key, ScheduleCallback fn, float interval,
                         unsigned times, float delay, bool paused) {
    // Zero repetitions must not get through: tick decrements remaining before comparing it with
    // zero, and an unsigned zero would wrap round.
    if (!target || !fn || times == 0) {
        logError("Scheduler::schedule: %s",
                 !target ? "null target" : (!fn ? "empty callback" : "zero repetitions"));
        return;
    }
    Target* t = findOrAdd(target, paused);
    Timer timer;
    timer.key = key;
    timer.fn = std::move(fn);
    timer.interval = std::max(0.f, interval);
    timer.delay = std::max(0.f, delay);
    timer.waitingDelay = delay > 0.f;
    timer.remaining = times;
    if (Timer* existing = liveTimer(t, key)) {
        // Replacing in place would move a callback that may be running right now.
        existing->dead = true;
        needsCompact_ = true;
    }
    if (ticking_) {
        pendingTimers_.push_back({t, std::move(timer)});
    } else {
        // The timer goes in before the sweep. The other way round, a record with nothing else in
        // it would be recycled while t still points at it.
        t->timers.push_back(std::move(timer));
        compactIfIdle();
    }
}

void Scheduler::scheduleOnce(Ref* target, ScheduleKey key, ScheduleCallback fn, float delay,
                             bool paused) {
    schedule(target, key, std::move(fn), 0.f, 1, delay, paused);
}

void Scheduler::unschedule(Ref* target, ScheduleKey key) {
    Target* t = find(target);
    if (!t) return;
    if (Timer* timer = liveTimer(t, key)) {
        timer->dead = true;
        needsCompact_ = true;
        compactIfIdle();
    }
}

bool Scheduler::isScheduled(const Ref* target, ScheduleKey key) const {
    Target* t = find(target);
    // liveTimer is not const because it hands out a writable pointer; nothing is changed here.
    return t && const_cast<Scheduler*>(this)->liveTimer(t, key) != nullptr;
}

// ------------------------------------------------------------------------------ targets

void Scheduler::removeTarget(Target* t) {
    t->dead = true;
    for (Timer& timer : t->timers) timer.dead = true;
    if (t->hasUpdate) {
        t->hasUpdate = false;
        for (Update& u : updates_) {
            if (u.owner == t) u.dead = true;
        }
        std::erase_if(pendingUpdates_, [t](const Update& u) { return u.owner == t; });
    }
    std::erase_if(pendingTimers_, [t](const PendingTimer& p) { return p.owner == t; });
    needsCompact_ = true;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (Target* t = find(target)) {
        removeTarget(t);
        compactIfIdle();
    }
}

void Scheduler::unscheduleAll() {
    for (auto& t : targets_) {
        if (!t->dead) removeTarget(t.get());
    }
    compactIfIdle();
}

void Scheduler::pauseTarget(Ref* target) {
    if (Target* t = find(target)) t->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (Target* t = find(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    Target* t = find(target);
    return t && t->paused;
}

size_t Scheduler::callbackCount() const {
    size_t n = 0;
    for (const auto& t : targets_) {
        if (t->dead) continue;
        n += t->hasUpdate ? 1 : 0;
        for (const Timer& timer : t->timers) n += timer.dead ? 0 : 1;
    }
    // Pending timers are counted apart, while a pending update is already covered by hasUpdate.
    for (const PendingTimer& p : pendingTimers_) n += p.timer.dead ? 0 : 1;
    return n;
}

void Scheduler::refDestroyed(Ref* dead) {
    // Searches index_ directly, as find would hide a record already marked dead, and its address
    // must leave the index as well before another object can take it.
    Target* t = index_.find(dead);
    if (!t) return;
    removeTarget(t);
    t->ref = nullptr;
    index_.erase(dead);
    compactIfIdle();
}

// ------------------------------------------------------------------------------ the tick

void Scheduler::tick(float dt) {
    if (ticking_) {
        logError("Scheduler::tick called from inside a tick; ignored");
        return;
    }
    ticking_ = true;
    RefPtr<Scheduler> keepAlive(this);  // a callback may replace the director's scheduler

    // The size cannot change during this loop, as new updates go to pendingUpdates_ and first run
    // in the next tick.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Update& u = updates_[i];
        if (u.dead || u.owner->paused) continue;
        invoke(u.owner->ref, u.fn, dt);
    }

    for (size_t ti = 0; ti < targets_.size(); ++ti) {
        // A callback may add targets and make targets_ reallocate, but the record itself stays
        // where it is behind its unique_ptr.
        Target* t = targets_[ti].get();
        for (size_t k = 0; k < t->timers.size(); ++k) {
            // Checked before every timer, because the previous callback may have paused or removed
            // this target.
            if (t->dead || t->paused) break;
            Timer& timer = t->timers[k];
            if (timer.dead) continue;
            timer.elapsed += dt;
            // The delay applies to the first call only; after that the interval counts.
            double due = timer.waitingDelay ? timer.delay : timer.interval;
            if (!timeReached(timer.elapsed, due)) continue;
            double passed = timer.elapsed;
            // Keep the remainder so the rhythm does not drift, but never fire twice in a tick.
            timer.elapsed = std::max(0.0, timer.elapsed - due);
            // With interval 0.5, reaching 0.6 fires and carries 0.1 over. After a stall of 1.2 the
            // remainder 0.7 is a whole interval or more, so it is dropped, and the one call still
            // receives 1.2.
            if (timer.interval <= 0.0 || timer.elapsed >= timer.interval) timer.elapsed = 0.0;
            timer.waitingDelay = false;
            if (timer.remaining != kRepeatForever && --timer.remaining == 0) {
                timer.dead = true;  // before the call, so the callback may schedule it again
                needsCompact_ = true;
            }
            invoke(t->ref, timer.fn, float(passed));
        }
    }

    ticking_ = false;
    // Merging comes before the sweep, since a record whose only timer is still pending looks empty
    // and would be recycled under it.
    mergePending();
    if (needsCompact_) compact();
}

void Scheduler::mergePending() {
    if (!pendingUpdates_.empty()) {
        for (Update& u : pendingUpdates_) {
            auto pos = std::upper_bound(
                updates_.begin(), updates_.end(), u,
                [](const Update& a, const Update& b) { return a.priority < b.priority; });
            updates_.insert(pos, std::move(u));
        }
        pendingUpdates_.clear();
    }
    if (!pendingTimers_.empty()) {
        for (PendingTimer& p : pendingTimers_) {
            if (!p.owner->dead && !p.timer.dead) p.owner->timers.push_back(std::move(p.timer));
        }
        pendingTimers_.clear();
    }
}

void Scheduler::compactIfIdle() {
    // Removals only mark entries. Outside a tick the sweep runs once enough removals piled up,
    // so tearing down a big scene node by node stays linear.
    if (!ticking_ && needsCompact_ && ++removalsSinceSweep_ > targets_.size() / 2 + 16) {
        compact();
    }
}

void Scheduler::compact() {
    needsCompact_ = false;
    removalsSinceSweep_ = 0;
    // Dead updates go first, since they point at records that the loop below may hand to
    // spareTargets_ for another object.
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    size_t out = 0;
    for (size_t i = 0; i < targets_.size(); ++i) {
        std::unique_ptr<Target>& t = targets_[i];
        std::erase_if(t->timers, [](const Timer& timer) { return timer.dead; });
        bool empty = t->dead || (!t->hasUpdate && t->timers.empty());
        if (empty) {
            // A record whose ref was cleared no longer owns an index entry; its old address may
            // already belong to a newer record.
            if (t->ref) index_.erase(t->ref, t.get());
            t->ref = nullptr;
            t->timers.clear();
            spareTargets_.push_back(std::move(t));
        } else {
            // Live records close up towards the front in their old order, and the resize below
            // cuts off the emptied pointers left behind.
            if (out != i) targets_[out] = std::move(t);
            ++out;
        }
    }
    targets_.resize(out);
}

}  // namespace glint
