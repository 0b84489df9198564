#include "game/run/VenomRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/run/AIPlayer.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunAI.h"
#include "game/run/RunSeams.h"
#include "game/run/RunVenom.h"

namespace game {

namespace {
RunVenom* AsVenom(engine::Component& c) { return dynamic_cast<RunVenom*>(&c); }
}  // namespace

void InstallVenomSeams() {
    RunSeams::FindVenom = [](MainPlayer& p) -> engine::Component* { return p.GetComponentInChildren<RunVenom>(true); };
    RunSeams::VenomInit = [](engine::Component& c) {
        if (RunVenom* v = AsVenom(c)) v->Init();
    };
    RunSeams::VenomMatchLevel = [](engine::Component& c) {
        // Before Init the body has no tentacles to keep in step; Init sets the number.
        if (RunVenom* v = AsVenom(c); v && v->IsInit) v->AdjustNum(v->GetInitNum() - v->InitNum);
    };
    RunSeams::VenomPause = [](engine::Component& c) {
        if (RunVenom* v = AsVenom(c)) v->Pause();
    };
    RunSeams::VenomRestore = [](engine::Component& c) {
        if (RunVenom* v = AsVenom(c)) v->Restore();
    };
    RunSeams::VenomSelectSkin = [](engine::Component& c) {
        if (RunVenom* v = AsVenom(c)) v->SelectSkin();
    };
}

void RegisterVenomComponents(engine::ComponentRegistry& registry) {
    registry.Register<RunVenom>("RunVenom").Field("CamScale", &RunVenom::CamScale);
    registry.Register<AIPlayer>("AIPlayer")
        .Field("InitNum", &AIPlayer::InitNum)
        .Field("StartMoveDistance", &AIPlayer::StartMoveDistance)
        .Field("Speed", &AIPlayer::Speed);
    registry.Register<RunAI>("RunAI")
        .Field("StartMoveDistance", &RunAI::StartMoveDistance)
        .Field("Speed", &RunAI::Speed);
    InstallVenomSeams();
}

}  // namespace game
