/*
 * Holds one pending video request and the stopped clock until a subclass reports the outcome
 * through ShowADCB, which restarts the clock, announces the change and hands the result to the
 * stored callback.
 */
#include "game/ads/BaseADHandler.h"

#include "engine/core/World.h"
#include "game/foundation/EvtDispatcher.h"

namespace game {

namespace {
engine::WeakRef<BaseADHandler> s_Inst;
}

BaseADHandler* BaseADHandler::inst() { return s_Inst.Get(); }

void BaseADHandler::Awake() { s_Inst = this; }

void BaseADHandler::Init() {
    InitializeAds();
    LoadAD();
}

void BaseADHandler::ShowVideo(const std::string& evtName, std::function<void(bool)> cb) {
    VideoCB = std::move(cb);
    RewardEvtName = evtName;
    ClickRewardAD = false;
    GetWorld().GetTime().timeScale = 0.0f;
}

void BaseADHandler::ShowADCB(bool isReward) {
    GetWorld().GetTime().timeScale = 1.0f;
    EvtDispatcher::Trigger(Events::OnRewardADStateChange);
    // Emptied before the call, so a callback that requests another video does not have its new
    // request wiped.
    std::function<void(bool)> cb = std::move(VideoCB);
    VideoCB = nullptr;
    if (cb) cb(isReward);
}

}  // namespace game
