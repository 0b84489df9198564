// The body of a venom: a head carried above the ground by a bundle of walking tentacles.
// Its size is one number, InitNum: the more it has, the more tentacles it grows (one per
// number up to Const::MaxTentacleNum, plus Const::DefaultTentacleNum), the thicker they
// are and the higher the head rides. Tentacles are added and removed at the top of the
// index range, so every live tentacle keeps its foot point.
//
// Children: "HeadObj", "HeadObj/Head" (its local height is the ride height),
// "HeadObj/Head/Model" (its local height shows the size), "HeadObj/Head/Tip" and
// "HeadObj/Head/Tip/Num" (a WorldText showing InitNum), "Points" (FootPoint slots, slot k
// for tentacle k; 52 for a body that can reach the cap).
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/tentacles/ITentacleOwner.h"

#include <vector>

namespace engine {
class Resources;
class WorldText;
}

namespace game {

class BaseTentacle;
class FootPoint;

class BaseVenom : public engine::Component, public ITentacleOwner {
public:
    engine::Transform* m_Transform = nullptr;
    engine::Transform* Head = nullptr;       // own descendants, found at creation
    engine::Transform* HeadObj = nullptr;
    engine::Transform* HeadModel = nullptr;
    engine::Transform* Tip = nullptr;
    engine::WorldText* TipNum = nullptr;
    std::vector<FootPoint*> Points;
    std::vector<engine::WeakRef<BaseTentacle>> Tentacles;  // tentacle k at index k
    int InitNum = 0;
    int TentaclePosSign = 1;
    float OldH = 0.0f;
    engine::MaterialPtr SkinMat;
    bool IsInit = false;
    bool IsPause = false;
    engine::Tween HeadTween;

    // The size rules, for any body number n.
    static int TentacleCount(int n);  // min(n, 50) + 2
    static float WideFor(int n);      // 0.25 at 0 .. 1.5 at 50 and above
    static float RideHeight(int n);   // 0.25 at 0 .. 1.0 at 70 and above
    static float ModelHeight(int n);  // 0 .. 1 at 50

    void Awake() override;
    void OnDestroy() override;

    virtual void Init();
    void ResetNum();
    virtual void AdjustNum(int num);
    virtual float Wide() const { return WideFor(InitNum); }
    virtual void SelectSkin();
    virtual int SkinIndex() const;
    virtual int GetInitNum() { return 2; }
    virtual void OnNumRefresh(bool isInit);
    virtual engine::Vec3 GetRandomInitPos();
    virtual void OnDead() {}
    void Pause();
    void Restore();

    void ReleaseTentacle(BaseTentacle& tentacle, int index, FootPoint* point) override;

    // Where skin materials are loaded from; nullptr: engine::Resources::Global().
    static inline engine::Resources* SkinResources = nullptr;
    // The material of skin `index` of the content's skin list, clamped into the list;
    // nullptr (with a logged content error) when the list is empty or the file is missing.
    static engine::MaterialPtr SkinMaterial(int index);

protected:
    // Adds tentacle k = Tentacles.size() at slot k; false when no slot is left or the pool
    // gives nothing.
    bool AddTentacle();
    // Takes the last tentacle back to the pool for good.
    void RemoveTentacle();
    void RemoveAllTentacles();
    void RefreshHeight(bool isInit);
    BaseTentacle* Arm(int index, FootPoint* point, const engine::Vec3& initPos);

private:
    float m_TipAboveModel = 0;  // the number's height above the head model, from the template
};

}  // namespace game
