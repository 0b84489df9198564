// The base of every course element: a trigger volume on the track that reacts when the
// runner enters it, by its kind (ItemType). BaseTrap adds the knock-back of an armed trap.
//
// Only colliders of the runner (anything under the MainPlayer object: its capsule, the
// venom body, the attack bodies) count as entering; loose debris and other bodies do not.
// An element of another world (the free world's crowd) chooses its own bodies (Accepts).
// A hidden element (collider off or object inactive) no longer reacts.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Collider;
}

namespace game {

class ICourseRunner;

enum class TriggerType {
    Num = 0,
    Diamond = 1,
    Trap = 2,
    End = 3,
    Trampoline = 4,
    Door = 5,
    Change = 6,
    Speed = 7,
    DNAMachine = 8,
    TowerTrap = 9,
    EndItem = 10,
    Win = 11,
    Double = 12,
};

// A 32-bit colour given as bytes (red, green, blue, alpha), each divided by 255.
constexpr engine::Color Color32(int r, int g, int b, int a) {
    return engine::Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
}

// "+v" for v > 0, "-|v|" for v < 0, and a bare "0" for 0.
std::string SignedNumText(int value);

// The runner of the current run level (ICourseLevel::Runner()); nullptr without one.
ICourseRunner* CourseRunner();

class TriggerItem : public engine::Component {
public:
    TriggerType ItemType = TriggerType::Num;
    engine::WeakRef<engine::Collider> m_Collider;

    void Awake() override;  // m_Collider = its own collider
    virtual void Hide();    // disables m_Collider
    // The reaction on the runner entering the volume.
    virtual void OnTrigger(engine::Component& other);

    void OnTriggerEnter(engine::Component& other) final;

protected:
    // Whether `other` entering the volume counts: by default a collider of the runner.
    virtual bool Accepts(engine::Component& other) const;
    // The reaction chosen by ItemType.
    void ReactByType();
};

class BaseTrap : public TriggerItem {
public:
    bool IsTrap = false;
    float BackDistance = -50.0f;  // kept for content; the knock-back distance is the runner's
    int BackNum = 1;              // contacts left that knock the runner back
    int HurtNum = 0;              // signed Level change per contact

    void OnTrigger(engine::Component& other) override;
    virtual void Trigger() {}
};

}  // namespace game
