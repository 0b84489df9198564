// What the models and the level flow ask of the interface without including it: the pop-up
// queue and the interface plane. The interface root (UIRoot) implements it and sets Inst
// while it exists; callers do without when it is nullptr.
//
// PanelTemplates is where interface and level templates come from: the panels' resources
// when set (tests, the screenshot tool), else engine::Resources::Global().
#pragma once
#include "engine/core/Math.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace game {

class IUiHost {
public:
    static inline IUiHost* Inst = nullptr;

    // Queues opening the panel of that class name on the pop-up queue.
    virtual void QueuePanel(const std::string& className) = 0;
    // A world position on the interface plane (see UIRoot::GetUIPos).
    virtual engine::Vec3 GetUIPos(const engine::Vec3& coinPos) const = 0;
    // Actions waiting for the return to the main screen.
    virtual size_t BackEvtCount() const = 0;
    // Opens the panel of that class name now (see UIRoot::OpenByName).
    virtual void OpenPanel(std::string_view className) = 0;
    // A panel of that class name is open.
    virtual bool IsOpen(std::string_view className) const = 0;

protected:
    ~IUiHost() = default;
};

struct PanelTemplates {
    static inline engine::Resources* Source = nullptr;
    static engine::Resources& Get();
};

}  // namespace game
