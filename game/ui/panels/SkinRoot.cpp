/*
 * Runs the list of colour cards and keeps the worn colour, the runner and the card marks in step.
 * Awake resolves the children, Init gathers the cards and ends in SelectItem, which stores the
 * index, refreshes the runner and then updates the cards. A card's position in SkinItems is its
 * colour index, so the cards' order must match SkinStates.
 */
#include "game/ui/panels/SkinRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataContral.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/ui/widgets/SkinItemCom.h"

namespace game {

namespace {

template <typename T>
T* ComponentAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void SkinRoot::Awake() {
    engine::Transform& self = GetTransform();
    Title = ComponentAt<engine::ui::Text>(self, "Title");
    ViewportImg = ComponentAt<engine::ui::Image>(self, "Scroll View/Viewport");
    ContentTra = self.Find("Scroll View/Viewport/Content");
    // Logged but not fatal: Init tests ContentTra again and works with an empty card list.
    if (ContentTra == nullptr) engine::Log::Error("SkinRoot: no child 'Scroll View/Viewport/Content'");
    // Parts of the first card, looked up as the template promises them.
    for (const char* path : {"Select", "Icon", "Lock", "Name", "Info"}) {
        std::string full = std::string("Scroll View/Viewport/Content/ColorItem/") + path;
        if (self.Find(full) == nullptr) engine::Log::Error("SkinRoot: no child '{}'", full);
    }
}

void SkinRoot::Start() {
    if (!m_Inited) Init();
}

void SkinRoot::Init() {
    m_Inited = true;
    SkinItems.clear();
    if (ContentTra) ContentTra->GetGameObject().GetComponentsInChildren(SkinItems, true);
    for (SkinItemCom* item : SkinItems) item->Init();
    // With no world the 0 is a mere placeholder, since SelectItem then returns before marking a
    // card.
    WorldModel* world = DataContral::CurrentWorld();
    SelectItem(world ? world->ColorIndex() : 0, true);
}

// Checks the index against SkinStates but not whether that colour is unlocked, which is left to
// the caller.
void SkinRoot::SelectItem(int index, bool isInit) {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return;
    if (index < 0 || size_t(index) >= world->Info->SkinStates.size()) return;
    if (!isInit) {
        if (index == world->Info->CurrentColorIndex) return;
        world->Info->CurrentColorIndex = index;
    }
    // Comes after the store because RefreshSkin is given no index.
    if (MainPlayer* player = GameContral::RunLevelPlayer()) player->RefreshSkin();
    // With four cards and index 2 the states are false, false, true, false.
    for (size_t i = 0; i < SkinItems.size(); ++i) SkinItems[i]->ChangeState(int(i) == index);
}

}  // namespace game
