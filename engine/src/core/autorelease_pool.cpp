#include "glint/autorelease_pool.h"

#include <algorithm>

#include "glint/log.h"

namespace glint {
namespace {

std::vector<AutoreleasePool*>& poolStack() {
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool(BaseTag) {
    objects_.reserve(256);
    draining_.reserve(256);
}

AutoreleasePool::AutoreleasePool() {
    base();  // the base pool always sits at the bottom of the stack
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    if (stack.empty() || stack.back() != this) {
        logError("AutoreleasePool destroyed out of order; the pool stack is repaired");
        stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    } else {
        stack.pop_back();
    }
}

AutoreleasePool& AutoreleasePool::base() {
    // Never destroyed: objects autoreleased during static destruction still have a pool.
    static AutoreleasePool* pool = [] {
        auto* p = new AutoreleasePool(BaseTag{});
        poolStack().insert(poolStack().begin(), p);
        return p;
    }();
    return *pool;
}

AutoreleasePool& AutoreleasePool::current() {
    base();
    return *poolStack().back();
}

void AutoreleasePool::add(Ref* object) {
    if (!object) return;
    objects_.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end() ||
           std::find(draining_.begin(), draining_.end(), object) != draining_.end();
}

void AutoreleasePool::drain() {
    // Releasing can run destructors that autorelease more objects into this pool; keep going
    // until nothing is left. The two buffers keep their capacity between frames.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* object : draining_) object->release();
        draining_.clear();
    }
}

}  // namespace glint
