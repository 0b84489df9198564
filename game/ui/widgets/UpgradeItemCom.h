// The shared body of the two upgrade cards (BaseItemCom: run upgrades paid with money;
// FreeItemCom: free-world upgrades paid with diamonds). A card shows one item model (price
// "Consume", level "Lv", name "Name"), buys the next level when its own button is pressed,
// and, while the player cannot pay, offers the level for a rewarded video on its child
// "ADButton". After an ad upgrade the offer stays away for a while (30 s of game time);
// the end of that pause is kept as a deadline, so a card switched off and on again during
// it (a hidden bottom bar, a closed tab) still gets its offer back on time.
//
// Bound once by the owning panel's Init; binding twice would listen twice. The card stops
// listening when its object is destroyed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/foundation/EvtDispatcher.h"

#include <string>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class ItemModel;

class UpgradeItemCom : public engine::Component {
public:
    static constexpr float PunchSeconds = 0.15f;

    engine::ui::Text* ConsumeTxt = nullptr;    // "Consume"
    engine::ui::Text* LvTxt = nullptr;         // "Lv"
    engine::ui::Text* NameTxt = nullptr;       // "Name"
    engine::ui::Button* ADButton = nullptr;    // "ADButton"
    engine::ui::Button* Btn = nullptr;         // on the card's own object
    engine::ui::Button* Show = nullptr;        // "Show": second face of Btn, no action
    engine::Color InitColor{1, 1, 1, 1};         // NameTxt's colour when created
    bool ShowAD = true;                        // false while the offer is suppressed
    bool IsWaitAD = false;                     // an offer routine was started and not cancelled
    engine::RoutineId iShowAD;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void RefreshUI(EvtParams obj);
    void RefreshUI() { RefreshUI(EvtDispatcher::Empty); }
    // Buys (true: pays the price) or grants (false) one level.
    void AddLV(bool ifConsume);
    void AddLVPaid() { AddLV(true); }
    void ADButtonCB();

    // The bound model (nullptr before Init).
    ItemModel* Model() const { return m_Model; }
    // The rewarded-video placement of an item number ("level", "rate", ...; "" if unknown).
    static std::string EventName(int id);

protected:
    void Bind(ItemModel* model);
    virtual Events MoneyEvent() const = 0;
    virtual std::string LevelText() const = 0;
    virtual void RefreshExtra() {}
    virtual void Pay(float price) = 0;
    virtual void AfterAddLV() = 0;
    virtual float HideSeconds() const = 0;

private:
    engine::Routine IShowAD();
    engine::Routine IHideAD(float seconds);
    void StartHide();
    void StopOffer();

    ItemModel* m_Model = nullptr;
    bool m_Listening = false;
    engine::RoutineId m_Hide;
    double m_HideUntil = 0;  // scaled game time at which a suppressed offer returns
};

}  // namespace game
