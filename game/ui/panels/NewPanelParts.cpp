/*
 * Gives the announcement panels one way to put a configured sprite on an image and one way to go
 * on to the finish panel, so neither step is repeated in each panel.
 */
#include "game/ui/panels/NewPanelParts.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ui/root/UIRoot.h"

namespace game::newpanels {

// The image is changed only after a successful load, so a null image, an index outside the list or
// a missing sprite leaves both picture and tint as they were.
void SetIcon(engine::ui::Image* image, const std::vector<std::string>& icons, int index) {
    if (image == nullptr || index < 0 || size_t(index) >= icons.size()) return;
    engine::ContentErrors errors;
    if (engine::SpritePtr sprite = UIRoot::Templates().Load<engine::Sprite>(icons[size_t(index)], errors)) {
        image->SetSprite(sprite);
        image->color = engine::Color::White();  // the icon carries its own colours
    }
}

void OpenFirstFinishPanel() {
    if (UIRoot::Inst && !UIRoot::Inst->OpenByName("FristFinishPanel"))
        engine::Log::Warning("level end: FristFinishPanel is not available");
}

}  // namespace game::newpanels
