// The two tutorial scripts and when they start. The first-start script leads from the
// main screen into the free world and through the first catch and fill: tap the home
// button, enter the free world (however it is entered), fill up. The upgrade script points
// at the tentacle-count upgrade card. One script at a time (hasShow); each opens the
// tutorial panel and closes it when done.
//
// When: the component (on the persistent GameSupport object) checks every frame whether
// the player is on the main screen with the bottom bar up and nothing waiting on the
// pop-up queue. The first-start script starts there once the home button shows and no
// free-world map was ever entered; the upgrade script the first time the tentacle-count
// upgrade can be paid. A finished script sets its saved flag (ShowNewPlayerTutorial,
// ShowUpgradeTutorial) and never starts again.
#pragma once
#include "engine/core/Component.h"

namespace game {

class TutorialManager : public engine::Component {
public:
    static constexpr const char* ClassName = "TutorialManager";

    static inline bool hasShow = false;  // a script is running
    // Whether the scripts start by themselves (the run-level bot plays as a player who
    // knows the game, and switches this off).
    static inline bool AutoStart = true;

    static void GameFirstStartTutorial();
    static void UpgradeTutorial();
    static bool IsShowTutorial() { return hasShow; }

    // Whether the script would start now.
    static bool ShouldStartFirstTutorial();
    static bool ShouldStartUpgradeTutorial();

    void Update() override;
};

}  // namespace game
