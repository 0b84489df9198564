// A self-contained tentacle placed in a scene: when it starts it grows out once (0.25 s)
// from its own node towards where its template's last bone lies, and then holds that
// shape with the walking profile. It never steps and is never released.
// Template: as a walking tentacle ("Points", "Bones", "Model").
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/tentacles/Bezier.h"

#include <vector>

namespace game {

class FreeTentacle : public engine::Component {
public:
    std::vector<engine::Transform*> Points;  // own descendants, found at creation
    std::vector<engine::Transform*> Bones;
    engine::WeakRef<engine::GameObject> CurrentHead;
    engine::Vec3 CurrentPoint{0};
    int CurrentIndex = 0;
    engine::MaterialPtr Mat;  // of "Model"
    float Scale = 0.0f;
    bool IsConnect = false;
    Bezier bezier;
    bool IsStop = false;
    float OldWide = 1.0f;
    engine::WeakRef<engine::GameObject> Parent;

    void Init(engine::GameObject& head, const engine::Vec3& endPos);
    engine::Vec3 EndPoint() const;
    void UpdatePos();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Transform*> m_PointChilds;
};

}  // namespace game
