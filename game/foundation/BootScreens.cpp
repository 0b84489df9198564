/*
 * Forwards the boot's interface calls to replaceable static hooks, falling back when a hook is
 * unset.
 */
#include "game/foundation/BootScreens.h"

#include "engine/core/Log.h"

namespace game {

void BootScreens::OpenLoadPanel() {
    if (AddLoadPanel) AddLoadPanel();
    else engine::Log::WarningOnce("BootScreens.AddLoadPanel", "boot: no interface root yet; no loading panel is shown");
}

void BootScreens::InitRoot() {
    if (InitUIRoot) InitUIRoot();
    else engine::Log::WarningOnce("BootScreens.InitUIRoot", "boot: no interface root yet; its Init is skipped");
}

void BootScreens::CloseLoadPanelAfter(float seconds, std::function<void()> done) {
    // Without the hook, done runs at once, ignoring the delay, so a boot step waiting on it still
    // happens.
    if (ShowLoadPanel) ShowLoadPanel(seconds, std::move(done));
    else if (done) done();
}

void BootScreens::Reset() {
    AddLoadPanel = nullptr;
    InitUIRoot = nullptr;
    ShowLoadPanel = nullptr;
}

}  // namespace game
