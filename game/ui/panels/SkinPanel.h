// The skin screen, opened from the main panel's skin button: two tabs (colours and hats)
// of SkinItemCom cards, a random unlock of a locked card of the shown tab for
// Const::UnlockSkinMoney (pressable only with that much money, hidden once the tab is
// complete) and Const::ADRewardMoney for a rewarded video ("rundiamond"). Colour choices
// are saved at once, hat choices go through SelectHat of the world model; both reach the
// run-level venom body at once (its colour, and the hat on its head).
//
// Template "UI/SkinPanel": "Root" with "Close", "Name", "ColorList", "HatList" (the cards),
// "Open" (with "Money"), "Color" and "Hat" (tab buttons), "ADButton" (with "Text").
#pragma once
#include "game/foundation/EvtDispatcher.h"
#include "game/ui/root/BasePanel.h"
#include "game/ui/widgets/SkinItemCom.h"

#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace game {

class SkinPanel : public BasePanel, public ISkinScreen {
public:
    static constexpr const char* ClassName = "SkinPanel";
    static constexpr const char* ADEventName = "rundiamond";

    engine::ui::RectTransform* RootTra = nullptr;       // "Root"
    engine::ui::Button* CloseBtn = nullptr;             // "Root/Close"
    engine::ui::Text* NameTxt = nullptr;                // "Root/Name"
    engine::ui::RectTransform* ColorListTra = nullptr;  // "Root/ColorList"
    engine::ui::RectTransform* HatListTra = nullptr;    // "Root/HatList"
    engine::ui::Button* OpenBtn = nullptr;              // "Root/Open"
    engine::ui::Text* MoneyTxt = nullptr;               // "Root/Open/Money"
    engine::ui::Button* ColorBtn = nullptr;             // "Root/Color"
    engine::ui::Button* HatBtn = nullptr;               // "Root/Hat"
    engine::ui::Button* ADButton = nullptr;             // "Root/ADButton"
    std::vector<SkinItemCom*> SkinItems;                // the cards of the shown list
    engine::Transform* ListTra = nullptr;               // the shown list
    SkinType CurrentSkinType = SkinType::Color;

    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    void Close() override;
    void CloseBtnCB() override;

    void SelectSkinType(SkinType skinType);
    // Selects card index of the shown tab; a repeated choice does nothing unless isInit.
    void SelectItem(int index, bool isInit) override;
    SkinType ShownSkinType() const override { return CurrentSkinType; }
    // Unlocks and selects card unlockIndex of the shown tab (skinType is not consulted).
    void UnlockItem(SkinType skinType, int unlockIndex);
    void OpenBtnCB();
    void ADButtonCB();
    void ColorBtnCB() { SelectSkinType(SkinType::Color); }
    void HatBtnCB() { SelectSkinType(SkinType::Hat); }

    // OpenBtn pressable exactly when the world has the unlock price.
    void ChackMoney();
    void OnMoneyChange(EvtParams) { ChackMoney(); }

private:
    void RefreshOpenBtn();
    void CollectItems(engine::Transform* list, std::vector<SkinItemCom*>& out) const;

    bool m_Listening = false;
};

}  // namespace game
