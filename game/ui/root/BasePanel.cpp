/*
 * Supplies the steps UIRoot drives on each panel, plus the logged child lookups that derived
 * panels use. Canvas access tolerates a panel without one, because the order may be set before
 * UIRoot::AddCanvas has added it.
 */
#include "game/ui/root/BasePanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void BasePanel::Start() {
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->SetOverrideSorting(true);
}

// Moves the tutorial among its siblings only; its sorting order stays as it was.
void BasePanel::Init() {
    UIRoot* root = UIRoot::Inst;
    if (root == nullptr) return;
    if (BasePanel* tutorial = root->GetByName("TutorialPanel"))
        tutorial->GetGameObject().GetTransform().SetAsLastSibling();
}

void BasePanel::SetCurrentSortLayer(int32_t l) {
    currentSortLayer = l;
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->SetSortingOrder(l);
}

// Close must run first, while the object and its children still exist for it to undo its changes
// on. UIRoot::RemoveAndDestroy has already dropped the list entry by then.
void BasePanel::Destroy() {
    Close();
    GetGameObject().GetWorld().Destroy(GetGameObject());
}

void BasePanel::Hide() { GetGameObject().SetActive(false); }
void BasePanel::Show() { GetGameObject().SetActive(true); }

engine::Transform* BasePanel::FindChild(std::string_view path) const {
    engine::Transform* t = GetGameObject().GetTransform().Find(path);
    if (t == nullptr) engine::Log::Error("{}: the template has no child '{}'", GetGameObject().Name(), path);
    return t;
}

void BasePanel::ReportMissingComponent(std::string_view path) const {
    engine::Log::Error("{}: the child '{}' lacks the expected component", GetGameObject().Name(), path);
}

}  // namespace game
