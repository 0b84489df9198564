// The interface root: one persistent object that owns every panel. Panels are addressed
// by their exact class (`Add<T>`, `Get<T>`, `Close<T>`); each is made from the template
// "UI/" + T::ClassName, attached under "Root", given its own nested canvas with a drawing
// order (2, 4, 6, ... in order of creation, never reused) and a raycaster limited to the
// layer "UI". Also here: the queue of pop-ups that wait until the player is back on the
// main screen, and the shared display formats and position mappings.
//
// Template: the root object carries UIRoot, a root Canvas (the scaler of the interface)
// and a RectTransform; its children are "Root" (parent of all panels), "UICamera" and
// "Banner". CreateRoot builds it from "UI/UIRoot".
//
// Not for: creating panels any other way, or keeping panel pointers past their Close.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/IUiHost.h"
#include "game/ui/root/BasePanel.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class Camera;
class Resources;
class World;
}  // namespace engine

namespace game {


class UIRoot : public engine::Component, public IUiHost {
public:
    static constexpr const char* ClassName = "UIRoot";
    static constexpr const char* TemplatePath = "UI/UIRoot";
    using Action = std::function<void()>;

    // The one instance; set when its object is created, cleared when it is destroyed.
    static inline UIRoot* Inst = nullptr;
    // Where templates come from; nullptr: engine::Resources::Global() (PanelTemplates).
    static inline engine::Resources*& PanelResources = PanelTemplates::Source;
    static engine::Resources& Templates();
    // What the libraries above do while a root exists, run when it wakes and when it goes:
    // the panels library installs its side of the run's and the course's panel interfaces
    // (GameplayPanels; set by RegisterCommonPanelComponents).
    static inline void (*OnRootAwake)() = nullptr;
    static inline void (*OnRootDestroy)() = nullptr;

    // Builds the root from its template in the world's persistent scene (nullptr, logged,
    // when the template cannot be made).
    static UIRoot* CreateRoot(engine::World& world);

    engine::Camera* UICamera = nullptr;            // child "UICamera" (may be absent)
    engine::ui::RectTransform* Root = nullptr;     // child "Root"
    engine::ui::RectTransform* Banner = nullptr;   // child "Banner"

    void Awake() override;
    // Keeps "Root" inside the screen's safe area (a tall phone's notch, gesture bar and
    // rounded corners), so every panel lays out inside it.
    void LateUpdate() override;
    void ApplySafeArea();
    void OnDestroy() override;

    // One-time set-up from start-up: "Root" covers the whole screen, "Banner" is hidden.
    void Init();

    // Opens the panel of class T, or shows it again if it is open (no Init, no new layer).
    // nullptr (logged) when its template is missing or lacks the component T.
    template <typename T>
    T* Add() {
        if (BasePanel* open = FindOpen(typeid(T))) {
            ShowPanel(*open);
            return static_cast<T*>(open);
        }
        engine::GameObject* object = InstantiatePanel(T::ClassName);
        if (object == nullptr) return nullptr;
        T* panel = object->GetComponent<T>();
        if (panel == nullptr || std::type_index(typeid(*panel)) != std::type_index(typeid(T))) {
            RejectPanel(*object, T::ClassName);
            return nullptr;
        }
        FinishAdd(*panel, typeid(T), T::ClassName);
        return panel;
    }
    // A panel outside the open list (the full-screen video overlay): made, attached and
    // given a canvas of order layer like any panel, then Init and Show; Get, Close and
    // ChackIsMainPanel do not see it. The caller ends it with its Destroy.
    template <typename T>
    T* AddOverlay(int32_t layer) {
        engine::GameObject* object = InstantiatePanel(T::ClassName);
        if (object == nullptr) return nullptr;
        T* panel = object->GetComponent<T>();
        if (panel == nullptr || std::type_index(typeid(*panel)) != std::type_index(typeid(T))) {
            RejectPanel(*object, T::ClassName);
            return nullptr;
        }
        FinishOverlay(*panel, layer);
        return panel;
    }
    // The first open panel whose class is exactly T, or nullptr.
    template <typename T>
    T* Get() const {
        return static_cast<T*>(FindOpen(typeid(T)));
    }
    // Closes the first open panel whose class is exactly T; nothing when none is open.
    template <typename T>
    void Close() {
        ClosePanel(typeid(T));
    }
    // The first open panel whose class has this name (for checks across modules).
    BasePanel* GetByName(std::string_view className) const;
    // Closes the first open panel of the named class; nothing when none is open.
    void CloseByName(std::string_view className);

