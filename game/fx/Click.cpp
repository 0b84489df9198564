/*
 * Finds the object's own collider once, at wake, through a step subclasses can override.
 */
#include "game/fx/Click.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void Click::Awake() { ChackCollider(); }

void Click::ChackCollider() { m_Collider = engine::WeakRef<engine::Collider>(GetComponent<engine::Collider>()); }

}  // namespace game
