// Glint action manager: steps every running action once per frame.
//
// Depends on: ref.h, action.h, scheduler.h (it runs as a per-frame update).
//
// Design decisions:
// - The director schedules it on its scheduler at kActionManagerPriority, so actions move before
//   any node's own update sees the frame.
// - Nodes are stepped in the order they first got an action, each node's actions in the order
//   they were run: reproducible, independent of addresses.
// - The target is retained while its actions are stepped (a call-back may remove the node from
//   the tree); targets are not owned otherwise, and a node that dies loses its actions.
// - Actions run during the manager's own step (from a call-back) take their first step on the
//   next frame, like actions run from any update that comes after the manager.
// - Elements of finished nodes are recycled, and a node whose actions ended and that starts
//   another in the same frame keeps its element, so steady animation allocates nothing. The
//   lists grow only when a new element is made, so once as many nodes have animated at once as
//   play needs, nothing allocates however they start and stop.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "glint/action.h"
#include "glint/ref.h"
#include "glint/ref_index.h"

namespace glint {

class Node;

// Owns the running actions of all nodes.
class ActionManager : public Ref, private detail::RefObserver {
  public:
    // A new, empty manager (autoreleased).
    static ActionManager* create();

    ActionManager();
    ~ActionManager() override;

    // Starts `action` on `target`; `paused` applies when the target has no actions yet.
    // Refused with a diagnostic when either is null or the action already runs.
    void addAction(Action* action, Node* target, bool paused);
    // Stops and drops one action; unknown actions are ignored.
    void removeAction(Action* action);
    // Stops and drops the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    // Stops and drops every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    // Stops and drops every action.
    void removeAllActions();
    // The first running action of `target` with `tag`, or null.
    Action* actionByTag(int tag, const Node* target) const;
    // How many actions `target` is running.
    size_t runningActionCount(const Node* target) const;
    // Stops stepping the target's actions (they keep their progress).
    void pauseTarget(Node* target);
    // Steps the target's actions again.
    void resumeTarget(Node* target);
    // Whether the target's actions are paused.
    bool isTargetPaused(const Node* target) const;

    // Steps every action by `dt`; the director's scheduler calls it once per frame.
    void update(float dt);

  private:
    struct Element {
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
        size_t live = 0;
        size_t slot = 0;                      // where it stands in elements_
        std::vector<RefPtr<Action>> actions;  // null slots are removed actions
    };

    void refDestroyed(Ref* dead) override;
    Element* find(const Node* target) const;
    void dropSlot(Element* e, size_t slot);
    void compactIfIdle();
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;  // null: an element that moved to the end
    detail::RefIndex<Element> index_;                 // keyed by the node's Ref base
    std::vector<std::unique_ptr<Element>> spare_;
    size_t elementsMade_ = 0;
    size_t removalsSinceSweep_ = 0;
    const Element* stepping_ = nullptr;  // the element update() is stepping
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace glint
