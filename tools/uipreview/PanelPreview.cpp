/*
 * Fills the shared content services and the static game data with preview values, then builds the
 * interface root in the caller's world and puts one named panel or template under it. The data
 * goes in first, so it is already there when the root and the panel are built. The settling step
 * afterwards ticks that same world, and the caller draws from it only then.
 */
#include "tools/uipreview/PanelPreview.h"

#include "engine/assets/Localization.h"
#include "engine/assets/Resources.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameRegistration.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/PlayerModel.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/ResourcesConfig.h"
#include "game/ui/panels/RewardedVideoPanel.h"
#include "game/ui/root/UIRoot.h"

#include <memory>

namespace uipreview {

namespace {
// Static because the panel is handed a pointer to it, and the world goes on ticking after the
// build function has returned.
engine::RewardedVideoOverlay g_Overlay;
}

bool BuildPanelPreview(engine::World& world, const std::string& contentDir, const std::string& name, std::string& error) {
    engine::Resources& resources = engine::Resources::Global();
    resources.SetContentRoot(contentDir);
    game::RegisterAll(resources.Registry(), resources);
    engine::Localization::Global().SetDirectory(contentDir + "/locale");
    engine::Localization::Global().SetLanguage("en");
    std::vector<std::string> tableErrors;
    game::ReadTableDirectory(contentDir + "/tables", game::DataContral::m_data, tableErrors);
    // The asset record names the sprites the panels show (colour, hat, limb icons).
    if (auto config = resources.Load<game::ResourcesConfig>("Config/ResourcesConfig")) game::DataContral::Config = *config;
    game::DataContral::playerData = std::make_unique<game::PlayerInfo>();
    game::DataContral::gameData = std::make_unique<game::GameData>();
    // The model gets a raw pointer, so playerData is made first and has to stay in place while
    // Player is used.
    game::DataContral::Player = std::make_unique<game::PlayerModel>(game::DataContral::playerData.get());
    game::DataContral::playerData->HasVibrations = false;  // one switch of each state
    game::DataContral::playerData->Level = 15;

    // This state is set up before the root exists, so it is present when the panel opens.
    if (name == "AdDebugPanel") {
        auto& ads = world.AddSystem<engine::AdMediation>();
        ads.InitializeSdk();
        ads.LoadRewardedAd("rewarded-main");
        ads.NoteRetryAttempt(2);
    }
    game::UIRoot* root = game::UIRoot::CreateRoot(world);
    if (root == nullptr) {
        error = "cannot build the interface root from " + contentDir + "/resources/UI/UIRoot.json";
        return false;
    }
    root->Init();
    // A prefix test: UI/Tips/LevelTip takes this branch, SettingPanel goes on to OpenByName. The
    // backdrop is created ahead of the template under the same parent.
    if (name.rfind("UI/", 0) == 0) {
        engine::GameObject* backdrop = &world.CreateObject("Backdrop", &root->Root->GetGameObject().GetTransform());
        backdrop->SetLayer(root->GetGameObject().Layer());
        backdrop->AddComponent<engine::ui::RectTransform>().Stretch();
        backdrop->AddComponent<engine::ui::Image>().color = engine::Color::FromHex(0x2A1F45);
        engine::InstantiateOptions options;
        options.world = &world;
        options.parent = &root->Root->GetGameObject().GetTransform();
        engine::ContentErrors errors;
        if (resources.Instantiate(name, options, errors) == nullptr) {
            error = "cannot instantiate " + name;
            for (const auto& e : errors.All()) error += "\n  " + e.file + ": " + e.place + ": " + e.problem;
            return false;
        }
        return true;
    }
    // The count is checked as well, so success means that something is open.
    if (!root->OpenByName(name) || root->OpenCount() == 0) {
        error = "no panel named " + name;
        return false;
    }
    if (auto* video = root->Get<game::RewardedVideoPanel>()) {
        g_Overlay.Begin(15.0, 5.0);
        g_Overlay.Advance(2.4);  // before the close button: the countdown and the hint
        video->overlay = &g_Overlay;
    }
    return true;
}

// Fixed steps keep the simulated time independent of the machine's speed: 120 frames make 2
// seconds, 40 about 0.67.
void SettlePanelPreview(engine::World& world, const std::string& name) {
    int frames = name == "AdDebugPanel" ? 120 : 40;
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
}

}  // namespace uipreview
