// The per-frame tick that models subscribe to (the game clock raises it every frame with the
// frame's scaled seconds once it has started). Handlers are keyed by owner so a model can
// unsubscribe itself; adding or removing during Invoke is safe. Reserve-and-reuse storage:
// invoking allocates nothing.
#pragma once
#include "engine/core/InplaceFunction.h"

#include <vector>

namespace game {

class UpdataEvent {
public:
    using Handler = engine::InplaceFunction<void(float), 32>;

    // The one tick of the game clock (GameSupport's OnUpdata).
    static UpdataEvent& Inst();

    // Replaces any handler of the same owner, so subscribing twice never doubles the calls.
    void Add(const void* owner, Handler handler);
    void Remove(const void* owner);
    void Invoke(float deltaTime);
    int Count() const;

private:
    struct Entry {
        const void* owner = nullptr;
        Handler handler;
    };
    std::vector<Entry> m_Entries;
    int m_Depth = 0;
    bool m_Dirty = false;
};

}  // namespace game
