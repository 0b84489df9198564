// A floating label that pops up, rises and fades every time its object becomes active
// (so a pooled copy replays when it is taken again): scale 0 -> 1 in 0.3 s, rise to LocalH
// from 0.18 s over 0.6 s, and with IsHide a fade of every image and text from 0.6 s over
// 0.6 s. The child "Tip" moves; its first child is the label Init fills.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <string_view>
#include <vector>

namespace engine {
class Transform;
class WorldText;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class Tip : public engine::Component {
public:
    engine::Transform* TipTra = nullptr;            // child "Tip"
    std::vector<engine::ui::Image*> AllImages;      // under TipTra, collected when created
    std::vector<engine::ui::Text*> AllTexts;
    std::vector<engine::WorldText*> AllWorldTexts;
    engine::Sequence sequence;
    float LocalH = 100.0f;  // rise, local units
    bool IsHide = true;     // fade out at the end

    // Room for the parts of a tip, so a pooled copy collects them at its first wake
    // without allocating.
    Tip() {
        AllImages.reserve(8);
        AllTexts.reserve(8);
        AllWorldTexts.reserve(8);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Colour and text of the label (the first child of TipTra) and the rise height.
    void Init(const engine::Color& color, std::string_view s, float h);

private:
    void SetAlpha(float a);
    float m_Alpha = 1.0f;
};

}  // namespace game
