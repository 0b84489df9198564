// The interface calls the boot makes: open the loading panel (Add of UIRoot for LoadPanel),
// set up the interface root (Init of UIRoot) and close the loading panel after a delay
// (Show of LoadPanel). The interface root fills these in when its object is created; until
// then each call logs once and the boot carries on without a loading screen.
#pragma once
#include <functional>

namespace game {

struct BootScreens {
    static inline std::function<void()> AddLoadPanel;
    static inline std::function<void()> InitUIRoot;
    // Closes the loading panel after seconds of game time, then runs done (may be empty).
    static inline std::function<void(float seconds, std::function<void()> done)> ShowLoadPanel;

    // The calls the boot makes; each does nothing (logged once) while its hook is unset.
    static void OpenLoadPanel();
    static void InitRoot();
    static void CloseLoadPanelAfter(float seconds, std::function<void()> done = {});
    static void Reset();
};

}  // namespace game
