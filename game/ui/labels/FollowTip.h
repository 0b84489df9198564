// A label or gauge in the scene that turns to face the main camera every frame, showing
// "start/end" or a percentage in its "Num" text (optional) and a fill in its
// "Progress/ProgressValue" image. IsIgnoreX keeps its own x when turning, so rows of
// labels stay parallel.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
class WorldText;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class FollowTip : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> Cam;        // the main camera's object (its transform is the one faced)
    engine::ui::Text* Scale = nullptr;              // "Num" (an interface text), if present
    engine::WorldText* ScaleWorld = nullptr;        // "Num" as world text, if that is what it is
    engine::ui::Image* ProgressValue = nullptr;     // "Progress/ProgressValue", if present
    bool IsIgnoreX = true;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    // "start/end" (whole numbers), fill start / end.
    void UpdateValue(float start, float end);
    // "45%" for 0.456, fill progress.
    void UpdateValue(float progress);

    const std::string& ShownText() const { return m_Shown; }

private:
    void FindParts();
    void Face();
    void SetLabel(const std::string& s);
    std::string m_Shown;
};

}  // namespace game
