// Fixed numbers of the game (widths, heights, speeds, prices, tentacle limits, rewards).
// Compile-time constants, except the two ad-service identifiers, which belong to the ad
// account and are read from content/settings/ads.json by LoadAdSettings at start-up.
#pragma once
#include <string>

namespace game {

struct Const {
    static constexpr float MinWide = 0.25f;
    static constexpr float MaxWide = 1.5f;
    static constexpr float WideAdd = 1.4f;
    static constexpr float WideAdd2 = 0.9f;
    static constexpr float WideLess = 0.6f;
    static constexpr float WideLess2 = 1.1f;
    static constexpr float ChangeWideTime = 0.6f;  // seconds; each of the three steps takes a third
    static constexpr float PlayerScale = 0.65f;
    static constexpr float MinH = 0.25f;
    static constexpr float MaxH = 1.0f;
    static constexpr float HAdd = 0.5f;
    static constexpr float HLess = 0.3f;
    static constexpr float PlaneArrow = 4.0f;
    static constexpr float PlayerMoveSpeed = 5.0f;  // units per second
    static constexpr float UnlockSkinMoney = 600.0f;
    static constexpr float SkinProgressAdd = 0.25f;
    static constexpr int DiamondPrice = 5;
    static constexpr float MaxDistance = 6.0f;
    static constexpr float AIRandomRange = 2.0f;
    static constexpr float BulletSpeed = 3500.0f;
    static constexpr float ADRewardMoney = 300.0f;
    static constexpr float ADResourcesNum = 150.0f;
    static constexpr int MaxTentacleNum = 50;
    static constexpr int DefaultTentacleNum = 2;
    static constexpr int OnceUpNum = 2;
    static constexpr int OneLevelNum = 100;
    static constexpr int InitHandIndex = 19;
    static constexpr int AllHandNum = 20;
    static constexpr int EndItemReward = 3;
    static constexpr int FreeMapCount = 7;  // the free-world scenes "Play1" to "Play7"
    static constexpr float PlayerGravityScale = 2.0f;
    static constexpr float BossLevelFinishZ = 1.0f;

    // The ad-mediation SDK key (86 letters, digits and underscores) and the rewarded ad unit
    // (16 lowercase hex digits). Empty until LoadAdSettings succeeds.
    static inline std::string MediationAppToken;
    static inline std::string RewardedVideoID;

    // Reads both identifiers from a JSON file {"MediationAppToken": ..., "RewardedVideoID": ...}.
    // On failure leaves them unchanged and returns false with error naming file and field.
    static bool LoadAdSettings(const std::string& path, std::string& error);
};

}  // namespace game
