// The rewarded-video diagnostics: the mediation service's state, the caller's retry
// attempt, the last placement and error, videos shown and rewards granted, refreshed
// twice a second. Opened by the ad mediation debugger entry of the settings panel.
#pragma once
#include "game/ui/root/BasePanel.h"

#include <string>

namespace engine {
class AdMediation;
}

namespace game {

class AdDebugPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "AdDebugPanel";
    static constexpr float RefreshSeconds = 0.5f;

    // Tells the mediation service its debugger is open and opens this panel.
    static void OpenDebugger();

    engine::ui::Button* CloseBtn = nullptr;  // "Root/Close"
    engine::ui::Text* Info = nullptr;        // "Root/Info"

    void Awake() override;
    void Init() override;
    void CloseBtnCB() override;
    void Close() override;
    void Update() override;

    // The diagnostics as lines of text ("" without a mediation service).
    static std::string Describe(const engine::AdMediation* ads);

private:
    void Refresh();
    float m_Wait = 0.0f;
};

}  // namespace game
