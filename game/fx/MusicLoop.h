// The game's music: loops its clip on the audio system's music voice while the player's
// sound switch is on (PlayerInfo::HasMusic, the settings panel's "Music", which gates the
// pooled effects of SFX::ShowSound too; on while no player record is loaded) and stops it
// in the frame the switch goes off. It sits on the persistent sound pool object ("Pools/SFX"),
// so one loop runs on through the menu, the runs and the free world across scene loads.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class MusicLoop : public engine::Component {
public:
    std::string clip = "Music";  // name under content/audio, without ".wav"
    float volume = 0.5f;         // [0, 1], under the effects

    void Update() override;
    void OnDisable() override;

private:
    bool m_Failed = false;  // the clip could not be played: not asked again every frame
};

}  // namespace game
