// The rewarded-video handler contract with neutral behaviour, for handlers built on other
// ad services: Init runs InitializeAds then LoadAD, every video counts as ready, and
// ShowVideo stores the request and stops the game clock, leaving the outcome to the
// subclass, which reports it through ShowADCB. The game itself uses MediationADHandler.
#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace game {

class BaseADHandler : public engine::Component {
public:
    static constexpr const char* ClassName = "BaseADHandler";
    static BaseADHandler* inst();

    std::function<void(bool)> VideoCB;
    bool isInit = false;
    std::string RewardEvtName;
    bool ClickRewardAD = false;

    void Awake() override;
    virtual void Init();
    virtual void InitializeAds() {}
    virtual void LoadAD() { isInit = true; }
    virtual void ShowDebug() {}
    virtual void ShowVideo(const std::string& evtName, std::function<void(bool)> cb);
    virtual bool IsRewardADReady() { return true; }

    // Time scale 1, OnRewardADStateChange, then the stored callback once.
    void ShowADCB(bool isReward);
};

}  // namespace game
