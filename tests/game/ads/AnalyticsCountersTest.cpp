/*
 * Checks two counters, days since the first start and paid videos, along with the milestones they
 * log. Both persist in the fixture's store, and time comes from an overridden clock.
 */
#include "tests/game/ads/AdsFixture.h"

using namespace game;
using testing_ads::AdsTest;

namespace {

TEST_F(AdsTest, PlayDaysCountCalendarDaysAcrossOneYearEnd) {
    struct Case {
        int64_t first, later;
        int days;
        const char* milestone;  // "" for none
    };
    // The milestone number is the day count plus one, as the first day is day 1: 1 March to 3
    // March is 2 days and logs play-3. Two minutes across midnight count as a full day.
    const Case cases[] = {
        {LocalClock::Pack(2025, 12, 30, 20), LocalClock::Pack(2026, 1, 2, 8), 3, ""},  // 2 - 364 + 365
        {LocalClock::Pack(2024, 12, 30, 20), LocalClock::Pack(2025, 1, 2, 8), 3, ""},  // 2 - 365 + 366
        {LocalClock::Pack(2026, 3, 1), LocalClock::Pack(2026, 3, 3), 2, "Milestone: retention-play-3"},
        {LocalClock::Pack(2026, 3, 1, 23, 59), LocalClock::Pack(2026, 3, 2, 0, 1), 1, "Milestone: retention-play-2"},
        {LocalClock::Pack(2026, 3, 1), LocalClock::Pack(2026, 3, 7), 6, "Milestone: retention-play-7"},
        {LocalClock::Pack(2026, 3, 1, 8), LocalClock::Pack(2026, 3, 1, 22), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        // The cases share one store, so both keys are cleared to make each case a first start.
        for (const char* key : {"FristEnterTime", "PlayDays"}) store.Remove(key);
        int64_t now = c.first;
        // Captures by reference, so assigning now below moves the clock.
        LocalClock::NowOverride = [&now] { return now; };
        counters->RefreshPlayDays();
        EXPECT_EQ(counters->FristEnterTime(), c.first);
        EXPECT_EQ(counters->PlayDays(), 0);
        now = c.later;
        engine::LogCapture log;
        counters->RefreshPlayDays();
        counters->RefreshPlayDays();  // a second start that day changes nothing
        EXPECT_EQ(counters->PlayDays(), c.days);
        EXPECT_EQ(log.Count("Milestone:"), *c.milestone ? 1 : 0);
        if (*c.milestone) {
            EXPECT_TRUE(log.Contains(c.milestone));
        }
        EXPECT_EQ(counters->FristEnterTime(), c.first);
    }
}

TEST_F(AdsTest, EveryFifthPaidVideoUpToTwentyIsAMilestone) {
    engine::LogCapture log;
    std::vector<std::string> milestones;
    for (int i = 1; i <= 21; ++i) {
        // Comparing the count around each call ties a milestone to the video that caused it.
        int before = log.Count("Milestone:");
        counters->AddRewardADNum();
        if (log.Count("Milestone:") != before) milestones.push_back(std::to_string(i));
    }
    EXPECT_EQ(milestones, (std::vector<std::string>{"5", "10", "15", "20"}));
    EXPECT_TRUE(log.Contains("Milestone: watch-ad-20"));
    EXPECT_EQ(store.Get("RewardADNum", int64_t(0)), 21);
}

}  // namespace
