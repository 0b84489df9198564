/*
 * Runs the buffs held in allbuffs. AddBuff either appends and starts a buff or lengthens the
 * running one of the same class, BuffUpdate counts the entries down and ends them, and StopAllBuff
 * ends the whole list at once. Merged buffs and those that run out pass through Retire into
 * m_Spare, where Make finds them again. Callbacks may call back into the manager, so the loops
 * have to cope with a list that changes under them.
 */
#include "game/free/BuffMgr.h"

#include "engine/core/World.h"

#include <typeindex>

namespace game {

void BaseBuff::Start() {
    if (StartCB) StartCB();
}
void BaseBuff::Update(float time) {
    if (UpdataCB) UpdataCB(time);
}
void BaseBuff::DurationAdd() {}
void BaseBuff::End() {
    if (EndCB) EndCB();
}
void BaseBuff::Pause() { isPause = true; }
void BaseBuff::Restore() { isPause = false; }

BuffMgr& BuffMgr::Inst() {
    static BuffMgr manager;
    return manager;
}

BuffMgr::BuffMgr() {
    allbuffs.reserve(MaxSpare);
    m_Spare.reserve(MaxSpare);
    m_Ending.reserve(MaxSpare);
}

void BuffMgr::Init() { GameTime = 0.0f; }

void BuffMgr::Retire(std::unique_ptr<BaseBuff> b) {
    if (!b || m_Spare.size() >= MaxSpare) return;
    // Clearing the callbacks frees whatever they captured, which a waiting spare would otherwise
    // keep alive.
    b->StartCB = nullptr;
    b->UpdataCB = nullptr;
    b->EndCB = nullptr;
    m_Spare.push_back(std::move(b));
}

void BuffMgr::AddBuff(std::unique_ptr<BaseBuff> b) {
    if (!b) return;
    BaseBuff& added = *b;
    if (!added.canOverlying)
        if (BaseBuff* running = GetBuff(typeid(added))) {
            if (running->duration != -1.0f) {
                // Both values grow alike: a 10 s buff with 4 s left that gets 10 s more has
                // duration 20 and 14 s left.
                running->duration += added.duration;
                running->startTime += added.duration;
                running->DurationAdd();
            }
            Retire(std::move(b));
            return;
        }
    added.startTime = added.duration;
    allbuffs.push_back(std::move(b));
    // Start runs after the push, so a start callback already finds its own buff in the list.
    added.Start();
}

BaseBuff* BuffMgr::GetBuff(std::string_view name) const {
    for (const auto& b : allbuffs)
        if (b->Name == name) return b.get();
    return nullptr;
}

BaseBuff* BuffMgr::GetBuff(const std::type_info& type) const {
    for (const auto& b : allbuffs)
        if (std::type_index(typeid(*b)) == std::type_index(type)) return b.get();
    return nullptr;
}

void BuffMgr::BuffUpdate(float deltaTime) {
    GameTime += deltaTime;
    // By index: a callback may add buffs (appended, counted from the next frame on) or stop
    // them all.
    size_t count = allbuffs.size();
    for (size_t i = 0; i < count && i < allbuffs.size();) {
        BaseBuff& b = *allbuffs[i];
        if (b.duration == -1.0f) {
            b.Update(-1.0f);
            ++i;
            continue;
        }
        if (b.isPause) {
            ++i;
            continue;
        }
        b.startTime -= deltaTime;
        b.Update(b.startTime);
        // Update may have emptied or refilled the list, so slot i must still hold this buff before
        // b is read again.
        if (i < allbuffs.size() && allbuffs[i].get() == &b && b.startTime <= 0.0f) {
            std::unique_ptr<BaseBuff> ended = std::move(allbuffs[i]);
            allbuffs.erase(allbuffs.begin() + std::ptrdiff_t(i));
            --count;
            // End runs once the buff is off the list, so a callback that adds the same class
            // starts a new one instead of extending this one.
            ended->End();
            Retire(std::move(ended));
            continue;
        }
        ++i;
    }
}

void BuffMgr::BuffUpdate() {
    engine::World* world = engine::World::Current();
    BuffUpdate(world ? world->GetTime().deltaTime : 0.0f);
}

void BuffMgr::StopAllBuff() {
    if (m_Stopping) {  // called again from an ending buff: that call ends the newer ones on its own list
        std::vector<std::unique_ptr<BaseBuff>> ending;
        ending.swap(allbuffs);
        for (auto& b : ending) b->End();
        return;
    }
    m_Stopping = true;
    // Ending buffs may add others: those land in the emptied list and keep running.
    m_Ending.swap(allbuffs);
    for (auto& b : m_Ending) b->End();
    for (auto& b : m_Ending) Retire(std::move(b));
    m_Ending.clear();
    m_Stopping = false;
}

}  // namespace game
