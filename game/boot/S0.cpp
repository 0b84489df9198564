#include "game/boot/S0.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/DataContral.h"
#include "game/boot/GameSupport.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

// The interface root lives from the first boot to the end of the process: made here once,
// so booting again (SwitchScene) keeps the one root and its panels.
void S0::Awake() {
    if (UIRoot::Inst == nullptr && UIRoot::CreateRoot(GetWorld()) == nullptr)
        engine::Log::Error("boot: the interface root could not be made; the game runs without panels");
}

void S0::Start() {
    if (UIRoot::Inst) UIRoot::Inst->Add<LoadPanel>();
    engine::WeakRef<S0> self(this);
    DataContral::LoadData([self] {
        if (S0* s0 = self.Get()) s0->StartRoutine(s0->IWaitReady());
    });
}

// Runs its first step in the frame the records finish loading.
engine::Routine S0::IWaitReady() {
    if (SDKManager* sdk = SDKManager::Inst()) sdk->Init();
    else engine::Log::Error("boot: the boot scene has no SDKManager; waiting for one");
    if (UIRoot::Inst) UIRoot::Inst->Init();
    while (SDKManager::Inst() == nullptr || !SDKManager::Inst()->IsReadey) co_await engine::NextFrame();
    engine::Log::Info("start");
    if (GameSupport* support = GameSupport::Inst()) support->Init();
    else engine::Log::Error("boot: the boot scene has no GameSupport; the game clock does not run");
    GetWorld().LoadScene(DataContral::Player->GetSceneName());
    if (UIRoot::Inst)
        if (LoadPanel* panel = UIRoot::Inst->Add<LoadPanel>()) panel->Show(1.0f, nullptr);
}

}  // namespace game
