/*
 * Creates the interface root and runs the life of its panels. Opening goes through Add: a search
 * of the open list, then InstantiatePanel and FinishAdd, which numbers the panel, attaches it,
 * lists it in m_currentUI and shows it. Closing takes the entry out of the list, destroys the
 * panel and, once the main screen is back, lets IBackStep run one waiting callback from BackEvts.
 * Lookups prune dead entries first, so the list may shrink during a const call. Once a frame the
 * safe area is applied to "Root" and to the panels' backdrops.
 */
#include "game/ui/root/UIRoot.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

#include "engine/assets/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/NumberFormat.h"
#include "game/foundation/ToolManager.h"
#include "game/run/GameContral.h"
#include "game/ui/root/BasePanel.h"
#include "game/ui/root/UIGraphicRaycaster.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

using engine::Log;

engine::Resources& UIRoot::Templates() { return PanelTemplates::Get(); }

UIRoot* UIRoot::CreateRoot(engine::World& world) {
    engine::ContentErrors errors;
    engine::InstantiateOptions options;
    options.world = &world;
    engine::GameObject* object = Templates().Instantiate(TemplatePath, options, errors);
    // Errors are logged even when an object was made, since a template can load with some of its
    // content rejected.
    for (const auto& e : errors.All()) Log::Error("{}: {}: {}", e.file, e.place, e.problem);
    if (object == nullptr) return nullptr;
    UIRoot* root = object->GetComponent<UIRoot>();
    // Without the component nothing would refer to this object again, so it is destroyed rather
    // than left in the world.
    if (root == nullptr) {
        Log::Error("{}: the root object has no UIRoot component", TemplatePath);
        world.Destroy(*object);
    }
    return root;
}

void UIRoot::Awake() {
    Inst = this;
    IUiHost::Inst = this;
    // The hook runs after both Inst pointers are set, so it can reach the root through them, but
    // before the child lookups: Root, UICamera and Banner are not filled in yet.
    if (OnRootAwake) OnRootAwake();
    engine::GameObject& object = GetGameObject();
    if (object.GetTransform().Parent() == nullptr) object.GetWorld().DontDestroyOnLoad(object);
    engine::Transform& self = object.GetTransform();
    if (engine::Transform* t = self.Find("Root")) Root = t->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (engine::Transform* t = self.Find("UICamera")) UICamera = t->GetGameObject().GetComponent<engine::Camera>();
    if (engine::Transform* t = self.Find("Banner")) Banner = t->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (Root == nullptr) Log::Error("UIRoot: no child \"Root\" with a RectTransform; panels go under the root object");

}

void UIRoot::QueuePanel(const std::string& className) {
    std::string name = className;
    // The callback may wait long after this call returns, so it holds its own copy of the name and
    // reads Inst when it runs. If the main screen is showing, AddBackEvts opens the panel at once.
    AddBackEvts([name] {
        if (Inst) Inst->OpenByName(name);
    });
}

void UIRoot::OnDestroy() {
    // Awake lets a newer root take over Inst; an older one destroyed after that must not clear the
    // newer root's pointers or run the hook.
    if (Inst != this) return;
    Inst = nullptr;
    IUiHost::Inst = nullptr;
    if (OnRootDestroy) OnRootDestroy();
}

void UIRoot::Init() {
    if (Root) Root->SetOffsetMin(engine::Vec2(0));
    if (Banner) Banner->GetGameObject().SetActive(false);
    // Replaces the zero offset set above with the safe-area margins, unless the canvas scale is
    // not positive yet; then the zero stays until a later LateUpdate.
    ApplySafeArea();
}

// Repeated each frame so that a changed screen size or canvas scale, and panels opened since, are
// picked up without a notification.
void UIRoot::LateUpdate() { ApplySafeArea(); }

