/*
 * Shortens numbers by repeated division, then rounds and appends the unit reached. Numbers below
 * 1000, negatives included, skip the division and get no suffix.
 */
#include "game/foundation/NumberFormat.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace game {

namespace {

// Five fixed units plus 2 x 26 letter pairs fill the 57 places exactly; another first letter needs
// a larger array.
std::array<std::string, 57> MakeUnits() {
    std::array<std::string, 57> units{"", "K", "m", "b", "t"};
    size_t i = 5;
    for (char first : {'a', 'b'})
        for (char second = 'a'; second <= 'z'; ++second) units[i++] = std::string{first, second};
    return units;
}

// Rounds half away from zero at the given number of decimals.
double RoundAway(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

std::string GetNumStr(double num, int index) {
    static const std::array<std::string, 57> units = MakeUnits();
    if (num < 1000.0) {
        if (index == 1) return fmt::format("{:.1f}", RoundAway(num, 1));
        double rounded = RoundAway(num, 0);
        // -0.4 rounds to -0.0, which would print as "-0"; a plain 0.0 replaces it.
        return fmt::format("{:.0f}", rounded == 0.0 ? 0.0 : rounded);
    }
    size_t i = 0;
    // Stops at the last unit whatever the size. 1234567 is divided twice, giving 1.234567 and
    // "1.23m".
    while (num >= 1000.0 && i + 1 < units.size()) {
        num /= 1000.0;
        ++i;
    }
    return fmt::format("{:.2f}{}", RoundAway(num, 2), units[i]);
}

std::string PlainNumber(float value) { return fmt::format("{}", value); }

}  // namespace game
