// The colour list built into the main panel: a scroll view of colour cards. A tap on an
// unlocked card makes it the worn colour at once (saved in CurrentColorIndex) and has the
// runner refresh its skin (the venom body and the attack bodies).
//
// Children: "Title" (Text), "Scroll View/Viewport" (Image), "Scroll View/Viewport/Content"
// holding the cards (SkinItemCom, the first one named "ColorItem").
//
// The owning panel calls Init; a root nobody initialised does it itself on its first frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/ui/widgets/SkinItemCom.h"

#include <vector>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class SkinRoot : public engine::Component, public ISkinStrip {
public:
    engine::ui::Text* Title = nullptr;         // "Title"
    engine::ui::Image* ViewportImg = nullptr;  // "Scroll View/Viewport"
    engine::Transform* ContentTra = nullptr;   // "Scroll View/Viewport/Content"
    std::vector<SkinItemCom*> SkinItems;       // the cards under ContentTra, hierarchy order

    void Awake() override;
    void Start() override;

    // Collects and initialises the cards and marks the worn colour.
    void Init();
    // Selects colour index; a repeated tap on the worn colour does nothing unless isInit.
    void SelectItem(int index, bool isInit) override;

private:
    bool m_Inited = false;
};

}  // namespace game
