#include "glint/action_manager.h"

#include <algorithm>

#include "glint/log.h"
#include "glint/node.h"

namespace glint {

ActionManager* ActionManager::create() { return autoreleased(new ActionManager()); }

ActionManager::ActionManager() { elements_.reserve(256); }

ActionManager::~ActionManager() {
    // Stopping unbinds the actions from nodes that may outlive the manager.
    for (auto& e : elements_) {
        if (!e) continue;
        for (auto& a : e->actions) {
            if (a) a->stop();
        }
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    Element* e = index_.find(static_cast<const Ref*>(target));
    return e && !e->dead ? e : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: %s", action ? "null target" : "null action");
        return;
    }
    if (action->isRunning()) {
        logError(
            "ActionManager::addAction: action %p already runs on node %p; clone() it to "
            "run it again",
            static_cast<void*>(action), static_cast<void*>(action->target()));
        return;
    }
    Element* e = find(target);
    if (!e) {
        std::unique_ptr<Element> fresh;
        Element* old = index_.find(static_cast<const Ref*>(target));
        if (old && old != stepping_) {
            // The target's actions all ended or were stopped in this frame (a motion started
            // again): its element, not swept yet, moves to the end as a new one would, and a
            // hole stays where it was, so stepping order and first steps are as for a new one.
            fresh = std::move(elements_[old->slot]);
        } else if (!spare_.empty()) {
            fresh = std::move(spare_.back());
            spare_.pop_back();
        } else {
            fresh = std::make_unique<Element>();
            // Elements pass from node to node: room for what a busy node runs at once, so that
            // no element grows again in play.
            fresh->actions.reserve(8);
            // The lists an element passes through get room for every element made (twice over
            // in the running list, for the holes of elements that moved to its end).
            if (++elementsMade_ > spare_.capacity()) {
                spare_.reserve(2 * elementsMade_);
                elements_.reserve(4 * elementsMade_);
            }
        }
        fresh->target = target;
        fresh->paused = paused;
        fresh->dead = false;
        fresh->live = 0;
        fresh->actions.clear();
        fresh->slot = elements_.size();
        e = fresh.get();
        index_.set(static_cast<const Ref*>(target), e);
        elements_.push_back(std::move(fresh));
        needsCompact_ = true;
        target->markObserved();
    }
    e->actions.emplace_back(action);
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::dropSlot(Element* e, size_t slot) {
    RefPtr<Action> action = std::move(e->actions[slot]);
    e->actions[slot] = nullptr;
    --e->live;
    if (e->live == 0) e->dead = true;
    needsCompact_ = true;
    if (action) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->target()) return;
    Element* e = find(action->target());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].get() == action) {
            dropSlot(e, i);
            break;
        }
    }
    compactIfIdle();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->tag() == tag) {
            dropSlot(e, i);
            break;
        }
    }
    compactIfIdle();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]) dropSlot(e, i);
    }
    compactIfIdle();
}

void ActionManager::removeAllActions() {
    for (size_t k = 0; k < elements_.size(); ++k) {
        Element* e = elements_[k].get();
        if (!e) continue;
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i]) dropSlot(e, i);
        }
    }
    compactIfIdle();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (const auto& a : e->actions) {
        if (a && a->tag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::runningActionCount(const Node* target) const {
    Element* e = find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::refDestroyed(Ref* dead) {
    Element* e = index_.find(dead);
    if (!e) return;
    index_.erase(dead);
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]) dropSlot(e, i);
    }
    e->target = nullptr;
    e->dead = true;
    compactIfIdle();
}

void ActionManager::update(float dt) {
    if (updating_) {
        logError("ActionManager::update called from inside an action");
        return;
    }
    updating_ = true;
    RefPtr<ActionManager> keepAlive(this);
    // Elements and actions added during the loop lie beyond the counts taken here and wait for
    // the next frame; removed ones become null slots or dead elements.
    size_t count = elements_.size();
    for (size_t k = 0; k < count; ++k) {
        Element* e = elements_[k].get();
        if (!e || e->dead || e->paused) continue;
        stepping_ = e;
        RefPtr<Node> target(e->target);  // a call-back may remove the node from the tree
        size_t n = e->actions.size();
        for (size_t i = 0; i < n; ++i) {
            if (e->dead || e->paused) break;
            RefPtr<Action> action = e->actions[i];
            if (!action) continue;
            action->step(dt);
            if (e->actions[i] == action && action->isDone()) dropSlot(e, i);
        }
    }
    stepping_ = nullptr;
    updating_ = false;
    if (needsCompact_) compact();
}

void ActionManager::compactIfIdle() {
    // Removals only mark slots. Outside an update the sweep runs once enough removals piled up,
    // so tearing down a big scene node by node stays linear.
    if (!updating_ && needsCompact_ && ++removalsSinceSweep_ > elements_.size() / 2 + 16) {
        compact();
    }
}

void ActionManager::compact() {
    needsCompact_ = false;
    removalsSinceSweep_ = 0;
    size_t out = 0;
    for (size_t k = 0; k < elements_.size(); ++k) {
        std::unique_ptr<Element>& e = elements_[k];
        if (!e) continue;  // moved to the end
        std::erase_if(e->actions, [](const RefPtr<Action>& a) { return !a; });
        if (e->dead || e->actions.empty()) {
            if (e->target) index_.erase(static_cast<const Ref*>(e->target), e.get());
            e->target = nullptr;
            e->live = 0;
            spare_.push_back(std::move(e));
        } else {
            e->slot = out;
            if (out != k) elements_[out] = std::move(e);
            ++out;
        }
    }
    elements_.resize(out);
}

}  // namespace glint
