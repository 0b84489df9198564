// Small pieces shared by the unlock announcement panels.
#pragma once
#include <string>
#include <vector>

namespace engine::ui {
class Image;
}

namespace game::newpanels {

// The configured sprite at index of icons on image; the template's icon stays when the
// sprite does not exist or index is off the list.
void SetIcon(engine::ui::Image* image, const std::vector<std::string>& icons, int index);
// Leads on to the first level-end panel (opened by name; logged when not available).
void OpenFirstFinishPanel();

}  // namespace game::newpanels
