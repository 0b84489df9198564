// A rival body on the run track: a head on InitNum + 2 walking tentacles (no cap) with a
// number sign, green while the runner's body number is at least its own, red otherwise.
// Once the runner comes within StartMoveDistance it walks straight to its "EndPoint".
// The runner's body eats it at an equal or greater number and is knocked back below.
//
// Children: "Head", "Head/Model", "Points" (FootPoint slots, InitNum + 2 of them), "Tip"
// (a Billboard sign), "Tip/Num" (a WorldText), "EndPoint". Its own collider is a trigger.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/tentacles/ITentacleOwner.h"

#include <vector>

namespace engine {
class Billboard;
class Collider;
class WorldText;
}  // namespace engine

namespace game {

class BaseTentacle;
class FootPoint;

class AIPlayer : public engine::Component, public ITentacleOwner {
public:
    int InitNum = 0;
    float StartMoveDistance = 25.0f;
    float Speed = 4.0f;
    engine::Transform* Head = nullptr;  // own descendants, found at creation
    engine::Transform* HeadModel = nullptr;
    std::vector<FootPoint*> Points;
    std::vector<engine::WeakRef<BaseTentacle>> Tentacles;
    int TentaclePosSign = 1;
    float OldH = 0.0f;
    engine::Collider* m_Collider = nullptr;
    engine::Vec3 TargetPos{0};
    engine::Transform* Tip = nullptr;
    engine::Billboard* Sprite = nullptr;
    engine::WorldText* Num = nullptr;
    engine::Color Green{0.0f, 200.0f / 255.0f, 33.0f / 255.0f, 1.0f};
    engine::Color Red{250.0f / 255.0f, 62.0f / 255.0f, 48.0f / 255.0f, 1.0f};
    bool IsEaten = false;
    engine::Tween MoveTween;

    // The live rivals (for recolouring their signs), in creation order.
    static inline std::vector<AIPlayer*> All;
    static void RefreshAll(int num);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Component& other) override;

    // Shows the number and builds InitNum + 2 tentacles with skin 0, at their width and
    // ride height at once.
    void Init();
    void RefreshTipColor(int num);
    void StartRun();
    void Hide();

    engine::Vec3 GetRandomInitPos();
    void ReleaseTentacle(BaseTentacle& tentacle, int index, FootPoint* point) override;

private:
    engine::Routine IStartRun();
    BaseTentacle* Arm(int index, FootPoint* point, const engine::Vec3& initPos);
    void RemoveAllTentacles();
    engine::RoutineId m_RunRoutine;
    engine::MaterialPtr m_SkinMat;  // skin 0
};

}  // namespace game
