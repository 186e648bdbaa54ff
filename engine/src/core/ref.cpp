#include "glint/ref.h"

#include <algorithm>
#include <vector>

#include "glint/autorelease_pool.h"
#include "glint/log.h"

namespace glint {
namespace detail {
namespace {

// Observers live as long as the director's scheduler and action manager: a handful at most.
std::vector<RefObserver*>& observers() {
    static auto* list = new std::vector<RefObserver*>();  // never destroyed: objects may die late
    return *list;
}

}  // namespace

RefObserver::RefObserver() { observers().push_back(this); }

RefObserver::~RefObserver() {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace detail

Ref::~Ref() {
    if (refs_ > 1) {
        logError("Ref %p destroyed while %u owners still hold it", static_cast<void*>(this),
                 refs_ - 1);
    }
    if (observed_) {
        // Index loop: an observer's reaction may not add or remove observers, but stay robust.
        auto& list = detail::observers();
        for (size_t i = 0; i < list.size(); ++i) list[i]->refDestroyed(this);
    }
}

void Ref::releaseLast() {
    if (refs_ == 0) {
        logError("Ref %p released more often than retained", static_cast<void*>(this));
        return;
    }
    refs_ = 0;
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

}  // namespace glint
