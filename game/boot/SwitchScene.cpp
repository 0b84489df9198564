/*
 * Sets the test level before asking for "S0", so the new boot already finds it.
 */
#include "game/boot/SwitchScene.h"

#include "engine/core/World.h"
#include "game/foundation/DataContral.h"

namespace game {

void SwitchScene::Start() {
    DataContral::TestLv = SelectLv;
    GetWorld().LoadScene("S0");
}

}  // namespace game
