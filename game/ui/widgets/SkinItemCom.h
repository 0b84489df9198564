// One card of a skin list: a body colour (SkinType::Color) or a hat (SkinType::Hat). Its
// index is its position among its siblings. The card draws three states from the current
// world's record: unlocked (tappable, no lock), offered by video but still locked (no lock
// badge, not tappable) and locked (lock badge, not tappable); "Select" frames the worn one.
//
// Template "UI/Widgets/SkinItemCom": a Button on the card's own object, children "Lock",
// "Icon" (Image), "GreyIcons", "Select", "Name" and "Info" (Text).
//
// A tap selects through the nearest colour strip among the card's ancestors (ISkinStrip,
// the main panel's SkinRoot); a card without one (the skin screen's lists) selects through
// the nearest skin screen (ISkinScreen, SkinPanel) instead, when it shows the card's tab.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

enum class SkinType : int32_t { Color = 0, Hat = 1 };

// Where a card's tap goes; implemented by the panels that hold cards (the panels library).
class ISkinStrip {
public:
    virtual ~ISkinStrip() = default;
    // Selects card index; a repeated tap on the worn one does nothing unless isInit.
    virtual void SelectItem(int index, bool isInit) = 0;
};
class ISkinScreen {
public:
    virtual ~ISkinScreen() = default;
    virtual SkinType ShownSkinType() const = 0;
    // Selects card index of the shown tab; a repeated choice does nothing unless isInit.
    virtual void SelectItem(int index, bool isInit) = 0;
};

class SkinItemCom : public engine::Component {
public:
    engine::ui::Button* Btn = nullptr;      // the card's own object
    engine::Transform* Lock = nullptr;      // "Lock"
    engine::Transform* Icon = nullptr;      // "Icon"
    engine::Transform* GreyIcons = nullptr; // "GreyIcons"
    engine::Transform* Select = nullptr;    // "Select"
    engine::ui::Text* NameTxt = nullptr;    // "Name"
    engine::ui::Text* InfoTxt = nullptr;    // "Info"
    SkinType skinType = SkinType::Color;    // set in the template
    int32_t Index = 0;                      // sibling index, taken by Init

    void Awake() override;
    void OnDestroy() override;

    // Takes the index, sets a colour card's configured icon (when its sprite exists; the
    // template's tinted swatch stays otherwise) and adds the tap action. Safe to repeat.
    void Init();
    // Redraws selection, lock and tappability from the current world's record.
    void ChangeState(bool isSelect);
    // Makes the card not tappable.
    void Hide();
    void ClickCB();

    // The unlocked / offered flags of this card in the current world (false off the list).
    bool IsUnlocked() const;
    bool IsOffered() const;

private:
    bool m_Listening = false;
};

}  // namespace game
