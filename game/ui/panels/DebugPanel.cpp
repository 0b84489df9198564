/*
 * Lets a tester type an amount and add it to the money. Awake finds the controls, Init and Close
 * attach and detach the two buttons, and AddBtnCB sends the parsed number to MainPanel. Parsing is
 * strict: the whole field has to be a number, otherwise an error is logged and zero is added.
 */
#include "game/ui/panels/DebugPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/WorldModel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <charconv>
#include <cmath>
#include <string>

namespace game {

void DebugPanel::Awake() {
    CloseBtn = FindChildComponent<engine::ui::Button>("Close");
    AddBtn = FindChildComponent<engine::ui::Button>("Root/Add");
    Money = FindChildComponent<engine::ui::InputField>("Root/Money/InputField");
    Power = FindChildComponent<engine::ui::InputField>("Root/Power/InputField");
    Coin = FindChildComponent<engine::ui::InputField>("Root/Coin/InputField");
}

void DebugPanel::Init() {
    BasePanel::Init();
    if (CloseBtn) CloseBtn->onClick.AddListener(this, &DebugPanel::CloseBtnCB);
    if (AddBtn) AddBtn->onClick.AddListener(this, &DebugPanel::AddBtnCB);
}

void DebugPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<DebugPanel>();
}

void DebugPanel::Close() {
    if (CloseBtn) CloseBtn->onClick.RemoveListener(this, &DebugPanel::CloseBtnCB);
    if (AddBtn) AddBtn->onClick.RemoveListener(this, &DebugPanel::AddBtnCB);
}

void DebugPanel::AddBtnCB() {
    // GetNum drops the sign, so typing "-50" adds 50 and this panel cannot take money away.
    float amount = GetNum(Money);
    // Through the main panel's counters like every other change (it raises the event).
    MainPanel::ChangeMoney(amount);
}

float DebugPanel::GetNum(const engine::ui::InputField* inputField) {
    if (inputField == nullptr) return 0.0f;
    const std::string& text = inputField->GetText();
    if (text.empty()) return 0.0f;
    float value = 0.0f;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars does not accept a leading plus, so it is stepped over here; the empty check
    // above makes reading the first character valid.
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Both tests are needed: from_chars stops at the first character that does not fit and still
    // reports success, so "12abc" yields 12 and only the end pointer shows the leftover text.
    if (ec != std::errc() || ptr != end) {
        engine::Log::Error("DebugPanel: '{}' is not a number", text);
        return 0.0f;
    }
    return std::fabs(value);
}

}  // namespace game