void UIRoot::ApplySafeArea() {
    if (Root == nullptr) return;
    const engine::ui::Canvas* canvas = GetGameObject().GetComponent<engine::ui::Canvas>();
    const float scale = canvas ? canvas->Mapping().scale : 1.0f;
    // Written as a negated comparison so that NaN is refused along with zero and negative scales;
    // the scale is a divisor below.
    if (!(scale > 0.0f)) return;
    const engine::ui::SafeArea area = engine::ui::SafeArea::ForScreen(engine::ui::UiSystem::Get(GetWorld()).ScreenSize());
    // Screen pixels become canvas units, and the upper offsets are negative because they point
    // inwards. At scale 2, a bottom inset of 60 and a top inset of 120 give min.y = 30 and max.y =
    // -60.
    const engine::Vec2 min(area.left / scale, area.bottom / scale), max(-area.right / scale, -area.top / scale);
    if (Root->OffsetMin() != min) Root->SetOffsetMin(min);
    if (Root->OffsetMax() != max) Root->SetOffsetMax(max);
    // A panel's dimming "Backdrop" still covers the whole screen, notch and gesture bar too.
    for (size_t i = 0; i < m_currentUI.size(); ++i) {
        // OpenAt prunes, so the list can become shorter inside this loop; an index past the end
        // then yields nullptr and is skipped.
        BasePanel* panel = OpenAt(i);
        engine::Transform* backdrop = panel ? panel->GetTransform().Find("Backdrop") : nullptr;
        auto* rect = backdrop ? backdrop->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        // Only a backdrop stretched over its whole parent is adjusted; one with other anchors
        // keeps its own layout.
        if (rect == nullptr || rect->anchorMin != engine::Vec2(0) || rect->anchorMax != engine::Vec2(1)) continue;
        // The opposite offsets cancel the margins of "Root" for a panel that fills it: with min.y
        // = 30 the backdrop starts 30 units below the panel's edge, back at the screen's edge.
        if (rect->OffsetMin() != -min) rect->SetOffsetMin(-min);
        if (rect->OffsetMax() != -max) rect->SetOffsetMax(-max);
    }
}

void UIRoot::Prune() const {
    // The index advances only past a kept entry, because erasing moves the next one into the same
    // slot. An object already marked for destruction counts as gone.
    for (size_t i = 0; i < m_currentUI.size();)
        if (m_currentUI[i].panel.IsAlive() && !m_currentUI[i].panel->GetGameObject().IsDestroying()) {
            ++i;
        } else {
            Log::Error("UIRoot: {} was destroyed without Close; dropped from the open panels", m_currentUI[i].name);
            m_currentUI.erase(m_currentUI.begin() + std::ptrdiff_t(i));
        }
}

BasePanel* UIRoot::OpenAt(size_t index) const {
    Prune();
    if (index >= m_currentUI.size()) return nullptr;
    // The cast holds because FinishAdd, the one place that adds entries, stores a BasePanel in
    // each.
    return static_cast<BasePanel*>(m_currentUI[index].panel.Get());
}

BasePanel* UIRoot::FindOpen(std::type_index type) const {
    Prune();
    // The stored type is the T given to Add, which has checked it against the object's real class,
    // so asking for a base class does not find a derived panel.
    for (const Entry& e : m_currentUI)
        if (e.type == type) return static_cast<BasePanel*>(e.panel.Get());
    return nullptr;
}

BasePanel* UIRoot::GetByName(std::string_view className) const {
    Prune();
    for (const Entry& e : m_currentUI)
        if (e.name == className) return static_cast<BasePanel*>(e.panel.Get());
    return nullptr;
}

engine::GameObject* UIRoot::InstantiatePanel(const char* className) {
    std::string path = std::string("UI/") + className;
    engine::ContentErrors errors;
    engine::InstantiateOptions options;
    options.world = &GetGameObject().GetWorld();
    // Without a "Root" child, panels go directly under the root object; AddToRoot makes the same
    // choice.
    options.parent = Root ? &Root->GetGameObject().GetTransform() : &GetGameObject().GetTransform();
    engine::GameObject* object = Templates().Instantiate(path, options, errors);
    for (const auto& e : errors.All()) Log::Error("{}: {}: {}", e.file, e.place, e.problem);
    if (object == nullptr) Log::Error("UIRoot: cannot open {}: the template {} could not be made", className, path);
    return object;
}

void UIRoot::RejectPanel(engine::GameObject& object, const char* className) {
    Log::Error("UIRoot: the template UI/{} has no {} component on its root object", className, className);
    object.GetWorld().Destroy(object);
}

void UIRoot::FinishAdd(BasePanel& panel, std::type_index type, const char* className) {
    int32_t layer = panel.GetCurrentSortLayer();
    // -1 means that the panel has no drawing order yet. A panel that brings its own keeps it, and
    // the counter does not move.
    if (layer == -1) {
        currentUILayer += 2;
        layer = currentUILayer;
        panel.SetCurrentSortLayer(layer);
    }
    engine::GameObject& object = panel.GetGameObject();
    AddToRoot(object);
    AddCanvas(object, layer);
    // Listed before Init and Show, so code run by them already finds the panel with Get, and an
    // Add of the same class shows this one instead of making a second.
    m_currentUI.push_back(Entry{engine::WeakRef<engine::Component>(&panel), type, className});
    panel.Init();
    panel.Show();
    Log::Info("Add:{}", className);
}

