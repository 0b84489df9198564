/*
 * Hands out slots for live targets and takes them back, reusing the most recently freed first.
 * Register and Release share one table, and Resolve in the header reads its slots through g_View.
 */
#include "engine/core/Handle.h"

#include <cassert>

namespace engine {
namespace {

using handle_detail::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

HandleId HandleTable::Register(void* target) {
    Table& t = TheTable();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.emplace_back();
        // Growing the vector may move its storage, so the view must be refreshed here or Resolve
        // would read freed memory.
        handle_detail::g_View = {t.slots.data(), uint32_t(t.slots.size())};
    }
    t.slots[index].target = target;
    ++t.live;
    return {index, t.slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    if (slot.generation != id.generation || !slot.target) return;
    slot.target = nullptr;
    // Makes old handles stale before the slot is reused: a handle {5, 1} no longer matches once
    // slot 5 is at generation 2.
    ++slot.generation;
    t.freeSlots.push_back(id.index);
    --t.live;
}

uint32_t HandleTable::LiveCount() { return TheTable().live; }

}  // namespace engine
