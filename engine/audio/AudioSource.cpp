/*
 * Plays one clip through the world's Audio system, looked up afresh on each call, and remembers
 * only the voice of the latest play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Audio* AudioSource::FindAudio() const {
    Audio* audio = GetWorld().GetSystem<Audio>();
    if (!audio) Log::WarningOnce("audiosource.noaudio", "audio: an AudioSource played with no Audio system in the world");
    return audio;
}

void AudioSource::Play() {
    if (clip.empty()) return;
    Audio* audio = FindAudio();
    if (!audio) return;
    // Must precede the assignment below, which forgets the old voice: a looping one could then no
    // longer be stopped from here.
    audio->Stop(m_Voice);
    m_Voice = audio->Play(clip, volume, loop);
}

void AudioSource::Stop() {
    // Bypasses FindAudio, so disabling a source in a world without audio logs nothing.
    if (Audio* audio = GetWorld().GetSystem<Audio>()) audio->Stop(m_Voice);
    m_Voice = {};
}

bool AudioSource::IsPlaying() const {
    Audio* audio = GetWorld().GetSystem<Audio>();
    return audio && audio->IsPlaying(m_Voice);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
