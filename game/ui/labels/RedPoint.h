// A badge shown exactly while a condition holds, re-checked whenever its event is raised.
// FreePeopleFull: the current world's free model is full, re-checked on OnAICreat.
#pragma once
#include "engine/core/Component.h"
#include "game/foundation/Events.h"

#include <cstdint>
#include <functional>

namespace game {

enum class RedPointType : int32_t { None = 0, FreePeopleFull = 1 };

class RedPoint : public engine::Component {
public:
    RedPointType PointType = RedPointType::None;  // set in the template
    std::function<bool()> StateCB;
    Events StateEvt = Events::None;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Shows the badge's object exactly when StateCB holds.
    void Evaluate();

private:
    bool m_Listening = false;
};

}  // namespace game
