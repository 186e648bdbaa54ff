// Glint ref index: the lookup from an object to the engine's record of it (the scheduler's
// targets, the action manager's elements).
//
// Depends on: ref.h.
//
// Nodes start and stop animating all the time, so records come and go every frame. The index
// keeps the map entries of records that left and fills them again for the next object, and it
// makes room for all its entries (buckets, kept entries) whenever it makes a new one: once the
// index has held as many objects as play needs, adding and removing allocate nothing, however
// the objects come and go.
#pragma once

#include <unordered_map>
#include <vector>

#include "glint/ref.h"

namespace glint::detail {

template <class Record>
class RefIndex {
  public:
    // The record of `key`, or null.
    Record* find(const Ref* key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : it->second;
    }
    // Makes `record` the record of `key` (replacing any other).
    void set(const Ref* key, Record* record) {
        if (auto it = map_.find(key); it != map_.end()) {
            it->second = record;
            return;
        }
        if (spare_.empty()) {
            map_.emplace(key, record);
            if (++entries_ > room_) {
                room_ = 2 * entries_;
                map_.reserve(room_);
                spare_.reserve(room_);
            }
            return;
        }
        auto node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = key;
        node.mapped() = record;
        map_.insert(std::move(node));
    }
    // Forgets `key`; with `only` set, only while `only` is its record.
    void erase(const Ref* key, const Record* only = nullptr) {
        auto it = map_.find(key);
        if (it == map_.end() || (only && it->second != only)) return;
        spare_.push_back(map_.extract(it));
    }

  private:
    using Map = std::unordered_map<const Ref*, Record*>;
    Map map_;
    std::vector<typename Map::node_type> spare_;
    size_t entries_ = 0;  // entries made, in the map or kept
    size_t room_ = 0;     // entries the buckets and the kept list have room for
};

}  // namespace glint::detail
