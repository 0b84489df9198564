// A small run-level scene for headless tests and benchmarks: a track ground on physics
// layer 12, the runner under an idle level controller (GameContral::Inst, which is how the
// camera, the drag input, the gates and the panels find the runner), the run camera rig and
// the drag input.
//
// With RunTestSceneOptions::resources the runner carries its real bodies, as the level
// scene places them: the venom body ("Run/Venom") and the three attack forms
// ("AttackPlayer/AttackPlayer" as "AttackPlayer", "AttackPlayer2", "AttackPlayer3"), with
// the scene's effects pool (which also serves the body's tentacles; 200 prewarmed: a full
// body, ten rivals and their steps) and the sound pool, unless the world has them already.
// Without it the runner carries no bodies (the runner and camera alone, for benchmarks).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {
class Camera;
class GameObject;
class Input;
class Resources;
class World;
}  // namespace engine

namespace game {

class CameraControl;
class GameContral;
class AttackPlayer;
class InputManager;
class MainPlayer;
class RunVenom;

struct RunTestSceneOptions {
    float trackLength = 400.0f;  // units along +z from z = -10
    float trackWidth = 8.0f;
    int screenWidth = 1280, screenHeight = 720;
    bool init = true;  // Init of the runner and the camera, as the level controller does
    // Set: the runner's bodies and the effect and sound pools come from these resources;
    // skins load from them too (BaseVenom::SkinResources: clear it before the resources go).
    engine::Resources* resources = nullptr;
};

struct RunTestScene {
    engine::Input* input = nullptr;
    engine::GameObject* ground = nullptr;
    engine::GameObject* controller = nullptr;  // the level controller's object, parent of "MainPlayer"
    GameContral* contral = nullptr;            // idle (see AddIdleLevelController)
    MainPlayer* player = nullptr;
    RunVenom* runVenom = nullptr;                  // with resources
    std::array<AttackPlayer*, 3> attackPlayers{};  // with resources: main, double, triple
    CameraControl* camera = nullptr;
    engine::Camera* cam = nullptr;
    InputManager* inputManager = nullptr;

    // The level controller's start of the run: camera to Tentacles over 0.5 seconds,
    // GameStart of the runner, dragging enabled.
    void StartPlay() const;
};

// A level controller that is switched off before its Start: it builds no map and opens no
// panel, but stands as GameContral::Inst, so the runner (its child "MainPlayer", when there
// is one), its gate list and its Finish are found as in a level.
GameContral& AddIdleLevelController(engine::GameObject& object);
GameContral& AddIdleLevelController(engine::World& world);  // on a new object "GameContral"

RunTestScene BuildRunTestScene(engine::World& world, const RunTestSceneOptions& options = {});

}  // namespace game
