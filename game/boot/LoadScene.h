// The transit scene's one component: half a second after it starts it loads the scene of
// the saved level ("S1" or "Boss"). Callers save and open the loading panel before they
// load the transit scene.
#pragma once
#include "engine/core/Component.h"

namespace game {

class LoadScene : public engine::Component {
public:
    static constexpr const char* ClassName = "LoadScene";
    static constexpr float Delay = 0.5f;  // seconds of game time

    void Start() override;

private:
    engine::Routine ILoad();
};

}  // namespace game
