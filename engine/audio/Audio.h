// Sound playback: short clips by name (content/audio/<name>.wav) on a fixed number of
// voices, with a master volume, mute and per-sound volumes, plus one looping music voice
// of its own (never stolen by effects). Two back ends: SDL2_mixer on a real (or SDL
// dummy/disk) device, and a null back end, chosen when no device opens, when there is no
// sound card or sound server to open, or when forced for headless runs; it plays nothing
// but keeps the same voice bookkeeping and records every play so tests can assert on it.
//
// Owns the loaded clips and the device. A WorldSystem so components find it with
// GetWorld().GetSystem<Audio>(); it reaps finished voices at the start of each frame.
// Music clips are loaded whole like effects (a loop of a few hundred KB), not streamed.
// Not for 3D positional sound.
#pragma once

#include "engine/core/WorldSystem.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioConfig {
    std::string contentDir = "content";  // clips are read from <contentDir>/audio/<name>.wav
    bool forceNull = false;              // headless runs: never touch an audio device
    int channels = 16;                   // voices; the oldest is stolen when all are busy
    // SDL audio driver to ask for ("dummy" plays in real time to nowhere, "disk" writes to
    // $SDL_DISKAUDIOFILE); empty leaves the choice to SDL and $SDL_AUDIODRIVER. Only used
    // when this system starts SDL's audio subsystem itself.
    std::string driver;
};

// One successful Play, as the null and the mixer back end both record it.
struct AudioPlayRecord {
    int clip = -1;          // index for Audio::ClipName
    float volume = 1.0f;    // the volume asked for, before master and per-sound volume
    bool loop = false;
    int channel = 0;
    uint64_t frame = 0;     // world frame number when it was played
    // Mixer back end: frames of output the device had mixed when the play was asked. The
    // sound's first sample is in the device buffer that starts there or in the next one
    // (one buffer later when a mix was under way), so a capture of the output (the disk
    // driver) holds it from this frame on. 0 on the null back end.
    uint64_t outputFrame = 0;
    bool music = false;     // on the music voice (PlayMusic)
};

// A playing voice: a channel index and a sequence number, so a stale id never stops the
// sound that later took the same channel.
struct AudioVoice {
    int channel = -1;
    uint32_t sequence = 0;
    bool IsValid() const { return channel >= 0; }
};

class Audio : public WorldSystem {
public:
    explicit Audio(AudioConfig config = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool IsNull() const { return m_Null; }

    // Starts a clip; volume in [0, 1]. Returns an invalid voice when muted, when the clip
    // is missing (logged once per name) or when it has no samples.
    AudioVoice Play(std::string_view name, float volume = 1.0f, bool loop = false);
    void Stop(AudioVoice voice);  // harmless for a finished or stolen voice
    void StopAll();  // the effects; the music goes on
    bool IsPlaying(AudioVoice voice) const;
    int PlayingCount() const;
    // Loads a clip ahead of its first play; false when it cannot be read.
    bool Preload(std::string_view name);
    // Seconds of a clip, or 0 when it cannot be read.
    float ClipLength(std::string_view name);

    // The music voice: one clip looping until stopped, under the master volume and mute
    // (not the per-sound volumes); muted, it runs on silent. Playing the clip already
    // playing keeps it going (at the new volume); false when the clip cannot be read.
    bool PlayMusic(std::string_view name, float volume = 1.0f);
    void StopMusic();
    bool IsMusicPlaying() const { return m_MusicClip >= 0; }
    void SetMusicVolume(float volume);  // [0, 1]
    float MusicVolume() const { return m_MusicVolume; }

    // The device's output: frames per second, channels and the frames of one device buffer
    // as asked for (0 on the null back end), and frames mixed so far (counted on the
    // mixer's thread).
    int OutputRate() const { return m_OutputRate; }
    int OutputChannels() const { return m_OutputChannels; }
    int OutputBufferFrames() const { return m_OutputBufferFrames; }
    uint64_t MixedFrames() const { return m_Mixed.load(std::memory_order_acquire); }

    void SetMasterVolume(float volume);  // [0, 1]
    float MasterVolume() const { return m_Master; }
    // Muted: new plays are dropped; playing voices go silent and come back on unmute.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_Muted; }
    // Paused (the window lost focus): every voice, the music's too, holds where it is until
    // resumed.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_Paused; }
    void SetSoundVolume(std::string_view name, float volume);  // [0, 1], default 1
    float SoundVolume(std::string_view name);

    // The most recent plays (at most a few hundred are kept), oldest first.
    const std::vector<AudioPlayRecord>& Played() const { return m_Played; }
    const std::string& ClipName(int clip) const { return m_Clips[size_t(clip)].name; }
    int PlayCount(std::string_view name) const;  // among Played()
    void ClearPlayed() { m_Played.clear(); }

    int Order() const override { return -90; }
    void OnFrameBegin(World& world) override;

private:
    struct Clip {
        std::string name;
        void* chunk = nullptr;  // Mix_Chunk*, mixer back end only
        float seconds = 0.0f;
        float volume = 1.0f;
        bool loaded = false;
        bool failed = false;
    };
    struct Channel {
        int clip = -1;
        uint32_t sequence = 0;
        float volume = 1.0f;
        bool loop = false;
        double startTime = 0.0;
    };

    int FindClip(std::string_view name);  // creates an unloaded entry when new
    bool Load(Clip& clip);
    int PickChannel() const;
    bool ChannelBusy(int channel) const;
    void Halt(int channel);
    void ApplyVolume(int channel);
    void OpenDevice();
    void ApplyMusicVolume();
    static void CountMixed(void* self, uint8_t* stream, int bytes);

    AudioConfig m_Config;
    bool m_Null = true;
    bool m_OwnsSdlAudio = false;
    bool m_Muted = false;
    bool m_Paused = false;
    float m_Master = 1.0f;
    double m_Now = 0.0;
    uint64_t m_Frame = 0;
    uint32_t m_Sequence = 0;
    int m_MusicClip = -1;  // the looping clip on the music voice, -1 when none
    float m_MusicVolume = 1.0f;
    int m_OutputRate = 0, m_OutputChannels = 0, m_OutputFrameBytes = 0, m_OutputBufferFrames = 0;
    std::atomic<uint64_t> m_Mixed{0};
    std::vector<Clip> m_Clips;
    std::map<std::string, int, std::less<>> m_ClipIndex;
    std::vector<Channel> m_Channels;
    std::vector<AudioPlayRecord> m_Played;
};

}  // namespace engine
