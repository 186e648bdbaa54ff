// Glint autorelease pools: deferred release of objects that `create` functions hand out.
//
// Depends on: ref.h.
//
// Design decisions:
// - Pools form a stack; Ref::autorelease() goes to the innermost one. The engine keeps one
//   base pool for the life of the process; the director drains it at the end of every frame.
// - A scoped AutoreleasePool drains when it goes out of scope (handy in tools and tests that
//   create objects outside the frame loop).
// - Draining keeps its storage, so a steady frame rate of creations does not allocate; objects
//   autoreleased by destructors during a drain are released in the same drain.
#pragma once

#include <cstddef>
#include <vector>

#include "glint/ref.h"

namespace glint {

// A scope whose autoreleased objects are released when it ends (or when drain() is called).
class AutoreleasePool {
  public:
    // Pushes this pool on the pool stack.
    AutoreleasePool();
    // Drains and pops the pool. Pools must be destroyed in reverse order of creation.
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Queues one release of `object` for the next drain.
    void add(Ref* object);
    // Releases everything queued, including objects queued while draining.
    void drain();
    // Number of releases waiting.
    size_t pendingCount() const { return objects_.size(); }
    // Whether `object` has a release waiting here.
    bool contains(const Ref* object) const;

    // The innermost pool (the process-wide base pool when no scope is open).
    static AutoreleasePool& current();
    // The base pool the director drains once per frame.
    static AutoreleasePool& base();

  private:
    struct BaseTag {};
    explicit AutoreleasePool(BaseTag);

    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace glint
