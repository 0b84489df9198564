// The boot scene's driver. It makes the interface root when it is created (once per
// process). When it starts it opens the loading panel and loads the data
// (DataContral::LoadData); when the records are in it starts the ads-and-analytics facade
// and the interface root, waits frame by frame until the analytics service is ready (no
// time-out), starts the game clock and loads the scene of the saved level, and closes the
// loading panel one second later. A missing or bad configuration file stops it on the
// loading panel (DataContral::LoadError says why).
#pragma once
#include "engine/core/Component.h"

namespace game {

class S0 : public engine::Component {
public:
    static constexpr const char* ClassName = "S0";

    void Awake() override;
    void Start() override;

private:
    engine::Routine IWaitReady();
};

}  // namespace game
