// The host's input wiring: pointer and keys to the interface, window events to the input
// system, haptic pulses to the controller's rumble.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameHost.h"

namespace game {

void GameHost::AddInput() {
    m_Input = &m_World->AddSystem<engine::Input>();
    m_Input->SetScreenSize(m_Options.screenWidth, m_Options.screenHeight);
}

// The interface reads the pointer and the input-field keys from the input system each frame.
void GameHost::ConnectUiInput() {
    m_Ui->SetScreenSize(engine::Vec2(float(m_Options.screenWidth), float(m_Options.screenHeight)));
    engine::Input* input = m_Input;
    m_Ui->SetInputSource([input](engine::ui::UiInput& ui) {
        ui.position = input->MousePosition();
        ui.held = input->GetMouseButton(0);
        ui.down = input->GetMouseButtonDown(0);
        ui.up = input->GetMouseButtonUp(0);
        ui.present = !input->IsTouchScreen() || ui.held || ui.up;
        ui.scroll = input->Scroll();
        ui.steer = input->Steer();
        ui.typedLength = 0;
        ui.AppendTyped(input->InputString());
        ui.backspaces = input->GetKeyDown("backspace") ? 1 : 0;
        ui.submit = input->GetKeyDown("return");
        ui.cancel = input->GetKeyDown("escape");
    });
}

void GameHost::RumbleController(float strength, float seconds) {
    m_Input->Rumble(strength, strength, int(seconds * 1000.0f + 0.5f));
}

void GameHost::OnWindowEvent(const void* sdlEvent) { engine::FeedSdlEvent(*m_Input, sdlEvent); }

void GameHost::SetScreenSize(int width, int height) {
    m_Input->SetScreenSize(width, height);
    m_Ui->SetScreenSize(engine::Vec2(float(width), float(height)));
    m_Render->SetTargetSize(width, height);
}

}  // namespace game
