/*
 * Sizes and places a creature model by a number and swaps its hat. RefreshModel turns the number
 * into a list index through ModelIndex, while ShowChosenHat passes the world's choice to
 * SelectHat. Awake must run before a hat is selected, as it finds the hats node and records its
 * full scale.
 */
#include "game/fx/AdjustModel.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/DataContral.h"

namespace game {

void AdjustModel::Awake() {
    engine::GameObject* hats = GetGameObject().Find("Hats");
    Hats = engine::WeakRef<engine::GameObject>(hats);
    if (hats) InitHatScale = hats->GetTransform().LocalScale();
}

int AdjustModel::ModelIndex(int num) const {
    if (NumList.empty()) return -1;
    for (size_t i = 0; i < NumList.size(); ++i)
        if (num < NumList[i]) return int(i);
    // With thresholds 10, 20, 30, the number 10 gives index 1, because the comparison is strict,
    // and 45 falls through to index 2.
    return int(NumList.size()) - 1;
}

void AdjustModel::RefreshModel(int num) {
    int index = ModelIndex(num);
    if (index < 0) return;
    engine::Transform& t = GetTransform();
    if (size_t(index) < ScaleList.size()) t.SetLocalScale(engine::Vec3(ScaleList[size_t(index)]));
    if (size_t(index) < PosList.size()) t.SetLocalPosition(PosList[size_t(index)]);
}

std::vector<engine::MeshRenderer*> AdjustModel::GetAllRenderer() const {
    std::vector<engine::MeshRenderer*> out;
    for (engine::Transform* child : GetTransform().Children()) {
        // The name is compared for direct children only, and a renderer on the model's own object
        // is not collected.
        if (child->GetGameObject().Name() == "Hats") continue;
        child->GetGameObject().GetComponentsInChildren(out);
    }
    return out;
}

void AdjustModel::SelectHat(int index) {
    engine::GameObject* hats = Hats.Get();
    if (!hats) return;
    engine::Transform& node = hats->GetTransform();
    for (int i = 0; i < node.ChildCount(); ++i) node.GetChild(i)->GetGameObject().SetActive(i == index);
    // On an inactive model the hat is still switched, but the pop-in is left out and the scale
    // stays as it was.
    if (!GetGameObject().IsActiveInHierarchy()) return;
    // An unfinished pop-in would go on writing the scale that is reset to 0 next.
    engine::Tweens::Of(GetWorld()).Kill(&node);
    node.SetLocalScale(engine::Vec3(0));
    engine::Tweens::Scale(node, InitHatScale, HatPopSeconds).SetEase(engine::Ease::OutBack);
}

void AdjustModel::ShowChosenHat(int& shown) {
    const WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr || world->HatIndex() == shown) return;
    shown = world->HatIndex();
    SelectHat(shown);
}

}  // namespace game
