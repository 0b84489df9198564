#include "game/run/RunTestScene.h"

#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "game/run/CameraControl.h"
#include "game/run/GameContral.h"
#include "game/run/InputManager.h"
#include "game/fx/EffectPools.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunVenom.h"
#include "game/run/VenomRegistration.h"

#include <algorithm>

namespace game {

namespace {
constexpr int GroundLayer = 12;
constexpr int PlayerLayer = 9;

StandInAttackPlayer* AsAttacker(engine::Component& c) { return dynamic_cast<StandInAttackPlayer*>(&c); }
StandInVenom* AsVenom(engine::Component& c) { return dynamic_cast<StandInVenom*>(&c); }

void InstallSeams() {
    RunSeams::FindVenom = [](MainPlayer& p) -> engine::Component* { return p.GetComponentInChildren<StandInVenom>(); };
    RunSeams::FindAttackPlayers = [](MainPlayer& p, std::vector<engine::WeakRef<engine::Component>>& out) {
        std::vector<StandInAttackPlayer*> found;
        p.GetGameObject().GetComponentsInChildren(found, true);
        for (StandInAttackPlayer* a : found) out.emplace_back(a);
    };
    RunSeams::VenomInit = [](engine::Component& c) {
        if (auto* v = AsVenom(c)) ++v->InitCount;
    };
    RunSeams::VenomMatchLevel = [](engine::Component& c) {
        auto* v = AsVenom(c);
        auto* p = c.GetComponentInParent<MainPlayer>();
        if (!v || !p) return;
        ++v->MatchLevelCount;
        v->InitNum = int(float(p->Level) * 0.2f);
    };
    RunSeams::VenomPause = [](engine::Component& c) {
        if (auto* v = AsVenom(c)) ++v->PauseCount;
    };
    RunSeams::VenomRestore = [](engine::Component& c) {
        if (auto* v = AsVenom(c)) ++v->RestoreCount;
    };
    RunSeams::VenomSelectSkin = [](engine::Component& c) {
        if (auto* v = AsVenom(c)) ++v->SelectSkinCount;
    };
    RunSeams::AttackPlayerDo = [](engine::Component& c, AttackBodyCall call) {
        auto* a = AsAttacker(c);
        if (!a) return;
        a->Calls.push_back(call);
        if (call == AttackBodyCall::Hide) a->GetGameObject().SetActive(false);
        if (call == AttackBodyCall::Show) a->GetGameObject().SetActive(true);
        if (call == AttackBodyCall::End) a->IsEnd = true;
    };
    RunSeams::AttackPlayerRefreshData = [](engine::Component& c, int level, float interval, float reach) {
        if (auto* a = AsAttacker(c)) {
            a->Level = level;
            a->AttackInterval = interval;
            a->AttackReach = reach;
        }
    };
    RunSeams::AttackPlayerFinish = [](engine::Component& c, bool isWin) {
        if (auto* a = AsAttacker(c)) {
            ++a->FinishCount;
            a->LastWin = isWin;
        }
    };
}
}  // namespace

int StandInAttackPlayer::Count(AttackBodyCall call) const { return int(std::count(Calls.begin(), Calls.end(), call)); }

GameContral& AddIdleLevelController(engine::GameObject& object) {
    auto& contral = object.AddComponent<GameContral>();
    contral.SetEnabled(false);  // before its Start: no map, no panels
    return contral;
}

GameContral& AddIdleLevelController(engine::World& world) {
    return AddIdleLevelController(world.CreateObject("GameContral"));
}

void RunTestScene::StartPlay() const {
    camera->SwitchCamMode(CameraAnglePreset::Tentacles, 0.5f);
    player->GameStart();
    inputManager->SetReady(true);
}

RunTestScene BuildRunTestScene(engine::World& world, const RunTestSceneOptions& options) {
    RunTestScene scene;
    scene.input = world.GetSystem<engine::Input>();
    if (!scene.input) scene.input = &world.AddSystem<engine::Input>();
    scene.input->SetScreenSize(options.screenWidth, options.screenHeight);
    if (!world.GetSystem<engine::PhysicsWorld>()) world.AddSystem<engine::PhysicsWorld>();
    engine::TweenSystem::Of(world);

    // The track: its top face at y = 0, from z = -10 forward.
    scene.ground = &world.CreateObject("Ground");
    scene.ground->SetLayer(GroundLayer);
    scene.ground->GetTransform().SetPosition({0, -0.5f, options.trackLength * 0.5f - 10.0f});
    scene.ground->AddComponent<engine::BoxCollider>(engine::Vec3(options.trackWidth, 1.0f, options.trackLength));

    InstallSeams();
    if (options.venomResources) {
        InstallVenomSeams();
        BaseVenom::SkinResources = options.venomResources;
        // The scene's effects pool, as "Pools/VFX" places it: tentacles and effects.
        engine::GameObject& effects = world.CreateObject("VFX");
        effects.SetActive(false);
        auto& pool = effects.AddComponent<engine::ObjectPool>(*options.venomResources);
        pool.m_PathPrefix = "Effects/";
        effects.AddComponent<VFX>();
        effects.SetActive(true);
        pool.Prewarm(VFX::TentacleName, 200);  // a full body, ten rivals and their steps
    }

    // Before the runner, so a frame's drag reaches the runner before it moves.
    engine::GameObject& inputObject = world.CreateObject("InputManager");
    scene.inputManager = &inputObject.AddComponent<InputManager>();

    scene.controller = &world.CreateObject("GameContral");
    engine::GameObject& runner = world.CreateObject("MainPlayer", &scene.controller->GetTransform());
    runner.SetLayer(PlayerLayer);
    auto& body = runner.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetConstraints(engine::FreezeRotation);
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    capsule.SetCenter({0, 1.0f, 0});

    if (options.venomResources) {
        engine::GameObject* venom = options.venomResources->Instantiate("Run/Venom", &runner.GetTransform());
        scene.runVenom = venom ? venom->GetComponent<RunVenom>() : nullptr;
    } else {
        engine::GameObject& venom = world.CreateObject("Venom", &runner.GetTransform());
        venom.GetTransform().SetLocalPosition({0, 0.65f, 0});
        scene.venom = &venom.AddComponent<StandInVenom>();
        engine::GameObject& headObj = world.CreateObject("HeadObj", &venom.GetTransform());
        engine::GameObject& head = world.CreateObject("Head", &headObj.GetTransform());
        head.GetTransform().SetLocalPosition({0, 0.25f, 0});
    }
    const char* attackNames[3] = {"AttackPlayer", "AttackPlayer2", "AttackPlayer3"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& a = world.CreateObject(attackNames[i], &runner.GetTransform());
        scene.attackPlayers[size_t(i)] = &a.AddComponent<StandInAttackPlayer>();
    }
    scene.player = &runner.AddComponent<MainPlayer>();
    scene.contral = &AddIdleLevelController(*scene.controller);

    engine::GameObject& rig = world.CreateObject("CameraControl");
    engine::GameObject& camObject = world.CreateObject("Main Camera", &rig.GetTransform());
    camObject.SetTag("MainCamera");
    scene.cam = &camObject.AddComponent<engine::Camera>();
    scene.camera = &rig.AddComponent<CameraControl>();

    if (options.init) {
        scene.player->Init(false);
        scene.camera->Init();
    }
    return scene;
}

}  // namespace game