    // Runs cb now if the main screen is showing, else queues it for a later return.
    void AddBackEvts(Action cb);
    // Queues opening the panel of that class name (an offer: "UpChangePanel", "UpDoorPanel",
    // "AddYearPanel") on the pop-up queue.
    void QueuePanel(const std::string& className) override;
    // The main screen is showing with nothing over it (a tutorial overlay aside).
    bool ChackIsMainPanel() const;
    size_t BackEvtCount() const override { return BackEvts.size(); }
    bool IsOpen(std::string_view className) const override { return GetByName(className) != nullptr; }

    // Opening panels by class name, for modules that cannot name the class (the offer
    // queue of the foundation models). Panel modules register their openers.
    static void RegisterOpener(std::string className, std::function<void(UIRoot&)> open);
    // The class names that OpenByName knows, sorted.
    static std::vector<std::string> OpenerNames();
    bool OpenByName(std::string_view className);
    void OpenPanel(std::string_view className) override { OpenByName(className); }

    // A world position on the interface plane: the root canvas's units (x, y), z = 0, for
    // RectTransform::SetCanvasPosition. When no main camera sees the point, the screen
    // point (pixels from the bottom-left, depth); without a main camera, coinPos itself.
    engine::Vec3 GetUIPos(const engine::Vec3& coinPos) const override;
    // A screen point (pixels, y down, as pointer events give it) in the local frame of
    // the root object's rectangle.
    engine::Vec2 ScreenToUIPos(const engine::Vec2& pos) const;

    // The short number format (1500 -> "1.50K"); index 1 keeps one decimal below 1000.
    static std::string GetNumStr(double num, int index = 0);
    // The clock format: [dd:][hh:]mm:ss, the seconds rounded ("00:00" pattern with remainMS).
    static std::string GetTimeStr(float s, bool remainMS = false);

    // Open panels, oldest first, and the last drawing order handed out.
    int32_t CurrentUILayer() const { return currentUILayer; }
    size_t OpenCount() const {
        Prune();
        return m_currentUI.size();
    }
    BasePanel* OpenAt(size_t index) const;

private:
    struct Entry {
        engine::WeakRef<engine::Component> panel;
        std::type_index type;
        std::string name;
    };

    BasePanel* FindOpen(std::type_index type) const;
    engine::GameObject* InstantiatePanel(const char* className);
    void RejectPanel(engine::GameObject& object, const char* className);
    void FinishAdd(BasePanel& panel, std::type_index type, const char* className);
    void FinishOverlay(BasePanel& panel, int32_t layer);
    void AddToRoot(engine::GameObject& object);
    void AddCanvas(engine::GameObject& object, int32_t layer);
    void ShowPanel(BasePanel& panel);
    void ClosePanel(std::type_index type);
    void RemoveAndDestroy(size_t index);
    void AfterClose();
    engine::Routine IBackStep();

    // Drops entries whose panel object was destroyed behind the root's back (a content or
    // programming error, logged), so the checks count only live panels.
    void Prune() const;

    mutable std::vector<Entry> m_currentUI;
    int32_t currentUILayer = 0;
    std::deque<Action> BackEvts;
    static inline std::map<std::string, std::function<void(UIRoot&)>, std::less<>> s_Openers;
};

}  // namespace game
