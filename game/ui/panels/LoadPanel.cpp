/*
 * Runs the loading screen: Awake finds the texts, Start fills them, Update steps the dots by frame
 * time, and Show closes the panel through a ToolManager timer.
 */
#include "game/ui/panels/LoadPanel.h"

#include "engine/assets/Localization.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameVersion.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/root/UIRoot.h"

#include <string>

namespace game {

void LoadPanel::Awake() {
    text = GetComponentInChildren<engine::ui::Text>(true);
    VTxt = FindChildComponent<engine::ui::Text>("Lv");
}

void LoadPanel::Init() {
    BasePanel::Init();
    SetCurrentSortLayer(SortLayer);
}

void LoadPanel::Start() {
    BasePanel::Start();
    if (VTxt) VTxt->SetText(std::string("V ") + GameVersion());
    DotStep();
}

void LoadPanel::Update() {
    value += GetGameObject().GetWorld().GetTime().deltaTime;
    // value starts at DotSeconds, so the first update that adds time already steps from no dots to
    // one; later steps wait the full interval.
    if (value > DotSeconds) {
        DotStep();
        value = 0.0f;
    }
}

void LoadPanel::DotStep() {
    static constexpr const char* Dots[4] = {"", ".", "..", "..."};
    if (text) text->SetText(engine::Localization::Global().Get("General/Loading") + Dots[num % 4]);
    num += 1;
}

void LoadPanel::Show(float time, std::function<void()> cb) {
    ToolManager* tools = ToolManager::inst();
    if (tools == nullptr) return;
    // The action captures no panel pointer: it looks UIRoot up when it fires and closes the panel
    // by type, before cb runs.
    tools->DoAction(time, [cb = std::move(cb)] {
        if (UIRoot::Inst) UIRoot::Inst->Close<LoadPanel>();
        if (cb) cb();
    });
}

}  // namespace game
