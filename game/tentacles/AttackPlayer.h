// The attack form: the two-armed body the runner turns into at the end of a run. Each
// strike of its punching animation (OnAttack(0) left, OnAttack(1) right) sends one arm out
// to the nearest attack target ahead (the layer Target, 7, nearest by x/z distance) and back, both
// legs tweened in the late phase so they override the animation's arm pose.
//
// Template layout (child paths read when the object is created):
//   "Venom_Attack"                 the Animator (first among the children) and an
//                                  AttackPlayerEvents relay for its OnAttack events
//   "Venom_Attack/Body"            the body mesh, given the skin material; every other mesh
//                                  or tube under "Venom_Attack" made of the body's template
//                                  material (head, legs, arm reaches) is given it too
//   "Venom_Attack/Hat"             optional: an AdjustModel whose "Hats" show the chosen hat
//   "Venom_Attack/ArmL/ShoulderL/PunchL"  arm 0, "Venom_Attack/ArmR/ShoulderR/PunchR" arm 1;
//                                  each arm holds "Hand" with one hand model per hand index.
//                                  "ArmL" and "ArmR" are the arms' own pivots at the shoulders:
//                                  the clips swing them, the level flash punches their scale
//                                  and a punch reaches out from them; a shoulder is turned
//                                  (90, 0, 0) so that the arm's rest turn (-90, 0, 0) faces it
//                                  forward, 0.2189 above its pivot (the arm's rest position);
//                                  a pivot's "Reach" (TubeRenderer) is stretched from the
//                                  pivot to the arm
//   "Venom_Attack/Limbs"           one child per limb variant
//   "AttackTra"                    kept, unused
// At creation each arm becomes the parent of the shoulder it hung from, under its pivot.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Collider;
class MeshRenderer;
class TubeRenderer;
class ComponentRegistry;
}  // namespace engine

namespace game {

class IAttack;

class AttackPlayer : public engine::Component {
public:
    std::vector<engine::WeakRef<engine::GameObject>> ArmList;   // 0 left, 1 right
    std::vector<engine::WeakRef<engine::GameObject>> HandList;  // one per arm
    engine::WeakRef<engine::GameObject> Limbs;
    float Offset = 0;
    engine::WeakRef<engine::GameObject> AttackTra;
    engine::WeakRef<engine::GameObject> AttackHand;
    float Speed = 0.5f;
    engine::WeakRef<engine::Animator> animator;
    engine::WeakRef<engine::Component> Player;  // the runner carrying this; set by the runner before Init
    float AttRange = 0;
    bool IsPlay = false;
    int PowerIndex = 0;
    float ArmScale = 0;
    engine::Vec3 ArmInitPos{0, 0.2189f, 0};
    engine::Vec3 InitLeftArmEulerAngle{0, 0, 0};
    engine::Vec3 InitRightArmEulerAngle{0, 0, 0};
    int CurrentLevel = 0;
    std::string SkinMat;
    engine::WeakRef<engine::MeshRenderer> Body;
    bool IsEnd = false;

    virtual void SelectSkin();
    virtual int SkinIndex() const;

    float Power() const;

    void Awake() override;
    void RefreshArm();
    void Init();
    void Show();
    void Hide();
    void Stop();
    void Finish(bool isWin);
    void Hit();
    void RefreshData(int level, float onceTime, float length);
    void ShowChange();
    void OnAttack(int value);
    void OnAttack();
    IAttack* GetAttack();
    engine::Vec3 GetAttackRange() const { return {1.5f, 2.0f, AttRange}; }

    // The arm's extension of its own punch (ArmScale follows the punch under way).
    float ArmExtension(int arm) const { return arm >= 0 && arm < 2 ? m_Punch[size_t(arm)].scale : 0.0f; }

private:
    struct Punch {
        engine::Vec3 targetPos{};
        engine::Vec3 movePos{};
        engine::WeakRef<engine::Component> target;  // the component implementing IAttack
        float scale = 0;
    };
    engine::Transform* Arm(int arm) const;
    void PlaceArm(int arm);
    void PunchHit(int arm);
    void PunchBack(int arm);
    void SetAnimBool(const char* name, bool value);
    void SetAnimFloat(const char* name, float value);
    void FindSkinParts();
    void ShowHat();  // the chosen hat on "Venom_Attack/Hat", when it changed

    std::array<Punch, 2> m_Punch{};
    std::vector<engine::Collider*> m_Hits;  // reused by every search
    // Parts of the body's stuff besides Body, found at creation by their template material.
    std::vector<engine::WeakRef<engine::MeshRenderer>> m_SkinMeshes;
    std::vector<engine::WeakRef<engine::TubeRenderer>> m_SkinTubes;
    int m_ShownHat = -1;  // the hat on the head; -1 before the first SelectSkin
    // Punches within this many scaled seconds of the last add to its damage number.
    static constexpr double DamageMergeSeconds = 0.7;
};

// Sits beside the Animator on "Venom_Attack" and hands its OnAttack events to the form.
class AttackPlayerEvents : public engine::Component {
public:
    void OnAttack(int value);
};

// Registers the components and the animation events.
void RegisterAttackPlayerComponents(engine::ComponentRegistry& registry);

}  // namespace game
