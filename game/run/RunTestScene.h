// A small run-level scene for headless tests and benchmarks: a track ground on physics
// layer 12, the runner under an idle level controller (GameContral::Inst, which is how the
// camera, the drag input, the gates and the panels find the runner), stand-in bodies that
// record what the runner asks of them, the run camera rig and the drag input.
// BuildRunTestScene also installs RunSeams hooks pointing at the stand-ins
// (RunSeams::Reset() clears them).
//
// With RunTestSceneOptions::venomResources the runner carries the real venom body instead.
// The stand-ins take the place of the venom body and the attack bodies until those modules
// are in the scene: the venom stand-in has the body's head objects ("HeadObj",
// "HeadObj/Head") so the camera and the long jump have something to move.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/run/RunSeams.h"

#include <array>
#include <vector>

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
class InputManager;
class MainPlayer;
class RunVenom;

// Records the runner's calls on its venom body. Its number follows the runner's level.
class StandInVenom : public engine::Component {
public:
    int InitCount = 0, MatchLevelCount = 0, PauseCount = 0, RestoreCount = 0, SelectSkinCount = 0;
    int InitNum = 0;  // Level / 5, as the real body keeps it
};

// Records the runner's calls on one attack body.
class StandInAttackPlayer : public engine::Component {
public:
    std::vector<AttackBodyCall> Calls;
    int Level = 0;
    float AttackInterval = 0, AttackReach = 0;
    bool IsEnd = false;
    int FinishCount = 0;
    bool LastWin = false;
    int Count(AttackBodyCall call) const;
};

struct RunTestSceneOptions {
    float trackLength = 400.0f;  // units along +z from z = -10
    float trackWidth = 8.0f;
    int screenWidth = 1280, screenHeight = 720;
    bool init = true;  // Init of the runner and the camera, as the level controller does
    // Set: the runner carries the real body (prefab "Run/Venom" from these resources, with
    // the scene's effects pool serving its tentacles and the body hooks of
    // InstallVenomSeams) in place of the venom stand-in; skins load from them too
    // (BaseVenom::SkinResources: clear it before the resources go).
    engine::Resources* venomResources = nullptr;
};

struct RunTestScene {
    engine::Input* input = nullptr;
    engine::GameObject* ground = nullptr;
    engine::GameObject* controller = nullptr;  // the level controller's object, parent of "MainPlayer"
    GameContral* contral = nullptr;            // idle (see AddIdleLevelController)
    MainPlayer* player = nullptr;
    StandInVenom* venom = nullptr;     // without venomResources
    RunVenom* runVenom = nullptr;      // with venomResources
    std::array<StandInAttackPlayer*, 3> attackPlayers{};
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
