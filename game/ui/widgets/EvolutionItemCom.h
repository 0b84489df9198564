// A stage card of the evolution screen: one colour icon per stage under "ShowIcons", one
// silhouette per stage under "BlackIcons"; the card shows the stage of its own position
// among its siblings, reached (colour) or not (silhouette), and can reveal it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

#include <cstdint>

namespace engine {
class Transform;
}
namespace engine::ui {
class Text;
}

namespace game {

class EvolutionItemCom : public engine::Component {
public:
    static constexpr float AdvancedScale = 75.0f;

    engine::Transform* ShowIcons = nullptr;   // "ShowIcons"
    engine::Transform* BlackIcons = nullptr;  // "BlackIcons"
    engine::ui::Text* Num = nullptr;          // "Image/Num"
    int32_t Index = 0;                        // position among its siblings when created

    void Awake() override;
    void Init(bool isShow);
    // The reveal: the silhouette shrinks away, the colour icon pops in, an "Advanced"
    // effect plays at the card (under effectParent, or the card's parent).
    void Show(engine::Transform* effectParent = nullptr);

private:
    engine::Routine IShow(engine::WeakRef<engine::GameObject> effectParent);
};

}  // namespace game
