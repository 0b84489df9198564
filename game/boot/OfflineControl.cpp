/*
 * Keeps the saved day and the time of leaving in the game record, and offers the offline panel.
 * Start waits in a routine until the record exists and then runs Init, which later focus gains run
 * again. Data is a borrowed pointer fetched on demand, so Init and SaveTime do nothing and
 * GetOfflineTime gives 0 while there is no record.
 */
#include "game/boot/OfflineControl.h"

#include "engine/core/Log.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/LocalClock.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/panels/OfflinePanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

namespace {
engine::WeakRef<OfflineControl> s_Inst;
}

OfflineControl* OfflineControl::Inst() { return s_Inst.Get(); }

void OfflineControl::Awake() { s_Inst = this; }

// The start counts as coming to the front: check the day as soon as there is a record.
void OfflineControl::Start() { StartRoutine(IWaitForRecords()); }

engine::Routine OfflineControl::IWaitForRecords() {
    while (!DataContral::gameData) co_await engine::NextFrame();
    Init();
}

void OfflineControl::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Init();
}

void OfflineControl::Init() {
    if (Data == nullptr) Data = DataContral::gameData.get();
    if (Data == nullptr) return;  // before the records are loaded
    // A saved day of 45 with today 46 stores 46 and sets IsNewDay; the next focus gain on that
    // same day finds them equal and clears the flag again. A saved -1 matches no day, so it counts
    // as new.
    if (Data->Day == -1 || GetCurrentDay() != Data->Day) {
        SaveDay();
        IsNewDay = true;
    } else {
        IsNewDay = false;
    }
}

int OfflineControl::GetCurrentDay() { return LocalClock::DayOfYear(LocalClock::Now()); }

// Uses Data as it stands and does not fetch it, so it has an effect only after Init, SaveTime or
// GetOfflineTime has taken the record.
void OfflineControl::SaveDay() {
    if (Data) Data->Day = GetCurrentDay();
}

void OfflineControl::SaveTime(EvtParams) {
    if (Data == nullptr) Data = DataContral::gameData.get();
    if (Data) Data->OfflineTime = LocalClock::Now();
}

double OfflineControl::GetOfflineTime() {
    if (Data == nullptr) Data = DataContral::gameData.get();
    if (Data == nullptr) return 0.0;
    double minutes = LocalClock::MinutesBetween(Data->OfflineTime, LocalClock::Now());
    engine::Log::Info("OfflineTime: {} minutes", minutes);
    return minutes;
}

void OfflineControl::Show(float time) {
    // A new call replaces the tries still running, so two offers never compete and the latest time
    // is the one shown.
    StopRoutine(IShowOfffLinePanel);
    IShowOfffLinePanel = StartRoutine(IShowOffLinePanelRoutine(time));
}

engine::Routine OfflineControl::IShowOffLinePanelRoutine(float time) {
    for (int attempt = 0; attempt < ShowAttempts; ++attempt) {
        // The first try is immediate, so 50 tries hold 49 waits and give up after about 9.8 s.
        if (attempt > 0) co_await engine::WaitSeconds(ShowInterval);
        SDKManager* sdk = SDKManager::Inst();
        bool adReady = sdk != nullptr && sdk->IsRewardADReady();
        UIRoot* root = UIRoot::Inst;
        if (!adReady || root == nullptr || root->Get<TutorialPanel>() != nullptr) continue;
        if (OfflinePanel* panel = root->Add<OfflinePanel>()) panel->SetTime(time);
        co_return;
    }
}

}  // namespace game
