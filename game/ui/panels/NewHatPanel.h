// A hat offered for a rewarded video ("runhats"): only the offered hat is shown, and it is
// marked as offered (its card loses the lock badge) as soon as the offer is made. Watching
// unlocks and wears it; losing (or a failed video) closes without it. CloseCB runs when
// the panel closes.
//
// Template "UI/NewHatPanel": "Root" with "Title", "Icons" (one child per hat), "ADButton"
// and "Lose".
#pragma once
#include "game/ui/root/BasePanel.h"

#include <functional>

namespace game {

class NewHatPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "NewHatPanel";
    static constexpr const char* ADEventName = "runhats";

    int SelectIndex = 0;               // the offered hat
    std::function<void()> CloseCB;     // run once when the panel closes

    void Init() override;
    void Init(int index, std::function<void()> action);
    void Close() override;
    void CloseBtnCB() override;
    void ADButtonBtnCB();
    void LoseBtnCB() { CloseBtnCB(); }

private:
    engine::ui::Button* m_ADButton = nullptr;
    engine::ui::Button* m_LoseBtn = nullptr;
};

}  // namespace game
