/*
 * Converts between the system clock, packed decimal times and day counts. Pack builds a packed
 * value and Unpack takes it apart; the day and minute arithmetic goes through Unpack and Days,
 * since packed digits can't be subtracted across a month's end. It needs a real month and day, so
 * callers must rule out 0 first.
 */
#include "game/foundation/LocalClock.h"

#include <chrono>
#include <ctime>

namespace game {

namespace {

struct Parts {
    int year, month, day, hour, minute, second;
};

Parts Unpack(int64_t packed) {
    Parts p{};
    p.second = int(packed % 100);
    p.minute = int(packed / 100 % 100);
    p.hour = int(packed / 10000 % 100);
    p.day = int(packed / 1000000 % 100);
    p.month = int(packed / 100000000 % 100);
    p.year = int(packed / 10000000000LL);
    return p;
}

std::chrono::sys_days Days(const Parts& p) {
    using namespace std::chrono;
    return sys_days(year(p.year) / month(unsigned(p.month)) / day(unsigned(p.day)));
}

}  // namespace

int64_t LocalClock::Now() {
    if (NowOverride) return NowOverride();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, hence the two offsets.
    return Pack(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

int64_t LocalClock::Pack(int year, int month, int day, int hour, int minute, int second) {
    return ((((int64_t(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

int LocalClock::Year(int64_t packed) { return Unpack(packed).year; }

int LocalClock::DayOfYear(int64_t packed) {
    using namespace std::chrono;
    Parts p = Unpack(packed);
    // The difference is 0 on January 1, so 1 is added: 20260201000000 gives 31 + 1 = 32.
    return int((Days(p) - sys_days(year(p.year) / January / 1)).count()) + 1;
}

int LocalClock::DaysInYear(int y) { return std::chrono::year(y).is_leap() ? 366 : 365; }

// Both ends become seconds of wall-clock time with no time zone applied: 20261231235900 to
// 20270101000100 is 120 seconds, so 2.
double LocalClock::MinutesBetween(int64_t from, int64_t to) {
    auto seconds = [](int64_t packed) {
        Parts p = Unpack(packed);
        return double(Days(p).time_since_epoch().count()) * 86400.0 + p.hour * 3600.0 + p.minute * 60.0 + p.second;
    };
    return (seconds(to) - seconds(from)) / 60.0;
}

}  // namespace game
