// The full-screen rewarded-video overlay: a countdown of the seconds left, a progress bar
// over the video and a close button that shows only once the overlay allows closing (an
// early close forfeits the reward). It only reads the mediation service's overlay and
// forwards the close; the service advances it. Drawn above everything (order 2000).
//
// RewardedVideoWatcher (on the interface root object) shows the panel while a video is
// showing. Like the phone SDK's own overlay it stands outside the open-panel list, so a
// video never changes what counts as the main screen nor starts the pop-up step.
#pragma once
#include "engine/core/Handle.h"
#include "game/ui/root/BasePanel.h"

namespace engine {
class AdMediation;
class RewardedVideoOverlay;
}  // namespace engine

namespace game {

class RewardedVideoPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "RewardedVideoPanel";
    static constexpr int32_t SortLayer = 2000;

    engine::ui::Text* Countdown = nullptr;      // "Root/Countdown/Num"
    engine::ui::Image* Progress = nullptr;      // "Root/Progress/Fill" (filled)
    engine::ui::Button* CloseBtn = nullptr;     // "Root/Close"
    engine::ui::Text* CloseHint = nullptr;      // "Root/CloseHint" (optional)

    // The overlay shown; the world's mediation service's when unset.
    engine::RewardedVideoOverlay* overlay = nullptr;

    void Awake() override;
    void Init() override;
    void CloseBtnCB() override;
    void Close() override;
    void LateUpdate() override;

    // Copies the overlay's state onto the panel (the frame's update does this).
    void Refresh();

private:
    engine::RewardedVideoOverlay* Overlay() const;
    int m_ShownCountdown = -1;
    int m_ShownCloseIn = -1;
    std::string m_Hint;  // the close hint being shown
};

// Opens and closes RewardedVideoPanel with the mediation service's overlay.
class RewardedVideoWatcher : public engine::Component {
public:
    void Update() override;
    void OnDestroy() override;
    // The panel shown now, or nullptr.
    RewardedVideoPanel* Panel() const { return static_cast<RewardedVideoPanel*>(m_Panel.Get()); }

private:
    engine::WeakRef<engine::Component> m_Panel;
};

}  // namespace game
