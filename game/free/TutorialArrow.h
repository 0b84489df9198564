// The creature's guide arrow during the first-start tutorial: it points at the area of the
// map's first house until the creature is within ArriveDistance of it (flat distance), then
// at the nest, shown exactly while the creature is full.
#pragma once

namespace game {

class FreeVenom;

struct TutorialArrow {
    static constexpr float ArriveDistance = 5.0f;
    // Starts the arrow's routine on the creature (it ends with the creature).
    static void StartTutorialArrow(FreeVenom& venom);
};

}  // namespace game
