// The end area of a run track: a display model of the creature ("Venom_Show", dressed in
// the colour of the world's newest unlocked skin), the rows of end blocks ("List": one
// child per row, three EndItem blocks each) and the "HighTip" marker over the furthest row
// broken before (the saved HighScore; -1 hides it).
//
// Rows count from 0, the first row past the end trigger being row 0: row i's blocks get
// Index i and the world's end number i (GetEndNums), so the saved HighScore names a row
// as the marker and the blocks read it, and -1 stays "no row broken yet".
#pragma once
#include "engine/core/Component.h"

namespace game {

class RewardArea : public engine::Component {
public:
    static constexpr float HiddenHeight = 1000.0f;  // where the marker goes with no high score

    // Dresses the display model, numbers the rows and places the marker. Called by the level
    // flow once the map is built.
    void Init();
    // Editing aid: row i at local (0, 0, i × value).
    void Aujust(float value);
};

}  // namespace game
