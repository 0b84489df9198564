// The four numbers of the runner that gates, traps and pickups change (AdjustNum of the
// runner). The values are fixed: content names them by number.
#pragma once

namespace game {

enum class BaseDoorType { Range = 0, Speed = 1, Level = 2, Diamond = 3 };

}  // namespace game
