// The free world's camera: follows the creature's ground point from one of five preset
// angles, blending from the previous preset over a tween of Scale (SwitchCamMode), or moves
// to a point on a script (MoveTo; following pauses meanwhile). Its view volume is computed
// once per frame (before the people's updates read it) and answers the people's
// visibility test with one shared box, so the test allocates nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Bounds.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Frustum.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
}

namespace game {

enum class FreeCameraType : int { Normal = 0, Focus = 1, Death = 2, FirstPerson = 3, Custom = 4 };

class FreeCameraControl : public engine::Component {
public:
    static inline FreeCameraControl* Inst = nullptr;

    engine::Camera* Cam = nullptr;
    FreeCameraType m_CameraAnglePreset = FreeCameraType::Normal;
    engine::Vec3 m_Offset{0}, m_LookAtOffset{0};
    engine::WeakRef<engine::GameObject> Target;  // the creature
    bool m_SmoothCameraFollow = true;
    float m_SmoothCameraFollowStrength = 10.0f;
    FreeCameraType OldCameraAnglePreset = FreeCameraType::Normal;
    float Scale = 1.0f;  // blend progress 0 -> 1
    bool IsMoveing = false;
    std::array<engine::Vec3, 5> m_PresetOffsets{{{0, 14, -6.9f}, {-4.44f, 5.9f, -7.77f}, {13.5f, 25, -21}, {0, 1, 0}, {0, 0, 0}}};
    std::array<engine::Vec3, 5> m_PresetLookAtOffsets{{{56, 0, 0}, {33.9f, 29.5f, 0}, {-0.5f, 1, 2}, {0, 1, 2}, {0, 0, 0}}};
    engine::Transform* m_Transform = nullptr;
    engine::Frustum mTempCameraPlanes;
    engine::Bounds bounds{engine::Vec3(0), engine::Vec3(2)};  // half size (1, 1, 1)

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Houses and machines that stand between the camera and the creature are hidden while
    // they do, so a roof never covers the creature.
    void LateUpdate() override;

    void SwitchCamMode(FreeCameraType newMode, float time);
    void MoveTo(const engine::Vec3& pos, float time, std::function<void()> cb);
    const engine::Frustum& CalculateFrustumPlanes();
    // Whether the 2x2x2 box around center meets this frame's view volume (size unused).
    bool Check_WoldPointIsVisableInMainCamera_ByBonds(const engine::Vec3& center, const engine::Vec3& size);
    // Puts the camera where the presets say at once (the scene's first frame).
    void Snap();

private:
    engine::Vec3 Goal() const;
    engine::Vec3 Euler() const;
    void ClearViewToTarget();
    struct Building {
        engine::WeakRef<engine::GameObject> root;
        std::vector<engine::WeakRef<engine::MeshRenderer>> hidden;  // meshes this camera switched off
    };
    std::vector<Building> m_Buildings;          // found once, on the first frame with any
    std::vector<engine::MeshRenderer*> m_Meshes;  // reused by every building's look-up
    uint64_t m_PlanesFrame = ~0ull;
    std::function<void()> m_MoveCB;
};

}  // namespace game
