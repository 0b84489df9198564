// The base of everything the catching arm can capture (people on run tracks and in the
// free world, the free-world boss). While it follows a node (SetFollow) its x and z keep
// their offset to that node every frame; its height is left alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game {

class Attacked : public engine::Component {
public:
    engine::Transform* Model = nullptr;        // child "Model" (own descendant), or nullptr
    engine::Collider* Collider = nullptr;      // its own collider, or nullptr
    engine::WeakRef<engine::GameObject> TargetTra;  // the node it follows, or empty
    engine::Vec3 Offset{0};                    // horizontal offset to TargetTra
    bool IsCaptured = false;
    engine::Transform* Tra = nullptr;          // its own node

    void Awake() override;
    virtual float HP() const { return 1.0f; }
    virtual void SetFollow(engine::Transform* tra);
    virtual void StartCaptured() { IsCaptured = true; }
    // progress runs from 1 down to 0 while the capture timer runs.
    virtual void RefreshCapturedProgress(float progress) { (void)progress; }
    virtual void EndCaptured(bool isCaptured) { IsCaptured = isCaptured; }
    // Keeps the follow offset; subclasses that replace it call it first.
    void Update() override;
};

}  // namespace game
