// A plain follower for an object placed in the scene editor: at every physics step it
// moves halfway to (or, without smoothing, straight onto) the followed object's position
// plus an offset.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class CameraFollow : public engine::Component {
public:
    static inline CameraFollow* inst = nullptr;  // the last created; cleared when it goes

    engine::WeakRef<engine::GameObject> player;  // the followed object
    engine::Vec3 offset{0};
    bool smooth = true;
    bool IsStop = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

}  // namespace game
