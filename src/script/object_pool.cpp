/*
 * Keeps a reference to each added object in a numbered slot, reuses the slot freed last, and maps
 * each object to its latest slot.
 */
#include "script/object_pool.h"

namespace corvane {

int ObjectPool::Find(const Object& object) const {
    const auto found = newest_.find(&object);
    return found == newest_.end() ? -1 : found->second;
}

int ObjectPool::Add(Object& object) {
    if (free_.empty()) {
        free_.push_back(slots_.size());
        slots_.emplace_back();
    }
    const int slot = free_.back();
    free_.pop_back();
    slots_[slot] = &object;
    return newest_[&object] = slot;
}

void ObjectPool::Remove(int slot) {
    const Ref<Object> object = std::exchange(slots_[slot], nullptr);
    // With one object in slots 3 and then 5, removing 3 must leave the map at 5.
    if (Find(*object) == slot) newest_.erase(object);
    free_.push_back(slot);
}

void ObjectPool::Clear() {
    const ObjectPool dropped = std::exchange(*this, {});
}

std::vector<int> ObjectPool::NextDestroyed(int limit) {
    std::vector<int> destroyed;
    // The cap keeps a slot from coming up twice and an empty pool from reaching the modulo.
    for (size_t left = std::min<size_t>(limit, slots_.size()); left > 0; --left) {
        cursor_ = (cursor_ + 1) % slots_.size();
        if (slots_[cursor_] && slots_[cursor_]->destroyed()) destroyed.push_back(cursor_);
    }
    return destroyed;
}

}  // namespace corvane
