// Timed global effects. BaseBuff is one effect with start, per-frame and end callbacks and a
// countdown (or none: endless); BuffMgr holds the running ones in order of addition and
// counts them down on the game clock's frame (GameSupport calls BuffUpdate every frame once
// the clock has started, in every scene). A second buff of a running buff's class extends
// the running one instead of starting again. Buff time is scaled game time: it stands still
// while the time scale is 0.
#pragma once
#include "engine/core/InplaceFunction.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace game {

class BaseBuff {
public:
    virtual ~BaseBuff() = default;

    std::string Name;
    float duration = 0.0f;    // seconds; -1 = endless
    float startTime = 0.0f;   // seconds remaining, counted down by BuffMgr
    bool canOverlying = false;
    bool isPause = false;
    std::function<void()> StartCB;
    std::function<void(float)> UpdataCB;  // the remaining seconds (-1 for an endless buff)
    std::function<void()> EndCB;

    // Called by BuffMgr only.
    virtual void Start();
    virtual void Update(float time);
    virtual void DurationAdd();
    virtual void End();
    virtual void Pause();
    virtual void Restore();
};

class BuffMgr {
public:
    // The one manager, made on first use; it lives until the process ends.
    static BuffMgr& Inst();

    // Buffs in order of addition. Owned here; do not keep the pointers past a BuffUpdate.
    std::vector<std::unique_ptr<BaseBuff>> allbuffs;
    float GameTime = 0.0f;  // seconds of game time since Init

    void Init();
    // A buff of the same class already running (and b not overlying): an endless one stays
    // as it is, a timed one gets b's duration added to its duration and remaining time, and
    // its DurationAdd runs; b is dropped. Otherwise b is appended, its countdown set to its
    // duration, and its Start runs.
    void AddBuff(std::unique_ptr<BaseBuff> b);
    bool HasBuff() const { return !allbuffs.empty(); }
    bool HasBuff(std::string_view name) const { return GetBuff(name) != nullptr; }
    template <typename T> bool HasBuff() const { return GetBuff<T>() != nullptr; }
    BaseBuff* GetBuff(std::string_view name) const;
    template <typename T> T* GetBuff() const { return static_cast<T*>(GetBuff(typeid(T))); }
    template <typename T> bool IsBuffRuning() const {
        const T* b = GetBuff<T>();
        return b != nullptr && !b->isPause;
    }
    // Counts every buff down by deltaTime seconds (endless ones get Update(-1), paused ones
    // nothing) and ends those whose time is up. BuffUpdate() takes the current world's frame.
    void BuffUpdate(float deltaTime);
    void BuffUpdate();
    // Ends every buff in order, then empties the list.
    void StopAllBuff();

private:
    BaseBuff* GetBuff(const std::type_info& type) const;
};

}  // namespace game
