// Day tracking and the offline-reward offer. On every focus gain, and once when the records
// have been loaded at start, Init compares today's day of the year with the saved
// GameData.Day and stores today when they differ (a day number from another year counts as
// the same day). Show presents the offline panel once a rewarded
// video is ready and no tutorial is open: up to 50 tries, 0.2 s of game time apart. The
// panel is opened through OpenOfflinePanel, which the interface sets once the panel exists;
// until then a successful try only logs. Placed on the persistent GameSupport object.
#pragma once
#include "engine/core/Component.h"
#include "game/foundation/EvtDispatcher.h"

#include <functional>

namespace game {

struct GameData;

class OfflineControl : public engine::Component {
public:
    static constexpr const char* ClassName = "OfflineControl";
    static constexpr int ShowAttempts = 50;
    static constexpr float ShowInterval = 0.2f;  // seconds of game time between tries

    static OfflineControl* Inst();
    // Opens OfflinePanel and calls its SetTime(time) (Add of UIRoot): where the offline
    // panel, still to come, plugs in. Unset: the moment is only logged.
    static inline std::function<void(float time)> OpenOfflinePanel;
    // Whether a tutorial panel is open; unset: the interface root has one open by that name
    // (no tutorial panel exists yet; tests set it to stand for one).
    static inline std::function<bool()> IsTutorialOpen;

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
