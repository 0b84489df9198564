// A sound on an object: plays its clip each time it is enabled (so a pooled sound object
// plays when it is taken from the pool), optionally looping, and stops when disabled.
// Needs an Audio system in the world; without one it logs once and stays silent.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clipName, bool loop = false, float volume = 1.0f)
        : clip(std::move(clipName)), loop(loop), volume(volume) {}

    std::string clip;         // name under content/audio, without ".wav"
    bool loop = false;
    bool playOnAwake = true;  // play on every activation
    float volume = 1.0f;      // [0, 1]

    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Audio* FindAudio() const;
    AudioVoice m_Voice;
};

}  // namespace engine
