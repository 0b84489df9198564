// The short number format of the interface: below 1000 a whole number (index 0) or one
// decimal (index 1); from 1000 on the value divided by 1000 as often as it stays at least
// 1000, with two decimals and a suffix (K, m, b, t, aa ... az, ba ... bz): 1500 -> "1.50K".
// Rounds half away from zero; '.' as the decimal separator.
#pragma once
#include <string>

namespace game {

std::string GetNumStr(double num, int index);
// A float as plain decimal text without thousands separators or trailing zeros (2.5 -> "2.5").
std::string PlainNumber(float value);

}  // namespace game
