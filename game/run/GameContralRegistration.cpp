#include "game/run/GameContralRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/course/CourseSeams.h"
#include "game/course/Door.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunSeams.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <vector>

namespace game {

void InstallGameContralHooks() {
    RunSeams::RunLevelPlayer = []() -> MainPlayer* { return GameContral::Inst ? GameContral::Inst->player : nullptr; };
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
