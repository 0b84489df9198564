// Play counters kept in the save store under their own keys, each read and written at once:
// "FristEnterTime" (packed local date and time of the first start, 0 = not yet),
// "PlayDays" (calendar days from the first start to the latest, -1 before the first),
// "RewardADNum" (paid-out rewarded videos) and "PlayTime". Reaching a milestone writes one
// log line "Milestone: <a>-<b>-<c>" (retention-play-2, watch-ad-5, duration-stay-20, ...);
// milestones go to no service. Sits on the SDKManager object.
#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace game {

class AnalyticsCounters : public engine::Component {
public:
    static constexpr const char* ClassName = "AnalyticsCounters";
    static AnalyticsCounters* inst();

    int64_t FristEnterTime() const;
    void FristEnterTime(int64_t value);
    int PlayDays() const;
    void PlayDays(int value);
    int RewardADNum() const;
    void RewardADNum(int value);
    int PlayTime() const;
    void PlayTime(int value);

    // Days from the first start to today by day of the year, one year boundary counted;
    // stored (with its milestone) only when it grew.
    void RefreshPlayDays();
    void AddRewardADNum();
    void AddPlayTime();

    void Awake() override;
    void Start() override;

private:
    static void Milestone(const char* a, const char* b, const std::string& c);
};

}  // namespace game
