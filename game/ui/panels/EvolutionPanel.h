// The evolution-stage screen: a scroll list of stage cards (EvolutionItemCom) under
// "Root/Scroll View/Viewport/Content". Init(false) shows the first two stages as reached;
// Init(true) shows only the first and, half a second later, reveals the one at Rank.
//
// Template "UI/EvolutionPanel": "Root" with "Close", "Name", "Scroll View" (ScrollView)
// with "Viewport/Content" holding the cards.
#pragma once
#include "game/ui/root/BasePanel.h"

#include <cstdint>
#include <vector>

namespace engine::ui {
class ScrollView;
}

namespace game {

class EvolutionItemCom;

class EvolutionPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "EvolutionPanel";
    static constexpr float RevealDelay = 0.5f;  // seconds from InitUI to the reveal

    engine::Transform* RootTra = nullptr;           // "Root"
    engine::ui::Button* CloseBtn = nullptr;         // "Root/Close"
    engine::ui::Text* NameTxt = nullptr;            // "Root/Name"
    engine::ui::ScrollView* scrollRect = nullptr;   // "Root/Scroll View"
    engine::ui::Image* ViewportImg = nullptr;       // "Root/Scroll View/Viewport"
    engine::Transform* ContentTra = nullptr;        // "Root/Scroll View/Viewport/Content"
    bool IsUnlock = false;
    int32_t Rank = 1;
    std::vector<EvolutionItemCom*> ItemComs;  // the cards under ContentTra, hierarchy order

    void Awake() override;
    void Init() override { BasePanel::Init(); }
    void Init(bool isUnlock);
    void InitUI();
    void Close() override;
    void CloseBtnCB() override;
};

}  // namespace game
