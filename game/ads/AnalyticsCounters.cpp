/*
 * Counts play days, paid-out videos and play time, with the save store as the only place the
 * numbers live. Each getter reads through Read and each setter writes through Write, so the object
 * caches nothing. Start brings the day count up to date, while the two Add methods raise their
 * counter by one per call and log a milestone on an exact hit.
 */
#include "game/ads/AnalyticsCounters.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/LocalClock.h"

namespace game {

namespace {

engine::WeakRef<AnalyticsCounters> s_Inst;

// With no store the fallback is returned and Write does nothing, so counters stay at their
// defaults.
int64_t Read(const char* key, int64_t fallback) {
    return DataContral::Store ? DataContral::Store->Get(key, fallback) : fallback;
}

void Write(const char* key, int64_t value) {
    if (DataContral::Store) DataContral::Store->Set(key, value);
}

}  // namespace

AnalyticsCounters* AnalyticsCounters::inst() { return s_Inst.Get(); }

void AnalyticsCounters::Awake() { s_Inst = this; }

void AnalyticsCounters::Start() { RefreshPlayDays(); }

int64_t AnalyticsCounters::FristEnterTime() const { return Read("FristEnterTime", 0); }
void AnalyticsCounters::FristEnterTime(int64_t value) { Write("FristEnterTime", value); }
int AnalyticsCounters::PlayDays() const { return int(Read("PlayDays", -1)); }
void AnalyticsCounters::PlayDays(int value) { Write("PlayDays", value); }
int AnalyticsCounters::RewardADNum() const { return int(Read("RewardADNum", 0)); }
void AnalyticsCounters::RewardADNum(int value) { Write("RewardADNum", value); }
int AnalyticsCounters::PlayTime() const { return int(Read("PlayTime", 0)); }
void AnalyticsCounters::PlayTime(int value) { Write("PlayTime", value); }

// A first start on day 364 of a 365-day year and a start on day 2 of the next give 2 - 364 = -362,
// then + 365 = 3. On the very first day d is 0, which beats the default of -1 and is stored.
// Milestones need an exact day: a player who comes back on day 3 after day 0 logs neither "2" nor
// "3".
void AnalyticsCounters::RefreshPlayDays() {
    if (FristEnterTime() == 0) FristEnterTime(LocalClock::Now());
    const int64_t first = FristEnterTime();
    const int64_t now = LocalClock::Now();
    int d = LocalClock::DayOfYear(now) - LocalClock::DayOfYear(first);
    if (LocalClock::DayOfYear(now) < LocalClock::DayOfYear(first)) d += LocalClock::DaysInYear(LocalClock::Year(first));
    if (PlayDays() >= d) return;
    PlayDays(d);
    engine::Log::Info("PlayDays:{}", d);
    if (d == 1) Milestone("retention", "play", "2");
    else if (d == 2) Milestone("retention", "play", "3");
    else if (d == 6) Milestone("retention", "play", "7");
}

void AnalyticsCounters::AddRewardADNum() {
    int n = RewardADNum() + 1;
    RewardADNum(n);
    // The count grows by one per call, so equality hits each threshold once.
    if (n == 5 || n == 10 || n == 15 || n == 20) Milestone("watch", "ad", std::to_string(n));
}

void AnalyticsCounters::AddPlayTime() {
    int n = PlayTime() + 1;
    PlayTime(n);
    if (n == 1200) Milestone("duration", "stay", "20");
    else if (n == 2400) Milestone("duration", "stay", "40");
    else if (n == 3600) Milestone("duration", "stay", "60");
}

void AnalyticsCounters::Milestone(const char* a, const char* b, const std::string& c) {
    engine::Log::Info("Milestone: {}-{}-{}", a, b, c);
}

}  // namespace game
