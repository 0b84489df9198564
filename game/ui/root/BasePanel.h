// The base of every panel: a full-screen or pop-up piece of the interface, made from the
// template "UI/" + its class name and owned by UIRoot (only UIRoot::Add creates one and
// only UIRoot::Close destroys one).
//
// Lifecycle: Awake (the object is created) looks up the panel's children by path; UIRoot
// gives it a drawing order and a canvas, then calls Init and Show; Start (the first frame
// it is active) switches the canvas's override sorting on; UIRoot::Close calls Destroy,
// which runs Close and destroys the object at the end of the frame.
//
// A panel class declares `static constexpr const char* ClassName = "LoadPanel";`, the name
// of its template and the name UIRoot matches in its checks.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <string_view>

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class BasePanel : public engine::Component {
public:
    virtual int32_t GetCurrentSortLayer() const { return currentSortLayer; }
    void Start() override;
    // Keeps an open tutorial overlay above the new panel; panels call this first.
    virtual void Init();
    // The close button's action; panels close themselves through UIRoot here.
    virtual void CloseBtnCB() {}
    // Undoes what Init did (listeners, changes to other panels).
    virtual void Close() {}

    // Stores the order and applies it to the panel's canvas, if it has one.
    void SetCurrentSortLayer(int32_t l);
    // Close, then destroy the object (at the end of the frame).
    void Destroy();
    void Hide();
    void Show();

protected:
    // Child lookups relative to the panel's object; nullptr (and one error line naming the
    // panel and the path) when the template lacks the child or the component.
    engine::Transform* FindChild(std::string_view path) const;
    template <typename T>
    T* FindChildComponent(std::string_view path) const {
        engine::Transform* t = FindChild(path);
        if (t == nullptr) return nullptr;
        T* c = t->GetGameObject().template GetComponent<T>();
        if (c == nullptr) ReportMissingComponent(path);
        return c;
    }

    int32_t currentSortLayer = -1;  // -1: not assigned yet

private:
    void ReportMissingComponent(std::string_view path) const;
};

}  // namespace game
