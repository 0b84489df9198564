// Test aid for level scenes: when it starts it sets the test level (DataContral::TestLv, the
// map the run level builds instead of the saved level's) and boots again from "S0".
#pragma once
#include "engine/core/Component.h"

namespace game {

class SwitchScene : public engine::Component {
public:
    static constexpr const char* ClassName = "SwitchScene";

    int SelectLv = 1;  // the map number to play

    void Start() override;
};

}  // namespace game
