/*
 * Waits out Delay in a routine, then picks the next scene from the player record; without a record
 * it logs an error and stays in this scene.
 */
#include "game/boot/LoadScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/foundation/DataContral.h"

namespace game {

void LoadScene::Start() { StartRoutine(ILoad()); }

engine::Routine LoadScene::ILoad() {
    co_await engine::WaitSeconds(Delay);
    if (!DataContral::Player) {
        engine::Log::Error("LoadScene: no player data yet; start the game from the boot scene \"S0\"");
        co_return;
    }
    GetWorld().LoadScene(DataContral::Player->GetSceneName());
}

}  // namespace game
