// The free world's stacks of produced items: a patch of ground where "Diamond" items from
// the effect pool are stacked in rows of 4 along x, 4 rows stepping back along -z and layers
// of 16 stacked 0.4 up from "StartPoint"; new items appear at "CreatPoint". The creature
// standing in the area (its trigger) collects the top item every 0.05 s, each paying
// Const::DiamondPrice money. The count is saved after every change and the stack rebuilt
// from it, without animation, when the map loads (Init).
//
// MeatArea: the meat grinder's output, fed from MeatStock one item every 0.3 s along a short
// conveyor (saved in DiamondAreaNum[0]). DiamondArea: a diamond machine's output, at most 32
// items (DiamondAreaNum[1]); its fill switches the machine's work state.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/fx/Click.h"

#include <functional>
#include <vector>

namespace game {

class DiamondMachine;

class BaseArea : public Click {
public:
    static constexpr float Step = 0.7f;    // between items of a row and between rows
    static constexpr float Layer = 0.4f;   // between layers of 16

    engine::Transform* StartPoint = nullptr;
    engine::Vec3 CreatPoint{0};
    std::vector<engine::Transform*> Meats;  // bottom of the stack first

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

    virtual void Init();
    virtual int MaxNum() const { return 999; }
    virtual int SaveNum() const { return 0; }
    virtual void SaveNum(int v) { (void)v; }
    // Holds a saved count to the area's capacity (when the map opens); true when it changed.
    virtual bool RepairSaved(int& n) const { (void)n; return false; }
    virtual void CreatMove(engine::Transform& obj, std::function<void()> action) { (void)obj, (void)action; }
    // Where item index sits (world space).
    virtual engine::Vec3 TargetPos(int index) const;
    virtual void RemoveMove(engine::Transform& tra);
    virtual void ChackCapacity();

    int Num() const { return int(Meats.size()); }
    bool IsFull() const { return Num() >= MaxNum(); }
    void CreatMeat(bool isInit);
    void AddFast(engine::Transform& tra);
    void Add(engine::Transform& tra);
    // Takes the top item off the stack and flies it to the creature, or nullptr when empty.
    engine::Transform* Remove();

private:
    void AddMove(engine::Transform& tra, int index);
};

class MeatArea : public BaseArea {
public:
    static constexpr float ProduceSeconds = 0.3f;
    int MeatStock = 0;  // items still to produce

    void Awake() override;
    int SaveNum() const override;
    void SaveNum(int v) override;
    bool RepairSaved(int& n) const override;
    void CreatMove(engine::Transform& obj, std::function<void()> action) override;
    engine::Routine ICreatMeat();
    void AddMeatStock(int num) { MeatStock += num; }
    void StartWork();

private:
    engine::RoutineId m_Work;
};

class DiamondArea : public BaseArea {
public:
    static constexpr int Capacity = 32;
    DiamondMachine* Machine = nullptr;  // among the ancestors

    void Awake() override;
    int MaxNum() const override { return Capacity; }
    int SaveNum() const override;
    void SaveNum(int v) override;
    bool RepairSaved(int& n) const override;
    void CreatMove(engine::Transform& obj, std::function<void()> action) override { (void)obj, action(); }
    void ChackCapacity() override;
};

}  // namespace game
