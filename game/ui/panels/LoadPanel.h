// The loading screen: drawn above every panel (order 1000, above the main panel's top bar
// at 999), the version in "Lv" and the localized "General/Loading" with 0 to 3 dots that
// step about every 0.3 s. Show(time, cb) closes it after time seconds of game time, on the
// shared tool object, so stopping a scene's delayed actions does not cancel it.
#pragma once
#include "game/ui/root/BasePanel.h"

#include <functional>

namespace game {

class LoadPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "LoadPanel";
    static constexpr int32_t SortLayer = 1000;
    static constexpr float DotSeconds = 0.3f;

    engine::ui::Text* text = nullptr;  // the first text among the descendants
    engine::ui::Text* VTxt = nullptr;  // "Lv"
    float value = DotSeconds;          // seconds since the last dot step
    int32_t num = 0;                   // dot steps taken

    void Awake() override;
    void Init() override;
    void Start() override;
    void Update() override;

    using BasePanel::Show;
    // After time seconds closes the loading panel, then runs cb (if any).
    void Show(float time, std::function<void()> cb = nullptr);

private:
    void DotStep();
};

}  // namespace game
