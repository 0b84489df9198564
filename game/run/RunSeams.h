// What the runner still reaches through hooks: its venom body and attack bodies (filled by
// InstallVenomSeams and InstallAttackPlayerSeams from their registration; the run test
// scene fills them with recording stand-ins), the floating tip (filled by the main panel)
// and the effect and sound pools (not filled in the game: gates, the runner and the attack
// bodies play no effects or sounds through them). An unset hook does nothing or answers a
// neutral value. The level controller, the main panel and the analytics facade are called
// directly (GameContral::Inst and GameContral::RunLevelPlayer(), the interface root's open
// MainPanel, SDKManager::Inst()).
//
// Hooks run at events (a gate, a jump, the change to the attack form), never per frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <string_view>
#include <vector>

namespace game {

class MainPlayer;

// What the runner asks of one attack body (AttackPlayer).
enum class AttackBodyCall {
    Init,        // set-up at the runner's Init
    Hide,        // hidden (its object switched off)
    Show,        // shown and in play
    Hit,         // knocked back with the runner in the attack state
    End,         // IsEnd = true: the final stretch
    SelectSkin,  // after a skin change
};

struct RunSeams {
    // The venom body (RunVenom): the first one among the runner's children.
    static inline std::function<engine::Component*(MainPlayer& player)> FindVenom;
    static inline std::function<void(engine::Component& venom)> VenomInit;
    // Brings the body number in step with the runner's Level (AdjustNum of the body by
    // GetInitNum - InitNum).
    static inline std::function<void(engine::Component& venom)> VenomMatchLevel;
    static inline std::function<void(engine::Component& venom)> VenomPause;
    static inline std::function<void(engine::Component& venom)> VenomRestore;
    static inline std::function<void(engine::Component& venom)> VenomSelectSkin;

    // The attack bodies (AttackPlayer): all of them among the runner's children, in order.
    static inline std::function<void(MainPlayer& player, std::vector<engine::WeakRef<engine::Component>>& out)>
        FindAttackPlayers;
    static inline std::function<void(engine::Component& body, AttackBodyCall call)> AttackPlayerDo;
    // RefreshData: the level, the seconds between two attacks and the attack reach.
    static inline std::function<void(engine::Component& body, int level, float attackInterval, float attackReach)>
        AttackPlayerRefreshData;
    static inline std::function<void(engine::Component& body, bool isWin)> AttackPlayerFinish;

    // A pooled floating tip (Tip) taken under the interface root's "Root", initialised with
    // colour, text and rise height, scaled to 1 and placed at uiPosition. False when the
    // template or the interface root is missing.
    static inline std::function<bool(std::string_view templateName, const engine::Color& color, std::string_view text,
                                     float riseHeight, const engine::Vec3& uiPosition)>
        ShowTip;

    // The effect and sound pools (VFX, SFX), by template name.
    static inline std::function<void(std::string_view name, const engine::Vec3& position)> PlayEffect;
    static inline std::function<void(std::string_view name)> PlaySound;

    // Clears every hook (tests, and a module that is shut down).
    static void Reset();
};

}  // namespace game
