// Announces a new arm model: its attack power and icon, and the level that brings the
// next one. Closing it leads on to the first level-end panel ("FristFinishPanel").
//
// Template "UI/NewHandPanel": the same paths as NewColorPanel.
#pragma once
#include "game/ui/root/BasePanel.h"

namespace game {

class NewHandPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "NewHandPanel";

    void Init() override;
    void Close() override;
    void CloseBtnCB() override;
    void NoBtnCB() { CloseBtnCB(); }

private:
    engine::ui::Button* m_NoBtn = nullptr;
};

}  // namespace game
