// Checks run maps as the game builds them: every element stands on the track and inside its
// width, no two elements overlap, the gates of a side-by-side group can each be reached, no
// row of the course offers the same on two sides or nothing at stake, the end area and the
// win trigger are there, and the change trigger comes before the end area.
#pragma once

#include "engine/core/Bounds.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace mapcheck {

// What an element is to the checks.
enum class Role {
    Gate,      // a gate the runner passes through (a door, a prop)
    Group,     // holds gates side by side (their own element each) and may have a body of its own
    Obstacle,  // stands in the runner's way (a trap, an enemy, a wall)
    Pad,       // throws the runner (a jump pad, a trampoline)
    Body,      // a rival or a person
    Pickup,    // a pickup or a bonus
    Surface,   // a belt the runner runs on: other elements may stand on it
    Change,    // where the runner turns into its attack form
    EndLine,   // the end trigger: the start of the end area
    EndArea,   // end blocks, the end wall, a reward area: the end area itself
    Win,       // the win trigger
    Boss,      // a boss level (its own layout; only the load is checked)
};

// One kind of element, found by a component on the element's own object. The first entry
// that matches wins, so a derived type comes before its base. Its footprint on the way, where
// it moves, is what the track and overlap checks use.
struct ElementKind {
    const char* name;
    Role role;
    bool (*matches)(const engine::GameObject& object);
    // For an element that moves: the footprint (its collider bounds where it stands) widened
    // to all it covers on its way (a patrol, a walk); nullptr for one that stays put.
    engine::Bounds (*travel)(const engine::GameObject& object, const engine::Bounds& footprint) = nullptr;
    // It passes through what stands in its way (a person runs through gates): its way must
    // stay on the track, but only where it stands counts for overlaps.
    bool passesThrough = false;
};
const std::vector<ElementKind>& ElementKinds();

struct Problem {
    std::string map, element, problem;  // element: its object path from the map's root
    std::string ToString() const { return map + ": " + (element.empty() ? "" : element + ": ") + problem; }
};

// The layer of the track's tiles (the ground the runner ray-casts against), and the runner's
// reach to each side of the middle (it glides within it).
constexpr int TrackLayer = 12;
constexpr float RunnerReach = 2.5f;
// Course elements this close along the track (from the row's first) form one row of choices.
constexpr float ChoiceRowDepth = 1.5f;

// Checks one built map (its root) and adds what is wrong to problems.
void CheckMap(const std::string& mapName, engine::GameObject& root, std::vector<Problem>& problems);

}  // namespace mapcheck
