// A test panel that adds typed-in money; no flow of the game opens it. "Power" and "Coin"
// are kept for the template but not read.
#pragma once
#include "game/ui/root/BasePanel.h"

#include <functional>

namespace engine::ui {
class InputField;
}

namespace game {

class DebugPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "DebugPanel";
    engine::ui::Button* CloseBtn = nullptr;     // "Close"
    engine::ui::Button* AddBtn = nullptr;       // "Root/Add"
    engine::ui::InputField* Money = nullptr;    // "Root/Money/InputField"
    engine::ui::InputField* Power = nullptr;    // "Root/Power/InputField"
    engine::ui::InputField* Coin = nullptr;     // "Root/Coin/InputField"

    void Awake() override;
    void Init() override;
    void CloseBtnCB() override;
    void Close() override;
    void AddBtnCB();

    // 0 for an empty field or text that is not a number, else the number's absolute value.
    static float GetNum(const engine::ui::InputField* inputField);
};

}  // namespace game
