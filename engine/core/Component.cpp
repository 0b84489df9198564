/*
 * Connects a component to its object and world: the accessors go through m_Owner, enabling is
 * passed on to the World, and routines are started under the component's handle. The accessors
 * need an owner, which is set on attaching, so a constructor cannot use them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() { HandleTable::Release(m_Handle); }

Transform& Component::GetTransform() const { return m_Owner->GetTransform(); }
World& Component::GetWorld() const { return m_Owner->GetWorld(); }
const std::string& Component::Name() const { return m_Owner->Name(); }

bool Component::IsActiveAndEnabled() const { return m_Enabled && m_Owner->IsActiveInHierarchy() && !m_Destroying; }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // The new flag is kept even when this returns early; the World is told only about an awoken
    // component on an active object.
    if (!m_Owner || !m_Owner->IsActiveInHierarchy() || !m_Awoken || m_Destroying) return;
    if (enabled) GetWorld().EnableComponent(*this);
    else GetWorld().DisableComponent(*this);
}

// The base hooks mark the phase as unused, so the World stops calling them.
void Component::FixedUpdate() { m_Phases &= uint8_t(~FixedBit); }
// Clears one bit: from 7, the base Update leaves 5. An override that calls it drops itself from
// the phase too.
void Component::Update() { m_Phases &= uint8_t(~UpdateBit); }
void Component::LateUpdate() { m_Phases &= uint8_t(~LateBit); }

RoutineId Component::StartRoutine(Routine routine) {
    if (!m_Owner || !m_Owner->IsActiveInHierarchy() || m_Destroying) {
        Log::Warning("Routine not started: '{}' is inactive", m_Owner ? m_Owner->Name() : std::string("?"));
        return {};
    }
    return GetWorld().Routines().Start(m_Handle, std::move(routine));
}

void Component::StopRoutine(RoutineId& id) {
    if (id && m_Owner) GetWorld().Routines().Stop(id);
    id = {};
}

void Component::StopAllRoutines() {
    if (m_Owner) GetWorld().Routines().StopAllOf(m_Handle);
}

}  // namespace engine
