// Announces the free world: "Get" leaves the run level for the scene "Play" (saving
// first, behind the loading panel); "Close" just closes. No flow of the game opens it at
// present; it opens by name.
//
// Template "UI/NewLevelPanel": "Root" with "Get" (Button), a text, "Close" (Button) and
// "Image/Name" (Text).
#pragma once
#include "game/ui/root/BasePanel.h"

namespace game {

class NewLevelPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "NewLevelPanel";
    static constexpr const char* SceneName = "Play";

    void Init() override;
    void Close() override;
    void CloseBtnCB() override;
    void GetBtnCB();

private:
    void OnClose() { CloseBtnCB(); }
    engine::ui::Button* m_GetBtn = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;
};

}  // namespace game
