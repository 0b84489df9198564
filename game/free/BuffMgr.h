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
    // A fresh buff of class T for AddBuff: one that ended or was dropped before, made new
    // again, when there is one (so granting a buff in steady play allocates nothing), else
    // a new one.
    // Prepare<T>() makes one ahead, for the first grant.
    template <typename T> void Prepare() {
        for (const auto& b : m_Spare)
            if (typeid(*b) == typeid(T)) return;
        if (m_Spare.size() < MaxSpare) m_Spare.push_back(std::make_unique<T>());
    }
    template <typename T> std::unique_ptr<BaseBuff> Make() {
        for (size_t i = m_Spare.size(); i-- > 0;)
            if (typeid(*m_Spare[i]) == typeid(T)) {
                std::unique_ptr<BaseBuff> b = std::move(m_Spare[i]);
                m_Spare.erase(m_Spare.begin() + std::ptrdiff_t(i));
                *static_cast<T*>(b.get()) = T();
                return b;
            }
        return std::make_unique<T>();
    }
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

    BuffMgr();

private:
    static constexpr size_t MaxSpare = 8;
    BaseBuff* GetBuff(const std::type_info& type) const;
    void Retire(std::unique_ptr<BaseBuff> b);  // kept for Make, its callbacks dropped

    std::vector<std::unique_ptr<BaseBuff>> m_Spare;
    std::vector<std::unique_ptr<BaseBuff>> m_Ending;  // StopAllBuff's list, reused
    bool m_Stopping = false;
};

}  // namespace game
