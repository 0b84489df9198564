// Fits a creature model to a number: thresholds pick a uniform scale and a local position
// (RefreshModel), and the "Hats" child shows one hat at a time with a pop-in (SelectHat).
// Skins reach the model's renderers through GetAllRenderer, which leaves the hats alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class AdjustModel : public engine::Component {
public:
    static constexpr float HatPopSeconds = 0.5f;

    std::vector<int> NumList;          // ascending thresholds
    std::vector<float> ScaleList;      // one uniform scale per threshold
    std::vector<engine::Vec3> PosList; // one local position per threshold
    engine::WeakRef<engine::GameObject> Hats;  // child "Hats"; may be absent
    engine::Vec3 InitHatScale{1};

    void Awake() override;

    // The entry of the first threshold num is below, or the last one; nothing with no
    // thresholds. A scale or position list shorter than the thresholds leaves that value.
    void RefreshModel(int num);
    // Index RefreshModel uses for num; -1 with no thresholds.
    int ModelIndex(int num) const;
    // Mesh renderers under its children (active ones), except under the child "Hats".
    std::vector<engine::MeshRenderer*> GetAllRenderer() const;
    // Only hat `index` stays active (none for an index out of range); pops the hats node in
    // from scale 0 to InitHatScale over 0.5 s (out-back) when the model is in the scene.
    void SelectHat(int index);
    // SelectHat with the current world's chosen hat, unless `shown` (the hat this model shows;
    // -1 before the first) already is it; `shown` is updated.
    void ShowChosenHat(int& shown);
};

}  // namespace game
