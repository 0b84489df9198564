#include "game/run/GameContralRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/course/CourseSeams.h"
#include "game/course/Door.h"
#include "engine/core/World.h"
#include "game/run/AIPlayer.h"
#include "game/run/GameContral.h"
#include "game/run/RunAI.h"
#include "game/run/RunVenom.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunSeams.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <vector>

namespace game {

void InstallGameContralHooks() {
    CourseSeams::LevelDoors = []() -> const std::vector<Door*>& {
        static const std::vector<Door*> none;
        return GameContral::Inst ? GameContral::Inst->Doors : none;
    };
    CourseSeams::LevelFinish = [](bool isWin) {
        if (GameContral::Inst)
            GameContral::Inst->Finish(isWin);
        else if (MainPlayer* p = RunSeams::RunLevelPlayer ? RunSeams::RunLevelPlayer() : nullptr)
            p->Finish(isWin);
    };
    UIRoot::IsRunLevelLoaded = [] { return GameContral::Inst != nullptr; };
    // The rival bodies and the run-level people.
    GameContralSeams::FindAIs = [](engine::World& world, GameContralSeams::Found& out) {
        std::vector<AIPlayer*> found;
        world.FindObjectsOfType(found);
        for (AIPlayer* ai : found) out.emplace_back(ai);
    };
    GameContralSeams::AIStartRun = [](engine::Component& c) {
        if (auto* ai = dynamic_cast<AIPlayer*>(&c)) ai->StartRun();
    };
    GameContralSeams::AIRefreshTipColor = [](engine::Component& c, int num) {
        if (auto* ai = dynamic_cast<AIPlayer*>(&c)) ai->RefreshTipColor(num);
    };
    GameContralSeams::StartRunAIs = [](engine::World& world) {
        std::vector<RunAI*> people;
        world.FindObjectsOfType(people);
        for (RunAI* person : people) person->StartRun();
    };
    RunVenom::RefreshAITipState = [](int num) {
        if (GameContral::Inst) {
            GameContral::Inst->RefreshAITipState(num);
            return;
        }
        AIPlayer::RefreshAll(num);
    };
    MainPanelSeams::StartPlay = [] {
        if (GameContral::Inst) GameContral::Inst->StartPlay();
    };
}

void RegisterGameContralComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameContral>("GameContral")
        .Field("PlayTime", &GameContral::PlayTime)
        .Field("IsBossLevel", &GameContral::IsBossLevel);
    InstallGameContralHooks();
}

}  // namespace game