void UIRoot::FinishOverlay(BasePanel& panel, int32_t layer) {
    // Same sequence as FinishAdd, but the order comes from the caller: currentUILayer is not
    // advanced and no entry is listed.
    panel.SetCurrentSortLayer(layer);
    AddToRoot(panel.GetGameObject());
    AddCanvas(panel.GetGameObject(), layer);
    panel.Init();
    panel.Show();
}

void UIRoot::AddToRoot(engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    // The template's offsets are read before the panel is moved and written back afterwards, so a
    // change of parent does not alter its margins.
    engine::Vec2 offsetMin{0}, offsetMax{0};
    if (rect) {
        offsetMin = rect->OffsetMin();
        offsetMax = rect->OffsetMax();
    }
    engine::Transform* parent = Root ? &Root->GetGameObject().GetTransform() : &GetGameObject().GetTransform();
    engine::Transform& t = object.GetTransform();
    if (t.Parent() != parent) t.SetParent(parent, false);
    object.SetLayer(GetGameObject().Layer());
    if (rect) {
        rect->SetOffsetMin(offsetMin);
        rect->SetOffsetMax(offsetMax);
    }
    t.SetLocalPosition(engine::Vec3(0));
    t.SetLocalScale(engine::Vec3(1));
}

void UIRoot::AddCanvas(engine::GameObject& object, int32_t layer) {
    auto* canvas = object.GetComponent<engine::ui::Canvas>();
    if (canvas == nullptr) canvas = &object.AddComponent<engine::ui::Canvas>();
    // With sorting overridden, the nested canvas is ordered by its own number instead of following
    // its parent canvas.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(layer);
    auto* raycaster = object.GetComponent<UIGraphicRaycaster>();
    if (raycaster == nullptr) raycaster = &object.AddComponent<UIGraphicRaycaster>();
    // A negative result means that no layer has this name; the engine's built-in UI layer is used
    // then.
    int uiLayer = engine::Layers::FromName("UI");
    raycaster->SetLayerMask(engine::Layers::Mask(uiLayer >= 0 ? uiLayer : engine::Layers::UI));
}

void UIRoot::ShowPanel(BasePanel& panel) { panel.Show(); }

void UIRoot::ClosePanel(std::type_index type) {
    Prune();
    for (size_t i = 0; i < m_currentUI.size(); ++i)
        if (m_currentUI[i].type == type) {
            // The loop must end after this: the erase shifts the indices, and AfterClose can run
            // listeners that open or close further panels.
            RemoveAndDestroy(i);
            AfterClose();
            return;
        }
}

void UIRoot::CloseByName(std::string_view className) {
    Prune();
    for (size_t i = 0; i < m_currentUI.size(); ++i)
        if (m_currentUI[i].name == className) {
            RemoveAndDestroy(i);
            AfterClose();
            return;
        }
}

void UIRoot::RemoveAndDestroy(size_t index) {
    // The reference is copied and the entry erased before Destroy, so code run by Destroy no
    // longer finds the panel, and Prune does not report it as destroyed without Close.
    engine::WeakRef<engine::Component> ref = m_currentUI[index].panel;
    m_currentUI.erase(m_currentUI.begin() + std::ptrdiff_t(index));
    if (auto* panel = static_cast<BasePanel*>(ref.Get())) panel->Destroy();
}

void UIRoot::AfterClose() {
    if (!ChackIsMainPanel()) return;
    // Listeners run first; the queue waits for the next frame, so a panel that a listener opens
    // takes precedence over a queued one.
    EvtDispatcher::Trigger(Events::OnBackMainPanel);
    Log::Info("Back!");
    StartRoutine(IBackStep());
}

engine::Routine UIRoot::IBackStep() {
    co_await engine::NextFrame();
    // Checked again because a panel may have opened during the frame; the queue is then kept for
    // the next return. One callback runs per return: of two queued offers, the second waits until
    // a later close leads back to the main screen.
    if (ChackIsMainPanel() && !BackEvts.empty()) {
        // Taken out of the queue before the call, so the callback may itself add to the queue.
        Action cb = std::move(BackEvts.front());
        BackEvts.pop_front();
        if (cb) cb();
    }
}

bool UIRoot::ChackIsMainPanel() const {
    if (GameContral::Inst == nullptr) return false;  // no run level loaded
    Prune();
    if (m_currentUI.size() == 1) return m_currentUI[0].name == "MainPanel";
    // The list is in opening order, so the tutorial must be the newer of the two. With no panel
    // open, or three or more, the answer is false.
    if (m_currentUI.size() == 2) return m_currentUI[1].name == "TutorialPanel";
    return false;
}

