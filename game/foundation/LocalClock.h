// The local date and time the day counters keep (the day of the year, days of play, time
// away). Packed 64-bit form: the decimal digits YYYYMMDDhhmmss of local time, so
// 2026-12-30 14:05:09 is 20261230140509 and a stored value reads plainly in the store.
// 0 means "not recorded". Tests pin the clock through NowOverride.
#pragma once
#include <cstdint>
#include <functional>

namespace game {

struct LocalClock {
    // The current local date and time, packed (NowOverride when set).
    static int64_t Now();
    static inline std::function<int64_t()> NowOverride;

    static int64_t Pack(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static int Year(int64_t packed);
    // Day of the year, 1 to 366.
    static int DayOfYear(int64_t packed);
    static int DaysInYear(int year);
    // Minutes from `from` to `to` (negative when `to` is earlier).
    static double MinutesBetween(int64_t from, int64_t to);
};

}  // namespace game
