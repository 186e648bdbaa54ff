#include "h_call.h"

h_call* h_call::create() { return glint::createNode<h_call>(); }

bool h_call::init() {
    if (!Layer::init()) return false;
    schedule(&h_call::hupdate);
    return true;
}

bool h_call::addCall(call_type* entry) {
    std::unique_ptr<call_type> owned(entry);
    if (!owned) return false;
    glint::Node* key = owned->keyNode();
    if (!key || byKey_.count(key)) return false;
    byKey_[key] = owned.get();
    calls_.push_back(std::move(owned));
    return true;
}

bool h_call::call(glint::Node* node) {
    auto it = byKey_.find(node);
    return it != byKey_.end() && it->second->beginUp();
}

void h_call::hupdate(float) {
    // An entry's call may add entries; walk by index so a grown list is safe.
    for (size_t i = 0; i < calls_.size(); ++i) calls_[i]->updata();
}
