/*
 * Feeds sideways steering to the runner once per frame. Update picks one source, the held pointer
 * first and then a device's hold or steer, and cancels movement when neither is active. The
 * pointer state saved at the end of each frame is what the next frame measures its drag against.
 */
#include "game/run/InputManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"

namespace game {

void InputManager::Awake() {
    // The instance already alive keeps its place, and the newcomer removes its whole object.
    if (InputManager* other = s_Instance.Get(); other && other != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    s_Instance = this;
    IsReady = false;
}

void InputManager::Update() {
    if (!IsReady) return;
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    MainPlayer* player = GameContral::RunLevelPlayer();
    if (!player)
        engine::Log::WarningOnce("InputManager.NoRunner",
                                 "InputManager: no run-level runner (no level controller); drags go nowhere");
    m_InputPosition = input->MousePosition();
    if (input->GetMouseButton(0)) {
        // Starting from the current position makes the first difference zero, so a new press
        // cannot jump the runner.
        if (!m_PointerHeld) m_PreviousInputPosition = m_InputPosition;  // a device may have held before
        float width = float(input->ScreenWidth() > 0 ? input->ScreenWidth() : 1);
        // On a screen 1080 pixels wide, a 54 pixel drag gives 54 / 1080 * 2 = 0.1.
        if (player) player->SetDeltaPosition((m_InputPosition.x - m_PreviousInputPosition.x) / width * 2.0f);
        m_HasInput = true;
    } else if (float steer = input->Steer().x; input->GetHold() || steer != 0.0f) {
        // Unscaled, as a finger's drag is: a slowed clock does not slow the steering.
        if (player) player->SetDeltaPosition(steer * m_SteerSpeed * GetWorld().GetTime().unscaledDeltaTime);
        m_HasInput = true;
    } else {
        m_HasInput = false;
        if (player) player->CancelMovement();
    }
    m_PointerHeld = input->GetMouseButton(0);
    m_PreviousInputPosition = m_InputPosition;
}

}  // namespace game
