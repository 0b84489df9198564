/*
 * Runs the boot sequence: load panel, saved records, SDK, then the scene of the saved level. The
 * routine starts from the load callback because its choice of scene reads DataContral::Player.
 */
#include "game/foundation/S0.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/BootScreens.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/GameSupport.h"

namespace game {

void S0::Start() {
    BootScreens::OpenLoadPanel();
    // Should this component be gone when the callback runs, the weak reference yields nullptr and
    // no routine starts.
    engine::WeakRef<S0> self(this);
    DataContral::LoadData([self] {
        if (S0* s0 = self.Get()) s0->StartRoutine(s0->IWaitReady());
    });
}

// Runs its first step in the frame the records finish loading.
engine::Routine S0::IWaitReady() {
    if (SDKManager* sdk = SDKManager::Inst()) sdk->Init();
    else engine::Log::Error("boot: the boot scene has no SDKManager; waiting for one");
    BootScreens::InitRoot();
    while (SDKManager::Inst() == nullptr || !SDKManager::Inst()->IsReadey) co_await engine::NextFrame();
    engine::Log::Info("start");
    if (GameSupport* support = GameSupport::Inst()) support->Init();
    else engine::Log::Error("boot: the boot scene has no GameSupport; the game clock does not run");
    // A saved Level of 15 loads "Boss", 16 loads "S1".
    GetWorld().LoadScene(DataContral::Player->GetSceneName());
    BootScreens::OpenLoadPanel();
    BootScreens::CloseLoadPanelAfter(1.0f);
}

}  // namespace game
