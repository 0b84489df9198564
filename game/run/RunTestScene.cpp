/*
 * Assembles a run level by code, so that tests can drive the runner without a level asset.
 * BuildRunTestScene makes sure the world has its input, physics and tween systems, then creates
 * the ground, the pools, the drag input, the runner with its bodies, the idle controller and the
 * camera rig, and returns pointers to them. The order of creation matters: input comes before the
 * runner, and the runner's bodies come before the component that looks for them. StartPlay then
 * sets the finished scene in motion.
 */
#include "game/foundation/PhysicsLayers.h"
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
#include "game/fx/EffectPools.h"
#include "game/run/InputManager.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/AttackPlayer.h"

namespace game {

namespace {

// Keeps the object inactive until the path prefix and the Front component are in place, so the
// pool does not go live half configured. Front is the static access class, VFX or SFX here.
template <typename Front>
engine::ObjectPool& AddPool(engine::World& world, const char* name, engine::Resources& resources, const char* prefix) {
    engine::GameObject& object = world.CreateObject(name);
    object.SetActive(false);
    auto& pool = object.AddComponent<engine::ObjectPool>(resources);
    pool.m_PathPrefix = prefix;
    object.AddComponent<Front>();
    object.SetActive(true);
    return pool;
}
}  // namespace

GameContral& AddIdleLevelController(engine::GameObject& object) {
    auto& contral = object.AddComponent<GameContral>();
    contral.SetEnabled(false);  // before its Start: no map, no panels
    return contral;
}

GameContral& AddIdleLevelController(engine::World& world) {
    return AddIdleLevelController(world.CreateObject("GameContral"));
}

// Needs a scene filled by BuildRunTestScene, because the camera, runner and input pointers are
// used without a null check.
void RunTestScene::StartPlay() const {
    camera->SwitchCamMode(CameraAnglePreset::Tentacles, 0.5f);
    player->GameStart();
    inputManager->SetReady(true);
}

// Input and physics systems already in the world are reused, though the screen size is
// overwritten. The returned struct holds plain pointers to objects that belong to the world, so it
// must not be used after the world is gone.
RunTestScene BuildRunTestScene(engine::World& world, const RunTestSceneOptions& options) {
    RunTestScene scene;
    scene.input = world.GetSystem<engine::Input>();
    if (!scene.input) scene.input = &world.AddSystem<engine::Input>();
    scene.input->SetScreenSize(options.screenWidth, options.screenHeight);
    if (!world.GetSystem<engine::PhysicsWorld>()) world.AddSystem<engine::PhysicsWorld>();
    engine::TweenSystem::Of(world);

    // The track: its top face at y = 0, from z = -10 forward.
    scene.ground = &world.CreateObject("Ground");
    scene.ground->SetLayer(PhysicsLayers::Ground);
    // The box is centred on its object, hence the half lengths: a track of 400 is centred at z =
    // 190 and reaches from -10 to 390, and a height of 1 centred at -0.5 puts the top at 0.
    scene.ground->GetTransform().SetPosition({0, -0.5f, options.trackLength * 0.5f - 10.0f});
    scene.ground->AddComponent<engine::BoxCollider>(engine::Vec3(options.trackWidth, 1.0f, options.trackLength));

    if (options.resources) {
        BaseVenom::SkinResources = options.resources;
        // The scene's pools, as "Pools/VFX" and "Pools/SFX" place them, unless the world
        // already has them.
        if (!VFX::pool.Get())
            AddPool<VFX>(world, "VFX", *options.resources, "Effects/").Prewarm(VFX::TentacleName, 200);
        if (!SFX::pool.Get()) AddPool<SFX>(world, "SFX", *options.resources, "Sounds/");
    }

    // Before the runner, so a frame's drag reaches the runner before it moves.
    engine::GameObject& inputObject = world.CreateObject("InputManager");
    scene.inputManager = &inputObject.AddComponent<InputManager>();

    scene.controller = &world.CreateObject("GameContral");
    engine::GameObject& runner = world.CreateObject("MainPlayer", &scene.controller->GetTransform());
    runner.SetLayer(PhysicsLayers::Player);
    auto& body = runner.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetConstraints(engine::FreezeRotation);
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    // A height of 2 centred at 1 spans y from 0 to 2, so the capsule stands on the track when the
    // runner is at y = 0.
    capsule.SetCenter({0, 1.0f, 0});

    if (engine::Resources* resources = options.resources) {
        engine::GameObject* venom = resources->Instantiate("Run/Venom", &runner.GetTransform());
        scene.runVenom = venom ? venom->GetComponent<RunVenom>() : nullptr;
        const char* attackNames[3] = {"AttackPlayer", "AttackPlayer2", "AttackPlayer3"};
        for (size_t i = 0; i < 3; ++i) {
            engine::GameObject* form = resources->Instantiate("AttackPlayer/AttackPlayer", &runner.GetTransform());
            // A form that fails to load leaves its own slot null, while the others keep their
            // index.
            if (!form) continue;
            form->SetName(attackNames[i]);
            scene.attackPlayers[i] = form->GetComponent<AttackPlayer>();
        }
    }
    // Added after the bodies, because the runner collects them from its children when it is
    // created.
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
