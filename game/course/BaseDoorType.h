// The four kinds of change gates, traps and pickups make to the runner (AdjustNum): its
// three numbers Range, Speed and Level, and Diamond, paid out as money. The values are
// fixed: content names them by number.
#pragma once

namespace game {

enum class BaseDoorType { Range = 0, Speed = 1, Level = 2, Diamond = 3 };

}  // namespace game
