/*
 * Flattens the canvas trees into one list of graphics in draw order, which then serves both
 * drawing and hit testing. Layout ranks the root canvases, Walk descends each tree with the
 * inherited alpha, clip and raycast state, and m_Sorted receives the element indices grouped by
 * canvas. BuildDrawList reads m_Sorted forwards and the raycasts read it backwards, so what is
 * drawn last is hit first. Both need a Layout before them, because elements hold raw pointers into
 * the object tree. RouteEvents carries a press from frame to frame in weak references, since a
 * handler may destroy objects.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/KeyHandler.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Hierarchy position of an object: its scene (loaded first, then persistent) and the
// sibling indices from its root down. Compared lexicographically.
struct HierarchyKey {
    static constexpr int MaxDepth = 24;
    // Two leading entries (scene, root index) plus at most MaxDepth sibling indices, so KeyOf
    // cannot write past the end.
    int path[MaxDepth + 2];
    int length = 0;
};

// Climbs from the object to its root, so the sibling indices come out leaf first and are reversed
// into the key. The third child of the second root in a loaded scene gets {0, 1, 2}; the same
// place in the persistent scene gets {1, 1, 2} and sorts later.
HierarchyKey KeyOf(World& world, const GameObject& object) {
    HierarchyKey key;
    int reversed[HierarchyKey::MaxDepth];
    int n = 0;
    const Transform* t = &object.GetTransform();
    for (; t->Parent(); t = t->Parent())
        if (n < HierarchyKey::MaxDepth) reversed[n++] = t->SiblingIndex();
    const GameObject& root = t->GetGameObject();
    Scene* scene = root.GetScene();
    int rootIndex = 0;
    // A root without a scene keeps index 0 and counts as not persistent.
    if (scene) {
        const auto& roots = scene->Roots();
        rootIndex = int(std::find(roots.begin(), roots.end(), &root) - roots.begin());
    }
    key.path[key.length++] = scene == &world.PersistentScene() ? 1 : 0;
    key.path[key.length++] = rootIndex;
    while (n > 0) key.path[key.length++] = reversed[--n];
    return key;
}

// A key that is a prefix of another compares as smaller, so a parent comes before its descendants:
// {0, 1} before {0, 1, 2}.
bool Before(const HierarchyKey& a, const HierarchyKey& b) {
    return std::lexicographical_compare(a.path, a.path + a.length, b.path, b.path + b.length);
}

// Narrows a clip by another rectangle, both stored as x, y, width, height. An unset clip means no
// limit, so the bounds become the whole clip. Clip (0, 0, 100, 100) with bounds (80, 50, 60, 20)
// has corners (80, 50) and (100, 70), which gives (80, 50, 20, 20).
Clip2D Intersect(const Clip2D& a, const Vec4& bounds) {
    if (!a.IsSet()) return Clip2D{bounds};
    Vec2 lo = glm::max(Vec2(a.rect.x, a.rect.y), Vec2(bounds.x, bounds.y));
    Vec2 hi = glm::min(Vec2(a.rect.x + a.rect.z, a.rect.y + a.rect.w), Vec2(bounds.x + bounds.z, bounds.y + bounds.w));
    // Rectangles that do not overlap would give a negative size; clamping makes it zero, which
    // BuildDrawList tests for.
    Vec2 size = glm::max(hi - lo, Vec2(0));
    return Clip2D{Vec4(lo, size)};
}

// Points on the clip's edges count as inside, and an unset clip accepts every point.
bool InClip(const Clip2D& clip, const Vec2& p) {
    return !clip.IsSet() ||
           (p.x >= clip.rect.x && p.y >= clip.rect.y && p.x <= clip.rect.x + clip.rect.z && p.y <= clip.rect.y + clip.rect.w);
}

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

}  // namespace

// The world pointer is stored at once because Layout may be called before the first frame callback
// has set it, and ranking the root canvases needs it.
UiSystem& UiSystem::Get(World& world) {
    if (UiSystem* s = world.GetSystem<UiSystem>()) return *s;
    UiSystem& s = world.AddSystem<UiSystem>();
    s.m_World = &world;
    return s;
}

// Registering a canvas twice has no effect, so no tree is laid out twice in one pass.
void UiSystem::Register(Canvas& canvas) {
    if (std::find(m_Canvases.begin(), m_Canvases.end(), &canvas) == m_Canvases.end()) m_Canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) { std::erase(m_Canvases, &canvas); }

void UiSystem::OnComponentDestroyed(World&, Component& component) {
    if (auto* canvas = dynamic_cast<Canvas*>(&component)) Unregister(*canvas);
    auto* graphic = dynamic_cast<Graphic*>(&component);
    auto* rect = graphic ? nullptr : dynamic_cast<RectTransform*>(&component);
    // One of the two pointers is null here. An element's rect is set by Walk and not null, so a
    // destroyed graphic matches only by graphic; with a destroyed rectangle, the null graphic
    // matches only elements that are already blanked. The elements stay in place, as removing them
    // would shift the indices in m_Sorted.
    if (graphic || rect)  // until the next layout, skip elements that would dangle
        for (Element& e : m_Elements)
            if (e.graphic == graphic || e.rect == rect) e.graphic = nullptr;
}

void UiSystem::OnFrameBegin(World& world) {
    m_World = &world;
    if (m_InputSource) m_InputSource(m_Input);
    const UiInput& in = m_Input;
    // Without a pointer or keys there is nothing to route: skip the extra layout.
    if (in.present || in.down || in.held || in.up || in.scroll != Vec2(0) || m_Pressing || in.typedLength || in.backspaces ||
        in.submit || in.cancel) {
        // Layout comes first so that the raycast sees this frame's rectangles and not those of the
        // last render.
        Layout();
        RouteEvents();
    } else {
        m_PointerOverUi = false;
    }
}

void UiSystem::OnRender(World& world) {
    m_World = &world;
    // Runs even without a GPU, so rectangles and raycasts stay current when nothing is drawn.
    Layout();
    // A renderer without a GPU (headless play) draws nothing, so the list is left empty.
    if (const RenderSystem* render = world.GetSystem<RenderSystem>(); render && !render->HasGpu()) {
        m_DrawList.Clear();
        return;
    }
    BuildDrawList();
}

// Collects the active root canvases in hierarchy order and stores each one's position as its rank,
// which Layout uses to break ties between equal sorting orders. Registration order does not matter
// once there are two or more roots and a world; the sort is skipped for a single root.
void UiSystem::RankRootCanvases() {
    m_Roots.clear();
    for (Canvas* c : m_Canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) m_Roots.push_back(c);
    if (m_World && m_Roots.size() > 1) {
        World& world = *m_World;
        std::sort(m_Roots.begin(), m_Roots.end(), [&](Canvas* a, Canvas* b) {
            return Before(KeyOf(world, a->GetGameObject()), KeyOf(world, b->GetGameObject()));
        });
    }
    for (size_t i = 0; i < m_Roots.size(); ++i) m_Roots[i]->m_HierarchyRank = int(i);
}

void UiSystem::Layout() {
    m_Groups.clear();
    m_Elements.clear();
    m_Sorted.clear();
    m_WalkCounter = 0;
    RankRootCanvases();
    for (Canvas* root : m_Roots) {
        CanvasMapping mapping = ComputeCanvasMapping(root->scaler, m_ScreenSize);
        root->m_Mapping = mapping;
        Mat3 canvasToScreen = mapping.CanvasToScreenMatrix();
        RectTransform* rt = root->GetGameObject().GetComponent<RectTransform>();
        // A root canvas without a rectangle adds no group, so nothing below it is drawn or hit.
        if (!rt) continue;
        // A root canvas covers the whole canvas area, whatever its own values say.
        rt->SetRootLayout(mapping.canvasSize, canvasToScreen);
        m_Groups.push_back({root, root->sortingOrder, root->m_HierarchyRank, m_WalkCounter++, 0, 0});
        // The null parent marks this object as the root for Walk. The group is kept as an index
        // because m_Groups may reallocate while nested canvases add to it. A missing raycaster
        // leaves the tree visible but not hit-testable.
        WalkState state{nullptr, 1.0f, Clip2D{}, int(m_Groups.size()) - 1,
                        root->GetGameObject().GetComponent<GraphicRaycaster>(), true, true};
        Walk(root->GetGameObject(), state, mapping, canvasToScreen);
    }
    // Draw order: groups by sorting order, then root canvas, then hierarchy; elements in
    // hierarchy order within their group.
    m_GroupOrder.clear();
    for (size_t i = 0; i < m_Groups.size(); ++i) m_GroupOrder.push_back(int(i));
    std::sort(m_GroupOrder.begin(), m_GroupOrder.end(), [&](int a, int b) {
        const Group& x = m_Groups[size_t(a)];
        const Group& y = m_Groups[size_t(b)];
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        if (x.rootRank != y.rootRank) return x.rootRank < y.rootRank;
        // The walk index is unique, so no two groups tie and the result does not depend on the
        // sort being stable.
        return x.walkIndex < y.walkIndex;
    });
    // A counting sort: count the elements of each group, turn the counts into start offsets in
    // draw order, then place each element. If group A (order 0) has 3 elements and group B (order
    // -1) has 2, B starts at 0 and A at 2. Elements are placed in walk order, which keeps
    // hierarchy order within a group.
    for (Group& g : m_Groups) g.count = 0;
    for (const Element& e : m_Elements) ++m_Groups[size_t(e.group)].count;
    uint32_t offset = 0;
    for (int gi : m_GroupOrder) {
        m_Groups[size_t(gi)].first = offset;
        offset += m_Groups[size_t(gi)].count;
        // Reset so that it can serve as the fill position below; it is back at the full count once
        // all elements are placed.
        m_Groups[size_t(gi)].count = 0;
    }
    m_Sorted.resize(m_Elements.size());
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        Group& g = m_Groups[size_t(m_Elements[i].group)];
        m_Sorted[g.first + g.count++] = uint32_t(i);
    }
}

// Visits an object before its children, so elements are appended in hierarchy order. Each level
// works on its own copy of the state: changes reach the subtree but not the siblings. An inactive
// object or one being destroyed drops its whole subtree.
void UiSystem::Walk(GameObject& object, const WalkState& parent, const CanvasMapping& mapping,
                    const Mat3& canvasToScreen) {
    if (!object.IsActiveInHierarchy() || object.IsDestroying()) return;
    RectTransform* rt = object.GetComponent<RectTransform>();
    const bool isRoot = parent.parent == nullptr;
    if (!rt) {
        if (isRoot) return;
        // An object without a rectangle passes its parent's on to its children.
        for (Transform* child : object.GetTransform().Children()) Walk(child->GetGameObject(), parent, mapping, canvasToScreen);
        return;
    }
    // Must come before the mask bounds, the pixel scale and the children, which all read this
    // rectangle's computed layout. The root is left out because Layout has already placed it.
    if (!isRoot) rt->ApplyLayout(*parent.parent, canvasToScreen);
    WalkState state = parent;
    state.parent = rt;
    // Modifiers first, so they apply to this object's own graphics too.
    const RectTransform::Parts& parts = rt->GetParts();
    if (Canvas* canvas = parts.canvas; canvas && !isRoot && canvas->IsEnabled()) {
        // A nested canvas without a raycaster of its own keeps the inherited one.
        if (parts.raycaster) state.raycaster = parts.raycaster;
        if (canvas->overrideSorting) {
            // The new group takes the root's rank, so at equal sorting order it stays with its own
            // root canvas. Its later walk index puts it after the root's group, even over siblings
            // that follow it in the hierarchy.
            m_Groups.push_back({canvas, canvas->sortingOrder, m_Groups[size_t(parent.group)].rootRank, m_WalkCounter++, 0, 0});
            state.group = int(m_Groups.size()) - 1;
        }
        canvas->m_Mapping = mapping;
    }
    if (CanvasGroup* group = parts.group; group && group->IsEnabled()) {
        // Alpha multiplies down the tree: a group at 0.5 inside another at 0.5 draws at 0.25. The
        // two flags can only be switched off, so an inner group cannot turn back on what an outer
        // one disabled.
        state.alpha *= math::Clamp01(group->alpha);
        if (!group->blocksRaycasts) state.blocks = false;
        if (!group->interactable) state.interactable = false;
    }
    if (parts.mask && parts.mask->IsEnabled()) state.clip = Intersect(state.clip, rt->ScreenBounds());
    rt->m_GroupInteractable = state.interactable;
    if (parts.graphicCount > 0) {
        const Mat3& toScreen = rt->m_ToScreen;  // canvasToScreen * m_ToCanvas, made by the layout
        // The square root of the transform's area scale, which gives one figure for both axes.
        // Scales of 2 and 2 give a determinant of 4 and a result of 2; 1 and 4 also give 2.
        // Rotation does not change it, and the absolute value covers mirrored rectangles.
        const float ppu = std::sqrt(std::abs(toScreen[0][0] * toScreen[1][1] - toScreen[0][1] * toScreen[1][0]));
        for (int i = 0; i < parts.graphicCount; ++i) {
            Graphic* graphic = parts.graphics[i];
            if (graphic->IsEnabled())
                m_Elements.push_back({graphic, rt, state.group, state.alpha, state.clip, ppu, state.raycaster, state.blocks});
        }
    }
    for (Transform* child : object.GetTransform().Children()) Walk(child->GetGameObject(), state, mapping, canvasToScreen);
}

void UiSystem::BuildDrawList() {
    m_DrawList.Clear();
    for (uint32_t index : m_Sorted) {
        const Element& e = m_Elements[index];
        if (!e.graphic) continue;
        if (e.clip.IsSet()) {  // skip what lies wholly outside its clip (rows scrolled away)
            Vec4 b = e.rect->ScreenBounds();
            const Vec4& c = e.clip.rect;
            // The comparisons are strict, so bounds that just touch the clip are still emitted.
            // With a clip from y 100 to 300, a row starting at 310 is skipped and one starting at
            // 300 is not.
            if (c.z <= 0 || c.w <= 0 || b.x > c.x + c.z || b.y > c.y + c.w || b.x + b.z < c.x || b.y + b.w < c.y) continue;
        }
        DrawContext ctx;
        ctx.list = &m_DrawList;
        ctx.rect = e.rect->LocalRect();
        ctx.toScreen = e.rect->LocalToScreen();
        ctx.pixelsPerUnit = e.pixelsPerUnit;
        ctx.alpha = e.alpha;
        ctx.clip = e.clip;
        e.graphic->Emit(ctx);
    }
}

// Decides whether one element takes the pointer at a screen point. The flag, layer and clip tests
// come first, so the conversion to local space runs only for elements that can still be hit. A
// failed conversion counts as a miss.
bool UiSystem::HitElement(const Element& e, const Vec2& screen) const {
    if (!e.graphic || !e.raycaster || !e.blocks || !e.graphic->raycastTarget) return false;
    if (!(e.raycaster->GetLayerMask() & Layers::Mask(e.graphic->GetGameObject().Layer()))) return false;
    if (!InClip(e.clip, screen)) return false;
    Vec2 local;
    if (!e.rect->ScreenToLocal(screen, local)) return false;
    return e.graphic->HitTest(local, e.rect->LocalRect());
}

void UiSystem::RaycastAll(const Vec2& screen, std::vector<RaycastResult>& out) const {
    out.clear();
    // The test reads k before lowering it, so the unsigned counter ends at zero without wrapping
    // and an empty list is handled. An object with two graphics under the point is listed twice.
    for (size_t k = m_Sorted.size(); k-- > 0;) {
        const Element& e = m_Elements[m_Sorted[k]];
        if (!HitElement(e, screen)) continue;
        out.push_back({WeakRef<GameObject>(&e.graphic->GetGameObject()), e.graphic, m_Groups[size_t(e.group)].sortingOrder, int(k)});
    }
}

GameObject* UiSystem::Raycast(const Vec2& screen) const {
    for (size_t k = m_Sorted.size(); k-- > 0;) {
        const Element& e = m_Elements[m_Sorted[k]];
        if (HitElement(e, screen)) return &e.graphic->GetGameObject();
    }
    return nullptr;
}

// Climbs from the object to its root and returns the first active, enabled component that handles
// the event. A disabled handler does not stop the search, so the event can go to a parent. A null
// start gives null, which lets callers pass a raycast miss straight in.
Component* UiSystem::FindHandler(GameObject* from, uint32_t bit) const {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject& o = t->GetGameObject();
        for (int i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            PointerHandler* h = AsHandler(&c);
            if (h && c.IsActiveAndEnabled() && (h->PointerEvents() & bit)) return &c;
        }
    }
    return nullptr;
}

// Bypasses the raycast, so clips, layers and blocking groups are not consulted. The handler sees
// the target as the hit object even when the handler itself sits on a parent.
bool UiSystem::SendClick(GameObject& target, const PointerEvent& event) {
    Component* handler = FindHandler(&target, PointerClickBit);
    if (!handler) return false;
    PointerEvent e = event;
    e.hit = &target;
    AsHandler(handler)->OnPointerClick(e);
    return true;
}

bool UiSystem::SendClick(GameObject& target) {
    PointerEvent e;
    e.position = e.pressPosition = m_Input.position;
    return SendClick(target, e);
}

void UiSystem::SetSelected(GameObject* object) {
    GameObject* old = m_Selected.Get();
    if (old == object) return;
    // Stored before the notifications, so an OnDeselect that asks for the selection already sees
    // the new one.
    m_Selected = object;
    if (old)
        for (int i = 0; i < old->ComponentCount(); ++i)
            if (auto* k = dynamic_cast<KeyHandler*>(&old->ComponentAt(i))) k->OnDeselect();
}

void UiSystem::RouteEvents() {
    UiInput& in = m_Input;
    const bool active = in.present || in.down || in.held || in.up;
    // Held weakly because the handlers called below may destroy the object; it is read again after
    // they have run. With keys alone there is no raycast, so the pointer counts as not over the
    // interface.
    const WeakRef<GameObject> hitRef = active ? Raycast(in.position) : nullptr;
    GameObject* hit = hitRef.Get();
    m_PointerOverUi = hit != nullptr;
    PointerEvent ev;
    ev.position = in.position;
    ev.hit = hit;

    if (in.down) {
        m_Pressing = true;
        m_Dragging = false;
        m_PressPosition = m_LastPosition = in.position;
        m_PressHit = hit;
        Component* down = FindHandler(hit, PointerDownBit);
        Component* click = FindHandler(hit, PointerClickBit);
        // Without a pointer-down handler, the click handler stands in as the pressed one and so
        // receives OnPointerUp.
        m_Press = down ? down : click;
        m_ClickTarget = click;
        m_DragTarget = FindHandler(hit, DragBit);
        GameObject* selected = m_Selected.Get();
        // Happens before OnPointerDown, so a handler that selects its object there is not
        // deselected again by the same press.
        if (selected && !(m_Press && m_Press->GetTransform().IsChildOf(selected->GetTransform()))) SetSelected(nullptr);
        ev.pressPosition = in.position;
        if (down) AsHandler(down)->OnPointerDown(ev);
        // Read through the weak reference because OnPointerDown may have destroyed the drag
        // target.
        if (Component* drag = m_DragTarget.Get(); drag && AsHandler(drag)->WantsImmediateDrag()) {
            m_Dragging = true;
            AsHandler(drag)->OnBeginDrag(ev);
        }
    } else if (m_Pressing && in.held) {
        ev.pressPosition = m_PressPosition;
        ev.delta = in.position - m_LastPosition;
        Component* drag = m_DragTarget.Get();
        // Measured from the press position and not from the last frame, so slow movement adds up.
        // With a threshold of 10, steps of 6 and 5 pixels along one line start the drag on the
        // second, and the first OnDrag reports only that frame's 5.
        if (!m_Dragging && drag && glm::length(in.position - m_PressPosition) >= dragThreshold) {
            // The pressed handler gets its OnPointerUp and then loses the click. When the drag
            // handler is itself the pressed one, the press stays and a click at release is still
            // possible.
            if (Component* press = m_Press.Get(); press && press != drag) {
                AsHandler(press)->OnPointerUp(ev);
                m_Press.Reset();
                m_ClickTarget.Reset();
            }
            m_Dragging = true;
            AsHandler(drag)->OnBeginDrag(ev);
        }
        if (m_Dragging && drag && ev.delta != Vec2(0)) AsHandler(drag)->OnDrag(ev);
        m_LastPosition = in.position;
    }
    // Not tied to the branches above, so a press and release arriving in one frame still produce a
    // click. The handlers see the last movement, then pointer up, click and end of drag.
    if (in.up && m_Pressing) {
        ev.pressPosition = m_PressPosition;
        ev.delta = in.position - m_LastPosition;
        Component* drag = m_DragTarget.Get();
        if (m_Dragging && drag && ev.delta != Vec2(0)) AsHandler(drag)->OnDrag(ev);
        if (Component* press = m_Press.Get()) AsHandler(press)->OnPointerUp(ev);
        Component* clickTarget = m_ClickTarget.Get();
        hit = ev.hit = hitRef.Get();  // handlers may have destroyed it
        // Compares handlers and not hit objects: pressing a button's label and releasing on its
        // icon still clicks when both lead to the same handler.
        if (clickTarget && FindHandler(hit, PointerClickBit) == clickTarget) AsHandler(clickTarget)->OnPointerClick(ev);
        if (m_Dragging && (drag = m_DragTarget.Get())) AsHandler(drag)->OnEndDrag(ev);
        m_Pressing = m_Dragging = false;
        m_Press.Reset();
        m_ClickTarget.Reset();
        m_DragTarget.Reset();
        m_PressHit.Reset();
    }
    hit = ev.hit = hitRef.Get();
    if (in.scroll != Vec2(0) && hit)
        if (Component* s = FindHandler(hit, ScrollBit)) {
            ev.scroll = in.scroll;
            AsHandler(s)->OnScroll(ev);
        }
    // Read after the pointer was routed, so keys go to an object selected by this frame's press.
    if (GameObject* selected = m_Selected.Get())
        if (in.typedLength || in.backspaces || in.submit || in.cancel)
            for (int i = 0; i < selected->ComponentCount(); ++i)
                if (auto* k = dynamic_cast<KeyHandler*>(&selected->ComponentAt(i)); k && selected->ComponentAt(i).IsActiveAndEnabled())
                    k->OnKeys(in);
    in.ClearEdges();
}

}  // namespace engine::ui
