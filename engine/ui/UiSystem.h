// The interface system: each frame it lays out every canvas tree, routes the pointer to
// the topmost raycast target of the topmost canvas, and fills the frame's DrawList2D.
//
// Frame: OnFrameBegin (after input, Order 100) lays out and routes this frame's input;
// OnRender lays out again (tweens and updates moved things) and fills the draw list,
// which the renderer draws after the 3D scene; with a RenderSystem that has no GPU
// (headless) the list stays empty, as nothing would draw it. Buffers are reused, so a steady frame does
// not allocate.
//
// Events: pointer down, up and click go to the first handler (PointerEvents.h) from the
// hit object up through its parents; a click needs the release over the same handler.
// Moving past the drag threshold starts a drag on the first drag handler; if that is not
// the pressed handler (a button inside a scroll list), the press is cancelled. Only
// canvases with a GraphicRaycaster take pointer events, only graphics with raycastTarget
// on objects in the raycaster's layer mask are hit, and a CanvasGroup can switch a
// subtree off.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiInput.h"

#include <vector>

namespace engine::ui {

struct RaycastResult {
    WeakRef<GameObject> object;  // the object whose graphic was hit
    Graphic* graphic = nullptr;  // valid until the next layout
    int sortingOrder = 0;
    int depth = 0;  // draw position; larger is nearer
};

class UiSystem : public WorldSystem {
public:
    // The world's interface system, added on first use.
    static UiSystem& Get(World& world);

    int Order() const override { return 100; }
    void OnFrameBegin(World& world) override;
    void OnRender(World& world) override;

    // Screen size in pixels (the window's drawable size). Default 1080 x 1920.
    void SetScreenSize(const Vec2& pixels) { m_ScreenSize = pixels; }
    const Vec2& ScreenSize() const { return m_ScreenSize; }

    // Input for the coming frame. Either set it before each Tick, or install a source that
    // the system calls at the start of each frame to fill it.
    void SetInput(const UiInput& input) { m_Input = input; }
    void SetInputSource(InplaceFunction<void(UiInput&)> source) { m_InputSource = std::move(source); }
    const UiInput& Input() const { return m_Input; }
    float dragThreshold = 10.0f;  // pixels

    // Lays out every canvas and gathers graphics in draw order (both phases do this).
    void Layout();
    // Fills the draw list from the last layout.
    void BuildDrawList();
    // Visits the graphics of the last layout in draw order (back to front) with the alpha of
    // their canvas groups and their clip, for tools that check what the interface shows.
    // fn(const Graphic&, const RectTransform&, float groupAlpha, const Clip2D&, int sortingOrder).
    template <typename Fn>
    void ForEachLaidOut(Fn&& fn) const {
        for (uint32_t index : m_Sorted) {
            const Element& e = m_Elements[index];
            fn(static_cast<const Graphic&>(*e.graphic), static_cast<const RectTransform&>(*e.rect), e.alpha, e.clip,
               m_Groups[size_t(e.group)].sortingOrder);
        }
    }
    const DrawList2D& GetDrawList() const { return m_DrawList; }

    // Every raycast-target graphic under a screen point, nearest first (cleared first).
    void RaycastAll(const Vec2& screen, std::vector<RaycastResult>& out) const;
    // The topmost object under a screen point, or nullptr.
    GameObject* Raycast(const Vec2& screen) const;
    // Whether the pointer was over any interface object this frame (world input ignores it then).
    bool IsPointerOverUi() const { return m_PointerOverUi; }
    bool IsPointerOverUi(const Vec2& screen) const { return Raycast(screen) != nullptr; }
    // Sends a click to the first click handler from target up; true when one took it.
    bool SendClick(GameObject& target, const PointerEvent& event);
    bool SendClick(GameObject& target);

    // The selected object (the focused input field), if any.
    GameObject* Selected() const { return m_Selected.Get(); }
    void SetSelected(GameObject* object);

    // Canvas registration (Canvas does this when enabled and disabled).
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    int CanvasCount() const { return int(m_Canvases.size()); }

    void OnComponentDestroyed(World&, Component& component) override;

private:
    struct Group {  // one draw group: a root canvas or a nested canvas with override sorting
        Canvas* canvas;
        int sortingOrder;
        int rootRank;
        int walkIndex;
        uint32_t first, count;  // range in m_Sorted after sorting
    };
    struct Element {
        Graphic* graphic;
        RectTransform* rect;
        int group;
        float alpha;
        Clip2D clip;
        float pixelsPerUnit;
        GraphicRaycaster* raycaster;  // nullptr: not hit-testable
        bool blocks;
    };
    struct WalkState {
        const RectTransform* parent;  // the nearest rectangle above; nullptr at a root canvas
        float alpha;
        Clip2D clip;
        int group;
        GraphicRaycaster* raycaster;
        bool blocks;
        bool interactable;
    };
    void Walk(GameObject& object, const WalkState& state, const CanvasMapping& mapping, const Mat3& canvasToScreen);
    void RankRootCanvases();
    bool HitElement(const Element& e, const Vec2& screen) const;
    void RouteEvents();
    Component* FindHandler(GameObject* from, uint32_t bit) const;

    World* m_World = nullptr;
    Vec2 m_ScreenSize{1080, 1920};
    UiInput m_Input;
    InplaceFunction<void(UiInput&)> m_InputSource;
    std::vector<Canvas*> m_Canvases;
    std::vector<Canvas*> m_Roots;
    std::vector<Group> m_Groups;
    std::vector<Element> m_Elements;   // hierarchy order
    std::vector<uint32_t> m_Sorted;    // element indices in draw order
    std::vector<int> m_GroupOrder;
    DrawList2D m_DrawList;
    int m_WalkCounter = 0;

    // Pointer state of the current press.
    WeakRef<Component> m_Press;       // pointer-down handler
    WeakRef<Component> m_ClickTarget; // click handler at the press, empty once cancelled
    WeakRef<Component> m_DragTarget;
    WeakRef<GameObject> m_PressHit;
    WeakRef<GameObject> m_Selected;
    Vec2 m_PressPosition{0}, m_LastPosition{0};
    bool m_Pressing = false, m_Dragging = false;
    bool m_PointerOverUi = false;
};

}  // namespace engine::ui
