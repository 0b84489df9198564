// The interface's side of what the run and the course ask of it (IRunPanels, ICoursePanels):
// each call goes to the open main panel or the level-end panels. UIRoot installs the one
// instance while it exists.
#pragma once
#include "game/run/IRunPanels.h"

namespace game {

class MainPanel;

class GameplayPanels final : public IRunPanels {
public:
    static void Install();
    static void Uninstall();

    bool TakeMoney(float value, bool isCurrency) override;
    void ShowDouble() override;
    void ShowMoneyTra(const engine::Vec3& worldPos) override;
    void OpenMainPanel() override;
    void OpenLevelEndPanels(bool showNewColor, int colorIndex) override;
    void SetStartButton(bool active) override;
    engine::GameObject* ShowLevelTip(engine::Transform& runner, const engine::Vec3& offsetDirection) override;
    void ShowDoubleButton() override;
    void RefreshWeaponPro() override;
    void HideCloneButtons() override;
    bool ShowFloatingTip(std::string_view name, const engine::Color& color, std::string_view text, float riseHeight,
                         const engine::Vec3& uiPosition) override;

private:
    static MainPanel* Open();
};

}  // namespace game
