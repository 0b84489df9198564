// The heads-up display of a run level and the game's paying-out point: the money and
// diamond counters, the level title, the start, skin and home buttons, the two run
// upgrade cards, the arm-model bar, the level dots, the clone buttons of the attack phase
// and the fly-to-counter animations (icons burst from a point, fly into their counter
// along a curved path, and the amount is added once they have arrived).
//
// Every change of money or diamonds goes through SetMoney / SetCurrency (or ChangeMoney /
// ChangeCurrency when no panel may be open): the current world model changes and
// OnMoneyChange / OnCurrencyChange is raised.
//
// Template "UI/MainPanel": "Top" (own Canvas) with "Money/Num", "Currency/Num", "Level",
// "Setting", "Icons", "ComingSoon"; "Buttom" with "Start", "Skin", "Home", "Num", "Speed"
// (BaseItemCom cards) and "Levels/List"; "WeaponPro" with "WeaponValue", "Start/Value",
// "Start/Icon", "End/Value", "End/Icon"; "LVTip" (the runner writes its level into "Num");
// "DoubleButton"; "TripleButton"; a SkinRoot colour strip anywhere below (optional).
//
// Bursts run on the interface root (they outlive the panel) with real-time waits; their
// last step adds the amount only while the panel still exists.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/ui/root/BasePanel.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

class BaseItemCom;
class SkinRoot;
class UITipFollow;

class MainPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "MainPanel";
    static constexpr int BurstCount = 15;
    static constexpr float BurstStepSeconds = 0.02f;   // real time between two burst icons
    static constexpr float BurstSettleSeconds = 0.8f;  // real time from the last icon to the payout
    static constexpr float BurstRadius = 150.0f;       // canvas units
    static constexpr float FlySeconds = 0.5f;
    static constexpr float FlyRise = 120.0f;           // how far the path's midpoint is raised
    static constexpr float ComingSoonSeconds = 1.5f;
    static constexpr int TopOrder = 999;
    // The home button (the way into the free world) shows from this saved run level on
    // (0-based: the third level), once the player knows the runs.
    static constexpr int FreeWorldOpenLevel = 2;

    engine::ui::Text* MoneyTxt = nullptr;          // "Top/Money/Num"
    engine::ui::Text* CurrencyTxt = nullptr;       // "Top/Currency/Num"
    engine::Transform* ButtomTra = nullptr;        // "Buttom"
    engine::ui::Button* SettingBtn = nullptr;      // "Top/Setting"
    engine::ui::Button* SkinBtn = nullptr;         // "Buttom/Skin"
    engine::ui::Button* HomeBtn = nullptr;         // "Buttom/Home"
    engine::Transform* CoinIconTra = nullptr;      // "Top/Money"
    engine::Transform* CurrencyIconTra = nullptr;  // "Top/Currency"
    engine::Transform* Icons = nullptr;            // "Top/Icons"
    engine::Transform* Top = nullptr;              // "Top"
    engine::ui::Button* StartBtn = nullptr;        // "Buttom/Start"
    BaseItemCom* Speed = nullptr;                  // "Buttom/Speed"
    BaseItemCom* Num = nullptr;                    // "Buttom/Num"
    engine::Transform* Level = nullptr;            // "Top/Level"
    UITipFollow* LVTip = nullptr;                  // "LVTip"
    engine::ui::Button* DoubleButton = nullptr;    // "DoubleButton"
    engine::ui::Button* TripleButton = nullptr;    // "TripleButton"
    engine::Transform* WeaponPro = nullptr;        // "WeaponPro"
    engine::Transform* ComingSoon = nullptr;       // "Top/ComingSoon": note for screens not built yet
    SkinRoot* skinRoot = nullptr;                  // the first colour strip among the descendants

    void Awake() override;
    void Init() override;
    void Close() override;
    // Device play: a controller's start button taps the settings button, and the hold
    // button (space, the south face button) taps Play on the bare main screen, while the
    // player could tap them.
    void Update() override;

    // Adds value (negative pays) to the current world's money / diamonds, redraws the
    // counter and raises OnMoneyChange / OnCurrencyChange.
    void SetMoney(float value);
    void SetCurrency(float value);
    // The same through the open main panel, or on the world model directly without one.
    static void ChangeMoney(float value);
    static void ChangeCurrency(float value);

    void RefreshMoneyText();
    void RefreshCurrencyText();
    void RefreshLevel();
    void RefreshWeaponPro();
    // The level tip (LVTip) shown and told to follow `runner` with the offset direction
    // given; nullptr when the template has none.
    engine::GameObject* ShowLevelTip(engine::Transform& runner, const engine::Vec3& offsetDirection);
    void ShowDoubleButton();
    // The end of the run: a clone offered now would punch nothing.
    void HideCloneButtons();
    void RefreshWeapon();

    void InitTop();
    void ShowTop();
    void HideTop();
    void ShowButtom();
    void HideButtom();
    // In the free world only the top bar's counters stay: the bottom area, the level title
    // and what belongs to the run (the arm-model bar, the level tip, the clone buttons) go.
    void HideRunParts();
    // Leaves for free-world map index (0..6), the scene "Play" + (index + 1); without that
    // scene the "coming soon" note shows instead.
    void ToPlayScene(int index);

    // Fly animations; positions are on the interface plane (root canvas units, as
    // UIRoot::GetUIPos gives them).
    void ShowMoney(const engine::Vec3& startPos, double num, bool isShowTip);
    void ShowCurrency(const engine::Vec3& startPos, double num);
    void ShowMoneyTra(const engine::Vec3& pos);
    void ShowCurrencyTra(const engine::Vec3& pos);
    void ShowTip(const engine::Vec3& pos, float num);
    void CreateObjEffect(const engine::Vec3& pos, double num, engine::Transform* tragetTra, bool isOnlyBlow);
    void CreateCurrencyEffect(const engine::Vec3& pos, double num, engine::Transform* tragetTra, bool isOnlyBlow);
    void CreateCoinAnim(int index, const engine::Vec3& pos, engine::Transform* tragetTra);
    void CreateCurrencyAnim(int index, const engine::Vec3& pos, engine::Transform* tragetTra);
    void CreatOneCoin(const engine::Vec3& pos);
    void CreatOneCurrency(const engine::Vec3& pos, engine::Transform* tragetTra);

    void ChangeToDouble();
    void ChangeToTriple();

    void SettingBtnCB();
    void StartBtnCB();
    void SkinBtnCB();
    void HomeBtnCB();
    void DoubleButtonCB();
    void TripleButtonCB();

    // Shows the "coming soon" note for a while (screens that are not in the game yet).
    void ShowComingSoon();

    // A rewarded video through the ad button component on button (the ads facade when the
    // button has none); cb(true) when the reward is earned, cb(false) otherwise.
    static void ShowRewardAD(engine::ui::Button* button, const std::string& evtName, std::function<void(bool)> cb);

private:
    enum class Payout { Money, Currency };
    static engine::Routine IBurst(engine::WeakRef<engine::Component> panel, Payout kind, engine::Vec3 pos, double num,
                                  engine::WeakRef<engine::GameObject> target, bool isOnlyBlow);
    void StartBurst(Payout kind, const engine::Vec3& pos, double num, engine::Transform* tragetTra, bool isOnlyBlow);
    void BurstIcon(std::string_view templateName, int index, const engine::Vec3& pos, engine::Transform* tragetTra);
    void OneIcon(std::string_view templateName, const engine::Vec3& pos, engine::Transform* tragetTra);
    // A point on the interface plane in the local frame of Top (the icons' parent).
    engine::Vec3 ToTopLocal(const engine::Vec3& canvasPos) const;
    engine::Vec3 TargetInTop(engine::Transform* target) const;
    engine::Transform* TakeIcon(std::string_view templateName);
    void SetTopOrder(int order);

    engine::RoutineId m_ComingSoon;
};

}  // namespace game
