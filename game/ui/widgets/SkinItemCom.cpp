/*
 * Runs one card of the skin and hat lists. Awake finds the card's parts, Init ties it to its place
 * among its siblings and connects the click, and ChangeState redraws it from the current world's
 * saved flags. A click changes nothing here: it is passed to the strip or screen above the card.
 */
#include "game/ui/widgets/SkinItemCom.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/ui/root/UIRoot.h"

#include <vector>

namespace game {

namespace {

engine::Transform* Child(engine::GameObject& go, std::string_view path) { return go.GetTransform().Find(path); }

void SetActive(engine::Transform* t, bool on) {
    if (t) t->GetGameObject().SetActive(on);
}

// An index outside the list reads as false, so a card beyond the saved flags counts as neither
// unlocked nor offered.
bool Flag(const std::vector<bool>& list, int index) { return index >= 0 && size_t(index) < list.size() && list[size_t(index)]; }

}  // namespace

void SkinItemCom::Awake() {
    engine::GameObject& go = GetGameObject();
    Btn = go.GetComponent<engine::ui::Button>();
    Lock = Child(go, "Lock");
    Icon = Child(go, "Icon");
    GreyIcons = Child(go, "GreyIcons");
    Select = Child(go, "Select");
    if (engine::Transform* t = Child(go, "Name")) NameTxt = t->GetGameObject().GetComponent<engine::ui::Text>();
    if (engine::Transform* t = Child(go, "Info")) InfoTxt = t->GetGameObject().GetComponent<engine::ui::Text>();
}

void SkinItemCom::OnDestroy() {
    if (Btn) Btn->onClick.RemoveListener(this, &SkinItemCom::ClickCB);
    EvtDispatcher::RemoveListener(Events::OnMoneyChange, EvtHandler::Bind(this, this, [](EvtParams) {}));
}

void SkinItemCom::Init() {
    // The position picks both the icon and the saved flags, so the order of the cards must match
    // those lists. Calling Init again picks up a changed position.
    Index = GetTransform().SiblingIndex();
    if (skinType == SkinType::Color && Icon) {
        const auto& icons = DataContral::Config.ColorIcons;
        auto* image = Icon->GetGameObject().GetComponent<engine::ui::Image>();
        if (image && Index >= 0 && size_t(Index) < icons.size()) {
            engine::ContentErrors errors;  // no sprite: the template's swatch stays
            if (engine::SpritePtr sprite = UIRoot::Templates().Load<engine::Sprite>(icons[size_t(Index)], errors)) {
                image->SetSprite(sprite);
                // The image colour tints the sprite; white leaves it unchanged.
                image->color = engine::Color::White();  // the icon carries its own colours
            }
        }
    }
    // A repeated Init refreshes the index and icon above but must not connect the listeners twice,
    // or one click would select twice.
    if (m_Listening) return;
    m_Listening = true;
    // The card listens to money changes as its siblings do; it has nothing to redraw.
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Bind(this, this, [](EvtParams) {}));
    if (Btn) Btn->onClick.AddListener(this, &SkinItemCom::ClickCB);
}

bool SkinItemCom::IsUnlocked() const {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return false;
    // Every type but Color reads the hat flags; ChangeState turns other types away before asking.
    // Without a current world the card counts as locked.
    return Flag(skinType == SkinType::Color ? world->Info->SkinStates : world->Info->HatStates, Index);
}

bool SkinItemCom::IsOffered() const {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return false;
    return Flag(skinType == SkinType::Color ? world->Info->SkinADStates : world->Info->HatADStates, Index);
}

void SkinItemCom::ChangeState(bool isSelect) {
    SetActive(Select, isSelect);
    if (skinType != SkinType::Color && skinType != SkinType::Hat) {
        // Types other than Color and Hat have no saved flags here: the button is disabled and the
        // lock is left as it was.
        Hide();
        return;
    }
    const bool unlocked = IsUnlocked();
    // An offered card loses its lock picture, but its button stays disabled until it is really
    // unlocked.
    SetActive(Lock, !unlocked && !IsOffered());
    if (Btn) Btn->SetInteractable(unlocked);
}

void SkinItemCom::Hide() {
    if (Btn) Btn->SetInteractable(false);
}

void SkinItemCom::ClickCB() {
    // A strip above the card takes the click first, whatever the type. A screen gets it only while
    // it shows this card's type, so a card of the other list cannot change the selection.
    if (auto* strip = GetGameObject().GetComponentInParent<ISkinStrip>()) {
        strip->SelectItem(Index, false);
        return;
    }
    if (auto* screen = GetGameObject().GetComponentInParent<ISkinScreen>(); screen && screen->ShownSkinType() == skinType)
        screen->SelectItem(Index, false);
}

}  // namespace game
