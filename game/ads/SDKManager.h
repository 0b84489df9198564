// The one door to the outside services: level-progress analytics (level started and
// completed; its ready notice releases the boot), design events (colon-joined names),
// the social service, rewarded videos (through the MediationADHandler on the same object)
// and haptic pulses. Everything else in the game calls this facade, never the services.
// A persistent component of the boot scene; a second copy removes itself. The item models
// report their upgrades to it through Inst(), skipping the report while there is none.
//
// Rewarded video (ShowRewardAD): "RewardAD:Adclick:<placement>"; no video ready: the
// callback gets false at once and "RewardAD:Adfailure:<placement>:NoReady" is sent. Else the
// time scale is 0 while the video shows; when it closes the time scale is 1 again and 0.2 s
// of game time later the callback gets the outcome, then on success "Adsuccess", the bus
// event OnFinishRewardVideo, ADTimeValue = 0 and one more paid-out video in the counters;
// on failure "Adfailure".
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/IAnalytics.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class DesignEventAnalytics;
class Haptics;
class LevelProgressAnalytics;
class SocialService;
}  // namespace engine

namespace game {

class MediationADHandler;

class SDKManager : public engine::Component, public IAnalytics {
public:
    static constexpr const char* ClassName = "SDKManager";
    static constexpr float RewardDelay = 0.2f;  // seconds of game time from close to callback

    static SDKManager* Inst();

    bool IsReadey = false;   // the level-progress service has reported ready; never lost
    engine::WeakRef<MediationADHandler> ADInst;
    float ADTimeValue = 0.0f;  // game-clock seconds since the last paid-out video

    void OnQuillonReady();
    // Called once by the boot: the social service, the clock listener and the ads.
    void Init();
    void InitAD();
    void OnTimeChange(EvtParams args);

    // s1[:s2][:s3][:s4], empty parts left out with their colon.
    static std::string EventName(const std::string& s1, const std::string& s2 = {}, const std::string& s3 = {},
                                 const std::string& s4 = {});
    // The same into out, whose room is kept from one event to the next.
    static void EventName(std::string& out, std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4);
    void SendEvent(const std::string& s1, const std::string& s2 = {}, const std::string& s3 = {},
                   const std::string& s4 = {}) override;
    // A named message with parameters ("upgrade", "ADTip", "stage_start", ...): sends nothing.
    void SendEvent(const std::string& message, const EventParameters& parameters) override;
    // level: 1-based.
    void LevelStart(int level);
    void LevelEnd(int level, bool isWin);
    // "light", "medium", "heavy", "success", "failure", "warning", "selection", "default",
    // "vibrate"; anything else, or vibration switched off in the player's settings, plays
    // nothing.
    void TriggerHaptic(const std::string& type);
    bool IsRewardADReady();
    void ShowRewardAD(const std::string& evtName, std::function<void(bool)> value);

    void Awake() override;
    void OnDestroy() override;

private:
    void SetTimeScale(float scale);
    void DeliverReward(const std::string& evtName, bool isReward);
    engine::DesignEventAnalytics* Design() const;
    engine::LevelProgressAnalytics* LevelProgress() const;

    bool m_InitDone = false;  // Init has run
    bool m_Primary = false;   // the instance (not a copy removing itself)
    std::string m_EventName;  // the name of the event being sent
};

}  // namespace game
