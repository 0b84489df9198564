/*
 * Compares the player's sound switch with the music voice on each Update and starts or stops the
 * voice to match, so a settings change needs no notification.
 */
#include "game/fx/MusicLoop.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/foundation/DataContral.h"

namespace game {

void MusicLoop::Update() {
    engine::Audio* audio = GetWorld().GetSystem<engine::Audio>();
    if (!audio) return;
    const PlayerInfo* player = DataContral::playerData.get();
    const bool on = !player || player->HasMusic;
    if (!on) {
        if (audio->IsMusicPlaying()) audio->StopMusic();
        m_Failed = false;  // switched on again later, it tries once more
        return;
    }
    // Only a silent voice is started, so a running loop is not restarted.
    if (!audio->IsMusicPlaying() && !m_Failed) m_Failed = !audio->PlayMusic(clip, volume);
}

void MusicLoop::OnDisable() {
    if (engine::Audio* audio = GetWorld().GetSystem<engine::Audio>()) audio->StopMusic();
}

}  // namespace game
