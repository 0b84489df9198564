/*
 * Prepares the end area from the saved state and the current world's data. Init works in three
 * steps: it dresses the display model, gives the blocks their row and hit points, and places the
 * marker. A missing child skips its own step, though the marker also needs the rows to find its
 * place. Aujust is separate and only spaces the rows.
 */
#include "game/course/RewardArea.h"

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/EndItem.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/WorldModel.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {
constexpr int SkinCap = 8;  // the newest colour the display model wears

void DressShowModel(engine::Transform& show) {
    const WorldInfo* info = DataContral::CurrentWorldData();
    const std::vector<std::string>& skins = DataContral::Config.PersonSkins;
    // UnlockColorIndex 3 gives 3, 12 is held at 8, and no world data gives 0.
    const int index = std::min(info ? info->UnlockColorIndex : 0, SkinCap);
    // The sign is tested first because a negative index cast to size_t would become huge.
    if (index < 0 || size_t(index) >= skins.size()) {
        engine::Log::ErrorOnce("RewardArea.Skin", fmt::format("RewardArea: no PersonSkins entry {} in ResourcesConfig; the display model keeps its colour", index));
        return;
    }
    engine::MaterialPtr material = engine::Resources::Global().Load<engine::Material>(skins[size_t(index)]);
    if (!material) return;
    // "Body" is among the meshes under the model.
    std::vector<engine::MeshRenderer*> meshes;
    show.GetGameObject().GetComponentsInChildren(meshes, true);
    for (engine::MeshRenderer* mesh : meshes) mesh->SetSharedMaterial(material);
}
}  // namespace

void RewardArea::Init() {
    engine::Transform& t = GetTransform();
    if (engine::Transform* show = t.Find("Venom_Show")) DressShowModel(*show);
    engine::Transform* list = t.Find("List");
    if (!list) {
        engine::Log::Error("RewardArea on \"{}\": no child \"List\"; the end rows keep their numbers", GetGameObject().Name());
    } else {
        const WorldModel* world = DataContral::CurrentWorld();
        static const std::vector<int> None;
        const std::vector<int>& nums = world ? world->GetEndNums() : None;
        if (int(nums.size()) < list->ChildCount())
            engine::Log::ErrorOnce("RewardArea.EndNums", fmt::format("RewardArea: {} end rows but {} end numbers for this world (LevelEndNum); the rows past them keep their numbers",
                                                                  list->ChildCount(), nums.size()));
        std::vector<EndItem*> blocks;
        for (int i = 0; i < list->ChildCount(); ++i) {
            // Emptied for each row, so blocks of the row before are not given this row's Index.
            blocks.clear();
            list->GetChild(i)->GetGameObject().GetComponentsInChildren(blocks, true);
            for (EndItem* block : blocks) {
                block->Index = i;
                // Index is set on every row, but Value only where a number exists: with two
                // numbers and three rows, row 2 gets Index 2 and keeps its own Value.
                if (size_t(i) < nums.size()) block->Value = nums[size_t(i)];
                block->RefreshUI();
            }
        }
    }
    engine::Transform* tip = t.Find("HighTip");
    if (!tip) return;
    const int high = DataContral::playerData ? DataContral::playerData->HighScore : -1;
    // Without a list or with a negative score row is null, and the marker is lifted 1000 units
    // from where it stands.
    engine::Transform* row = list && high >= 0 ? list->GetChild(high) : nullptr;
    if (row)
        tip->SetPosition(row->Position());
    else
        tip->SetPosition(tip->Position() + engine::Vec3(0, HiddenHeight, 0));
}

void RewardArea::Aujust(float value) {
    engine::Transform* list = GetTransform().Find("List");
    if (!list) return;
    // With value 4 the rows stand at local z 0, 4, 8 and so on; any x or y offset is reset to 0.
    for (int i = 0; i < list->ChildCount(); ++i) list->GetChild(i)->SetLocalPosition({0, 0, float(i) * value});
}

}  // namespace game
