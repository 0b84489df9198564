// The level path of the current block of ten levels: the first levelIndex + 1 markers of
// "ShowList" show, "Current" moves onto marker levelIndex a frame later (after the layout
// placed them), and the diamond (level 10 of a block) or boss (level 6) marker rises by
// 20 when it is the current one. Runs once when started.
#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace game {

class LevelTip : public engine::Component {
public:
    static constexpr float Raise = 20.0f;

    engine::Transform* ShowList = nullptr;  // "ShowList"
    engine::Transform* Current = nullptr;   // "Current"
    engine::Transform* Diamond = nullptr;   // "Diamond"
    engine::Transform* Boss = nullptr;      // "Boss"
    int32_t levelIndex = 0;                 // saved level mod 10, taken when created

    void Awake() override;
    void Start() override;

private:
    engine::Routine IShow();
};

}  // namespace game
