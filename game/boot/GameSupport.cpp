#include "game/boot/GameSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/GameClock.h"
#include "game/free/BuffMgr.h"

namespace game {

namespace {
engine::WeakRef<GameSupport> s_Inst;
}

GameSupport* GameSupport::Inst() { return s_Inst.Get(); }

void GameSupport::Awake() {
    if (GameSupport* other = s_Inst.Get(); other != nullptr && other != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    s_Inst = this;
    GameClock::Find = [] { return static_cast<engine::Component*>(GameSupport::Inst()); };
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void GameSupport::Init() {
    BuffMgr::Inst().Init();
    m_Input = GetWorld().GetSystem<engine::Input>();
    IsInit = true;
}

void GameSupport::Save() { DataContral::SaveData(); }

void GameSupport::Update() {
    if (!IsInit || s_Inst.Get() != this) return;
    const float dt = GetWorld().GetTime().deltaTime;
    OnUpdata.Invoke(dt);
    BuffMgr::Inst().BuffUpdate(dt);
    if (DevShortcuts && m_Input != nullptr && m_Input->GetKeyDown("m")) AddDevMoney();
    UpdateTimeValue += dt;
    if (UpdateTimeValue >= 1.0f) {
        UpdateTimeValue = 0.0f;  // what is over a second is dropped: at most one tick a frame
        if (DataContral::gameData) DataContral::gameData->GameTime += 1;
        EvtDispatcher::Trigger(Events::OnTimeChange);
    }
}

// The main panel's SetMoney does this (and animates the counter) once it exists: change the
// current world's money, then tell the money listeners.
void GameSupport::AddDevMoney() {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return;
    world->Money(world->Money() + 1000.0f);
    engine::Log::Info("dev: +1000 money ({})", world->Money());
    EvtDispatcher::Trigger(Events::OnMoneyChange);
}

void GameSupport::OnApplicationFocus(bool) {
    if (s_Inst.Get() == this) Save();
}

void GameSupport::OnApplicationQuit() {
    if (s_Inst.Get() == this) Save();
}

}  // namespace game
