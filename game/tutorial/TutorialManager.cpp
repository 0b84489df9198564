/*
 * Builds each tutorial script as a list of steps and hands it to a panel that plays it. Every
 * frame the update tests whether a script is due, and both tests end in the same main-screen
 * check. Run is the common way in: it raises hasShow, and the finish action it gives the panel
 * lowers it again. Only then does the script's own action set the saved flag that stops its test
 * from passing again.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/FreeModel.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/free/TutorialArrow.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/BaseItemCom.h"

#include <memory>
#include <vector>

namespace game {

namespace {

using Steps = std::vector<std::unique_ptr<BaseTutorial>>;

// Looked up anew on each call, so no pointer to a closed panel is kept. It can be null, and
// callers have to test it.
MainPanel* Main() { return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr; }

engine::Transform* TransformOf(engine::Component* c) { return c ? &c->GetTransform() : nullptr; }

bool Shown(engine::Component* c) { return c && c->GetGameObject().IsActiveInHierarchy(); }


// The main screen ready to play: the bottom bar up with its Start button (hidden while the
// level's offer is due or open), nothing over it and no pop-up waiting.
bool OnMainScreen() {
    UIRoot* root = UIRoot::Inst;
    MainPanel* main = Main();
    return root && main && !TutorialManager::hasShow && root->Get<TutorialPanel>() == nullptr && root->ChackIsMainPanel() &&
           root->BackEvtCount() == 0 && Shown(main->StartBtn);
}

// Opens the panel and runs the steps; the finish closes it, clears hasShow and runs done.
void Run(Steps (*build)(TutorialPanel&), void (*done)()) {
    if (TutorialManager::hasShow || UIRoot::Inst == nullptr) return;
    TutorialPanel* panel = UIRoot::Inst->Add<TutorialPanel>();
    if (panel == nullptr) return;
    // Raised before the steps start, so that nothing they set off can open a second script.
    TutorialManager::hasShow = true;
    panel->StartTutorial(build(*panel), [done] {
        // The panel closes first and hasShow falls next, so done runs with no script marked as
        // running.
        if (UIRoot::Inst) UIRoot::Inst->Close<TutorialPanel>();
        TutorialManager::hasShow = false;
        if (done) done();
    });
}

Steps FirstStartSteps(TutorialPanel& panel) {
    Steps steps;
    // The target is passed as a lookup and not as a pointer, so the button is not fixed at the
    // moment the list is built.
    steps.push_back(std::make_unique<ClickTutorial>(
        &panel, true, engine::Vec3(0), [] { return TransformOf(Main() ? Main()->HomeBtn : nullptr); }, nullptr, true));
    // The list is built while the player is still on the main screen. The free-world objects are
    // therefore read inside the action, when it runs, and each is tested for null.
    steps.push_back(std::make_unique<CustomTutorial>(&panel, Events::OnEnterFreeScene, nullptr, [] {
        if (FreeControl::Inst) FreeControl::Inst->ChangeAIArrowState(true);
        if (FreeVenom::Inst) TutorialArrow::StartTutorialArrow(*FreeVenom::Inst);
    }));
    // This action takes back the arrow state that the action of the step before switches on.
    steps.push_back(std::make_unique<CustomTutorial>(&panel, Events::OnVenomFull, nullptr, [] {
        if (FreeControl::Inst) FreeControl::Inst->ChangeAIArrowState(false);
    }));
    return steps;
}

Steps UpgradeSteps(TutorialPanel& panel) {
    Steps steps;
    steps.push_back(std::make_unique<ClickTutorial>(
        &panel, true, engine::Vec3(0), [] { return TransformOf(Main() ? Main()->Num : nullptr); }, nullptr, false));
    return steps;
}

}  // namespace

void TutorialManager::GameFirstStartTutorial() {
    // The flag is set only when the script reaches its end. If the panel is closed from outside,
    // this action does not run and the script can start again.
    Run(&FirstStartSteps, [] {
        if (DataContral::playerData) DataContral::playerData->ShowNewPlayerTutorial = true;
        engine::Log::Info("TutorialManager: the first-start tutorial is done");
    });
}

void TutorialManager::UpgradeTutorial() {
    Run(&UpgradeSteps, [] {
        if (DataContral::playerData) DataContral::playerData->ShowUpgradeTutorial = true;
        engine::Log::Info("TutorialManager: the upgrade tutorial is done");
    });
}

bool TutorialManager::ShouldStartFirstTutorial() {
    const PlayerInfo* player = DataContral::playerData.get();
    WorldModel* world = DataContral::CurrentWorld();
    if (player == nullptr || player->ShowNewPlayerTutorial || player->Level < MainPanel::FreeWorldOpenLevel) return false;
    // An index of -1 means that no free-world map has been entered; any other value rules the
    // script out.
    if (world == nullptr || world->FreeModel == nullptr || world->FreeModel->CurrentIndex() != -1) return false;
    // The order matters: OnMainScreen has made sure that Main() is not null before the second
    // operand uses it.
    return OnMainScreen() && Shown(Main()->HomeBtn);
}

bool TutorialManager::ShouldStartUpgradeTutorial() {
    const PlayerInfo* player = DataContral::playerData.get();
    WorldModel* world = DataContral::CurrentWorld();
    if (player == nullptr || player->ShowUpgradeTutorial || world == nullptr) return false;
    // At the top level there is no upgrade left to point at, and below it the player must be able
    // to take the upgrade now.
    if (world->Level.IsMax() || !world->Level.CanUp()) return false;
    return OnMainScreen() && Shown(Main()->Num);
}

void TutorialManager::Update() {
    // A script whose panel was closed from outside is over.
    if (hasShow && UIRoot::Inst && UIRoot::Inst->Get<TutorialPanel>() == nullptr) hasShow = false;
    if (hasShow || !AutoStart) return;
    // When both scripts are due the first-start one wins, and the other is tested again in later
    // frames.
    if (ShouldStartFirstTutorial())
        GameFirstStartTutorial();
    else if (ShouldStartUpgradeTutorial())
        UpgradeTutorial();
}

}  // namespace game