void UIRoot::AddBackEvts(Action cb) {
    if (ChackIsMainPanel()) {
        // Runs ahead of callbacks already waiting. An empty callback is skipped here; a queued one
        // still uses up one return.
        if (cb) cb();
        return;
    }
    BackEvts.push_back(std::move(cb));
}

void UIRoot::RegisterOpener(std::string className, std::function<void(UIRoot&)> open) {
    // Registering a name again replaces its earlier opener.
    s_Openers[std::move(className)] = std::move(open);
}

std::vector<std::string> UIRoot::OpenerNames() {
    std::vector<std::string> names;
    for (const auto& [name, open] : s_Openers)
        if (open) names.push_back(name);
    return names;
}

bool UIRoot::OpenByName(std::string_view className) {
    auto it = s_Openers.find(className);
    if (it == s_Openers.end() || !it->second) {
        Log::Error("UIRoot: no opener registered for the panel {}", className);
        return false;
    }
    // The opener returns nothing, so true means that it was run, not that a panel was made.
    it->second(*this);
    return true;
}

engine::Vec3 UIRoot::GetUIPos(const engine::Vec3& coinPos) const {
    engine::Camera* camera = engine::Camera::Main(GetGameObject().GetWorld());
    if (camera == nullptr) return coinPos;
    engine::Vec3 screen = camera->WorldToScreenPoint(coinPos);
    const auto* canvas = GetGameObject().GetComponent<engine::ui::Canvas>();
    // A depth of zero or less lies at or behind the camera, where the projected x and y have no
    // useful place on the interface.
    if (canvas == nullptr || screen.z <= 0.0f || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) return screen;
    const engine::ui::CanvasMapping& mapping = canvas->Mapping();
    if (mapping.scale <= 0.0f || mapping.screenSize.x <= 0.0f || mapping.screenSize.y <= 0.0f) return screen;
    // Camera pixels (y up) to interface pixels (y down), then to canvas units.
    engine::Vec2 pixel(screen.x / float(camera->PixelWidth()) * mapping.screenSize.x,
                       (1.0f - screen.y / float(camera->PixelHeight())) * mapping.screenSize.y);
    // With a 1000 x 2000 camera and a 500 x 1000 interface, the camera point (250, 1500) has
    // become the pixel (125, 250) here.
    engine::Vec2 point = mapping.ScreenToCanvas(pixel);
    return engine::Vec3(point, 0.0f);
}

engine::Vec2 UIRoot::ScreenToUIPos(const engine::Vec2& pos) const {
    engine::Vec2 local(0);
    if (const auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>()) rect->ScreenToLocal(pos, local);
    return local;
}

std::string UIRoot::GetNumStr(double num, int index) { return game::GetNumStr(num, index); }

namespace {

// Whole number with at least two digits, rounded half away from zero ("00").
std::string TwoDigits(double value) {
    double r = std::round(value);
    if (r == 0.0) r = 0.0;  // no "-00"
    long long v = (long long)r;
    // The sign is written apart because the width would count it: -5 gives "-05", where a plain
    // two-wide format gives "-5".
    return v < 0 ? fmt::format("-{:02d}", -v) : fmt::format("{:02d}", v);
}

}  // namespace

std::string UIRoot::GetTimeStr(float s, bool remainMS) {
    // Each unit is cut to a whole number and taken off before the next. 93784 seconds are 1 day, 2
    // hours, 3 minutes and 4 seconds: "01:02:03:04".
    int d = int(s / 86400.0f);
    s -= float(d) * 86400.0f;
    int h = int(s / 3600.0f);
    s -= float(h) * 3600.0f;
    int m = int(s / 60.0f);
    float sec = s - float(m) * 60.0f;
    std::string out;
    if (d > 0) out += TwoDigits(d) + ":";
    // Hours also appear when they are zero but days are shown, so the fields keep their places:
    // one full day gives "01:00:00:00".
    if (d > 0 || h > 0) out += TwoDigits(h) + ":";
    out += TwoDigits(m) + ":";
    if (!remainMS) {
        out += TwoDigits(sec);
    } else {
        // "00:00": at least four digits with a colon before the last two.
        double r = std::round(double(sec));
        long long v = (long long)std::fabs(r);
        std::string digits = fmt::format("{:04d}", v);
        out += (r < 0 ? "-" : "") + digits.substr(0, digits.size() - 2) + ":" + digits.substr(digits.size() - 2);
    }
    return out;
}

}  // namespace game
