#include "game/ui/panels/LevelEndRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/run/GameContral.h"
#include "game/ui/panels/CapacityPanel.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/NewColorPanel.h"
#include "game/ui/panels/NewLevelPanel.h"
#include "game/ui/panels/NewSkinPanel.h"
#include "game/ui/panels/OfferPanels.h"
#include "game/ui/root/UIRoot.h"

namespace game {

namespace {

template <typename T>
void RegisterPanel(engine::ComponentRegistry& registry) {
    registry.Register<T>(T::ClassName);
    UIRoot::RegisterOpener(T::ClassName, [](UIRoot& root) { root.Add<T>(); });
}

}  // namespace

void RegisterLevelEndComponents(engine::ComponentRegistry& registry) {
    RegisterPanel<FristFinishPanel>(registry);
    RegisterPanel<NextFinishPanel>(registry);
    RegisterPanel<UpChangePanel>(registry);
    RegisterPanel<UpDoorPanel>(registry);
    RegisterPanel<AddYearPanel>(registry);
    RegisterPanel<NewLevelPanel>(registry);
    RegisterPanel<CapacityPanel>(registry);
    GameContralSeams::OpenLevelEndPanels = [](bool showNewColor, int colorIndex) {
        if (UIRoot::Inst == nullptr) return;
        if (showNewColor)
            if (NewColorPanel* color = UIRoot::Inst->Add<NewColorPanel>()) {
                color->Init(colorIndex);
                return;
            }
        UIRoot::Inst->Add<FristFinishPanel>();
    };
    NewSkinPanel::ContinueFinish = [](bool needHideProgress) {
        NextFinishPanel* next = UIRoot::Inst ? UIRoot::Inst->Get<NextFinishPanel>() : nullptr;
        if (next == nullptr) return;
        if (needHideProgress)
            next->HideProgress();
        else
            next->ShowOther();
    };
}

}  // namespace game
