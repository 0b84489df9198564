/*
 * Finds the optional label and gauge parts, writes values into them and turns the object towards
 * the main camera. Start stores the camera in Cam, and Face, which runs on enabling and on every
 * update, does nothing while that handle is empty. Both UpdateValue overloads go through SetLabel,
 * which keeps whichever text exists and ShownText in step.
 */
#include "game/ui/labels/FollowTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void FollowTip::FindParts() {
    engine::Transform& self = GetGameObject().GetTransform();
    Scale = nullptr;
    ScaleWorld = nullptr;
    if (engine::Transform* num = self.Find("Num")) {
        Scale = num->GetGameObject().GetComponent<engine::ui::Text>();
        ScaleWorld = num->GetGameObject().GetComponent<engine::WorldText>();
    }
    ProgressValue = nullptr;
    if (engine::Transform* fill = self.Find("Progress/ProgressValue"))
        ProgressValue = fill->GetGameObject().GetComponent<engine::ui::Image>();
    // The fill amount is meant to show on this image, so a Simple one is switched to Filled; other
    // types keep their setting.
    if (ProgressValue && ProgressValue->type == engine::ui::ImageType::Simple) ProgressValue->type = engine::ui::ImageType::Filled;
}

void FollowTip::Awake() { FindParts(); }

void FollowTip::Start() {
    FindParts();
    if (engine::Camera* camera = engine::Camera::Main(GetGameObject().GetWorld()))
        Cam = engine::WeakRef<engine::GameObject>(&camera->GetGameObject());
    Face();
}

void FollowTip::OnEnable() { Face(); }
void FollowTip::Update() { Face(); }

void FollowTip::Face() {
    engine::GameObject* camObject = Cam.Get();
    if (camObject == nullptr) return;
    engine::Transform* cam = &camObject->GetTransform();
    engine::Transform& self = GetGameObject().GetTransform();
    engine::Vec3 c = cam->Position();
    // With IsIgnoreX, a label at (3, 0, 0) and a camera at (10, 5, -8) give the target (3, 5, -8),
    // so there is no sideways turn.
    engine::Vec3 target(IsIgnoreX ? self.Position().x : c.x, c.y, c.z);
    // A target equal to the label's own position gives no direction to look in, so the rotation is
    // left alone.
    if (target != self.Position()) self.LookAt(target);
}

void FollowTip::SetLabel(const std::string& s) {
    m_Shown = s;
    if (Scale) Scale->SetText(s);
    if (ScaleWorld) ScaleWorld->SetText(s);
}

void FollowTip::UpdateValue(float start, float end) {
    if (Scale || ScaleWorld) SetLabel(fmt::format("{}/{}", int(start), int(end)));
    // Casting to int drops fractions in the text but not in the fill: 7.9 of 10 reads "7/10" and
    // fills 0.79. An end of zero gives an empty gauge instead of a division by zero.
    if (ProgressValue) ProgressValue->SetFillAmount(end != 0.0f ? start / end : 0.0f);
}

void FollowTip::UpdateValue(float progress) {
    if (Scale || ScaleWorld) SetLabel(fmt::format("{}%", int(progress * 100.0f)));
    if (ProgressValue) ProgressValue->SetFillAmount(progress);
}

}  // namespace game
