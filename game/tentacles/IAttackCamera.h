// The camera as the attack form uses it: a shake on each punch. The run's camera rig
// (CameraControl) implements it and sets Inst while it exists.
#pragma once

namespace game {

class IAttackCamera {
public:
    static inline IAttackCamera* Inst = nullptr;
    virtual void Shake() = 0;

protected:
    ~IAttackCamera() = default;
};

}  // namespace game
