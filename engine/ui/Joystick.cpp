/*
 * Turns finger movement or device steer into one shared value, which is reported once per fixed
 * step. A press sets the reference point and the drawn centre, drags move the handle from there,
 * and release zeroes the value and recentres the handle. Awake finds or makes the two child
 * rectangles that the other methods move; each use checks the weak reference first, so a missing
 * child is skipped.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Icons.h"

namespace engine::ui {

namespace {
RectTransform& MakePart(GameObject& owner, const char* name, const char* icon, float size, const Color& color) {
    GameObject& part = owner.GetWorld().CreateObject(name, &owner.GetTransform());
    part.SetLayer(owner.Layer());
    auto& rt = part.AddComponent<RectTransform>();
    rt.Place(Vec2(0.5f), Vec2(size));
    auto& image = part.AddComponent<Image>(Icons::Builtin().Find(icon));
    image.color = color;
    image.raycastTarget = false;
    return rt;
}
}  // namespace

void Joystick::Awake() {
    GameObject& self = GetGameObject();
    GameObject* base = self.Find("Base");
    GameObject* handle = self.Find("Handle");
    // With the default sizes the ring is 150 * 2 + 130 * 0.35 = 345.5 units across.
    m_Base = base ? base->GetComponent<RectTransform>() : &MakePart(self, "Base", "ring", radius * 2.0f + handleSize * 0.35f, baseColor);
    m_Handle = handle ? handle->GetComponent<RectTransform>() : &MakePart(self, "Handle", "circle", handleSize, handleColor);
    if (floating && hideWhenIdle) ShowPad(false);
}

void Joystick::ShowPad(bool visible) {
    if (RectTransform* b = m_Base.Get()) b->GetGameObject().SetActive(visible);
    if (RectTransform* h = m_Handle.Get()) h->GetGameObject().SetActive(visible);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    // Cleared so that FollowSteer, which sees zero steer during a touch, returns early instead of
    // overwriting the finger's value.
    m_Steered = false;
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(e.position, local)) return;
    m_Touched = true;
    if (floating) {
        m_Press = local - rt->LocalRect().Center();
        m_Centre = displayFixed ? displayAt : m_Press;
        if (RectTransform* b = m_Base.Get()) b->SetAnchoredPosition(m_Centre);
        ShowPad(true);
    } else {
        // Measured from the pad's centre, so an off-centre press leans the handle at once; a
        // floating pad starts at zero.
        m_Press = m_Centre;
    }
    MoveHandle(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (m_Touched) MoveHandle(e.position);
}

void Joystick::OnPointerUp(const PointerEvent&) {
    m_Touched = false;
    m_Value = Vec2(0);
    if (RectTransform* h = m_Handle.Get()) h->SetAnchoredPosition(m_Centre);
    if (floating && hideWhenIdle) ShowPad(false);
}

void Joystick::OnDisable() {
    m_Touched = false;
    m_Value = Vec2(0);
}

void Joystick::MoveHandle(const Vec2& screen) {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local) || radius <= 0) return;
    Vec2 offset = (local - rt->LocalRect().Center()) - m_Press;
    float length = glm::length(offset);
    // Keeps the direction: at radius 150 an offset of (300, 0) becomes (150, 0), giving the value
    // (1, 0).
    if (length > radius) offset *= radius / length;
    m_Value = offset / radius;
    // Rounding in the division can leave the length just above 1.
    if (glm::length(m_Value) > 1.0f) m_Value = glm::normalize(m_Value);
    if (RectTransform* h = m_Handle.Get()) h->SetAnchoredPosition(m_Centre + offset);
}

void Joystick::FollowSteer() {
    const UiSystem* ui = followSteer && !m_Touched ? GetWorld().GetSystem<UiSystem>() : nullptr;
    Vec2 steer = ui ? ui->Input().steer : Vec2(0);
    // When steer ends, m_Steered is still set for one more pass, which zeroes the value, recentres
    // the handle and hides an idle floating pad.
    if (steer == Vec2(0) && !m_Steered) return;
    m_Steered = steer != Vec2(0);
    m_Value = steer;
    if (RectTransform* h = m_Handle.Get()) h->SetAnchoredPosition(m_Centre + steer * radius);
    if (floating && hideWhenIdle) ShowPad(m_Steered);
}

void Joystick::FixedUpdate() {
    FollowSteer();
    onValueChanged.Invoke(m_Value);
}

}  // namespace engine::ui
