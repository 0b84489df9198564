// Announces the body colour unlocked by a won level; closing it leads on to the first
// level-end panel ("FristFinishPanel", opened by name).
//
// Template "UI/NewColorPanel": "Root" (Image) with "Name", "No", "Icon" (Image),
// "PowerValue", "Info".
#pragma once
#include "engine/core/Math.h"
#include "game/ui/root/BasePanel.h"

#include <vector>

namespace game {

class NewColorPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "NewColorPanel";

    // Tint of the template's swatch by colour index, used when the configured colour
    // icon has no sprite (set in the template).
    std::vector<engine::Color> Swatches;

    void Init() override;
    // Shows colour index (the world's UnlockColorIndex as it was when the level was won).
    void Init(int index);
    void Close() override;
    void CloseBtnCB() override;
    void NoBtnCB() { CloseBtnCB(); }

private:
    engine::ui::Button* m_NoBtn = nullptr;
};

}  // namespace game
