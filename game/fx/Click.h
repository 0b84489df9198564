// The base of the free world's touchable areas (storage areas, unlock areas): what the
// creature does when it touches one (m_CollisionType) and the area's own collider, looked
// up when created through ChackCollider (subclasses may do more there).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace game {

enum class CollisionType : int { None = 0, MeatArea = 1, Unlock = 2 };

class Click : public engine::Component {
public:
    int Layer = 0;  // declared for content; not read
    CollisionType m_CollisionType = CollisionType::None;

    // Calls ChackCollider. Subclasses that override Awake call Click::Awake first.
    void Awake() override;
    virtual void ChackCollider();

    engine::Collider* GetCollider() const { return m_Collider.Get(); }

protected:
    engine::WeakRef<engine::Collider> m_Collider;  // the first collider on its object
};

}  // namespace game
