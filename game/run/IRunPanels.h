// What the level flow and the runner ask of the interface: the main panel's buttons and
// tips, the level-end panels, the floating tips under the interface root. Implemented by
// the interface (GameplayPanels), installed while the interface root exists; nullptr before
// and after, and the call is then skipped. Money goes through ICoursePanels like the
// course's.
#pragma once
#include "engine/core/Math.h"
#include "game/course/CourseHost.h"

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class IRunPanels : public ICoursePanels {
public:
    static inline IRunPanels* Inst = nullptr;

    // Opens the main panel (or shows it again).
    virtual void OpenMainPanel() = 0;
    // The new-colour panel (showNewColor, with that colour) or else the first finish panel.
    virtual void OpenLevelEndPanels(bool showNewColor, int colorIndex) = 0;
    // The calls below do nothing while the main panel is not open.
    virtual void SetStartButton(bool active) = 0;
    virtual engine::GameObject* ShowLevelTip(engine::Transform& runner, const engine::Vec3& offsetDirection) = 0;
    virtual void ShowDoubleButton() = 0;
    virtual void RefreshWeaponPro() = 0;
    virtual void HideCloneButtons() = 0;
    // A pooled floating tip under the interface root's "Root", at a root-canvas position: its
    // Tip gets the colour, the text and the rise height (a template without one gets the text
    // on "Tip/Text"). False without "Root" or the template.
    virtual bool ShowFloatingTip(std::string_view name, const engine::Color& color, std::string_view text,
                                 float riseHeight, const engine::Vec3& uiPosition) = 0;

protected:
    ~IRunPanels() = default;
};

}  // namespace game
