// Day tracking and the offline-reward offer. On every focus gain, and once when the records
// have been loaded at start, Init compares today's day of the year with the saved
// GameData.Day and stores today when they differ (a day number from another year counts as
// the same day). Show presents the offline panel once a rewarded
// video is ready and no tutorial panel is open: up to 50 tries, 0.2 s of game time apart;
// the first that succeeds opens OfflinePanel with the time away. Placed on the persistent
// GameSupport object.
#pragma once
#include "engine/core/Component.h"
#include "game/foundation/EvtDispatcher.h"

namespace game {

struct GameData;

class OfflineControl : public engine::Component {
public:
    static constexpr const char* ClassName = "OfflineControl";
    static constexpr int ShowAttempts = 50;
    static constexpr float ShowInterval = 0.2f;  // seconds of game time between tries

    static OfflineControl* Inst();
    GameData* Data = nullptr;  // owned by DataContral; taken on first use
    bool IsNewDay = false;

    void Init();
    static int GetCurrentDay();
    void SaveDay();
    void SaveTime(EvtParams args);
    double GetOfflineTime();
    void Show(float time);

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine IWaitForRecords();
    engine::Routine IShowOffLinePanelRoutine(float time);
    engine::RoutineId IShowOfffLinePanel;
};

}  // namespace game
