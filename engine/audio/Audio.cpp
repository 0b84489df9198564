/*
 * Plays named WAV clips on a fixed set of voices plus one music voice, through SDL_mixer when a
 * device opens and otherwise by timing bookkeeping alone. m_Null is true until OpenDevice succeeds
 * and decides whether the mixer is called. A play runs through FindClip, Load and PickChannel and
 * ends as a Channel entry plus an AudioPlayRecord. Clips are appended and never removed, so
 * indices held by channels, records and the music voice stay valid. OnFrameBegin has to run every
 * frame: it supplies the clock that times voices without a device, and it frees finished ones.
 */
#include "engine/audio/Audio.h"

#include "engine/assets/ContentError.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

constexpr size_t MaxPlayRecords = 512;
constexpr int ChunkFrames = 1024;  // frames per device buffer: about 23 ms at 44.1 kHz

// Adding 0.5 rounds to the nearest mixer step: 0.3 gives 38.4, so 38 of 128. A volume below 1/256
// becomes 0, which is silence.
int MixVolume(float volume) { return std::clamp(int(volume * float(MIX_MAX_VOLUME) + 0.5f), 0, MIX_MAX_VOLUME); }

// Whether this machine has anything SDL could play to when left to choose its driver: a
// sound server's socket or an ALSA playback device. Without this check SDL's ALSA probe on
// a machine with no sound card prints a page of library errors before failing.
bool HasSoundOutput() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    namespace fs = std::filesystem;
    // With an error code, a missing path or an absent /dev/snd reads as "not found" instead of
    // throwing; the loop below then has no entries.
    std::error_code ec;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const fs::path dir = runtime;
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec)) return true;
    }
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        // ALSA names playback devices like pcmC0D0p and capture devices like pcmC0D0c, so the last
        // letter tells them apart.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;  // a playback device
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

Audio::Audio(AudioConfig config) : m_Config(std::move(config)) {
    // At least one voice must exist, because PickChannel falls back to index 0. The clamped count
    // is also the music voice's mixer channel.
    m_Config.channels = std::clamp(m_Config.channels, 1, 64);
    m_Channels.resize(size_t(m_Config.channels));
    m_Played.reserve(MaxPlayRecords);
    // Past 64 clips the vector reallocates, so a Clip reference holds only until the next FindClip
    // that adds a name.
    m_Clips.reserve(64);
    // Without a device, OpenDevice has said why in one line.
    if (!m_Config.forceNull) OpenDevice();
    else Log::Info("audio: null back end ({} voices)", m_Config.channels);
}

// Order matters: the mixer thread must stop calling into this object first, voices halt before
// their chunks are freed, and chunks go before the mixer closes. SDL's audio subsystem is shut
// down only if this object started it.
Audio::~Audio() {
    if (!m_Null) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
    }
    for (Clip& clip : m_Clips)
        if (clip.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.chunk));
    if (!m_Null) Mix_CloseAudio();
    if (m_OwnsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::OpenDevice() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        // The probe runs only when neither the config nor the environment names a driver, so
        // "dummy" still works on a machine without a sound card.
        if (m_Config.driver.empty() && !(asked && *asked) && !HasSoundOutput()) {
            Log::Info("audio: no sound card or sound server found; sound is off (SDL_AUDIODRIVER picks a driver)");
            return;
        }
        if (!m_Config.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, m_Config.driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("audio: no audio driver ({}); sound is off", SDL_GetError());
            return;
        }
        m_OwnsSdlAudio = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, ChunkFrames) != 0) {
        Log::Warning("audio: no audio device ({}); sound is off", Mix_GetError());
        // Ownership is given back here and the flag cleared, so the destructor does not quit the
        // subsystem a second time.
        if (m_OwnsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_OwnsSdlAudio = false;
        return;
    }
    // One voice more than the effects use: the music's, never picked for an effect.
    Mix_AllocateChannels(m_Config.channels + 1);
    // The device may open with a different format from the one requested, so the real values are
    // read back. 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    m_OutputRate = freq;
    m_OutputChannels = channels;
    m_OutputFrameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    m_OutputBufferFrames = ChunkFrames;
    // Hooked up after the frame size is set, since the callback divides by it on another thread.
    Mix_SetPostMix(&Audio::CountMixed, this);
    m_Null = false;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: SDL_mixer on '{}' ({} voices)", driver ? driver : "?", m_Config.channels);
}

// The mixer thread, after each device buffer is mixed (under the device's lock).
void Audio::CountMixed(void* self, uint8_t* /*stream*/, int bytes) {
    auto* audio = static_cast<Audio*>(self);
    if (audio->m_OutputFrameBytes <= 0) return;
    // A 4096-byte buffer at 4 bytes per frame adds 1024. The release store pairs with the acquire
    // load in MixedFrames.
    audio->m_Mixed.fetch_add(uint64_t(bytes / audio->m_OutputFrameBytes), std::memory_order_release);
}

int Audio::FindClip(std::string_view name) {
    if (auto it = m_ClipIndex.find(name); it != m_ClipIndex.end()) return it->second;
    int index = int(m_Clips.size());
    Clip clip;
    clip.name = std::string(name);
    m_Clips.push_back(std::move(clip));
    m_ClipIndex.emplace(std::string(name), index);
    return index;
}

// The outcome is remembered either way, so each name is read and its failure logged once; a file
// that appears after a failure is not picked up.
bool Audio::Load(Clip& clip) {
    if (clip.loaded) return true;
    if (clip.failed) return false;
    std::string path = m_Config.contentDir + "/audio/" + clip.name + ".wav";
    if (std::string problem = ContentNameProblem(clip.name); !problem.empty()) {
        Log::ContentError("audio: {}/audio: sound {}", m_Config.contentDir, problem);
        clip.failed = true;
        return false;
    }
    if (std::string outside = SymlinkProblem(path); !outside.empty()) {
        Log::ContentError("audio: cannot read sound '{}' from {}: {}", clip.name, path, outside);
        clip.failed = true;
        return false;
    }
    if (m_Null) {
        // Read the file anyway: a missing or broken clip is reported the same way on a
        // headless run, and its length drives the voice bookkeeping.
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
            Log::ContentError("audio: cannot read sound '{}' from {}: {}", clip.name, path, SDL_GetError());
            clip.failed = true;
            return false;
        }
        int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * int(spec.channels);
        // One second of 16-bit mono at 44100 Hz is 88200 bytes: 88200 / (2 * 44100) = 1.0.
        clip.seconds = frameBytes > 0 && spec.freq > 0 ? float(length) / float(frameBytes * spec.freq) : 0.0f;
        SDL_FreeWAV(buffer);
    } else {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Log::ContentError("audio: cannot read sound '{}' from {}: {}", clip.name, path, Mix_GetError());
            clip.failed = true;
            return false;
        }
        // SDL_mixer converts samples to the device's format on loading, so the length must be
        // worked out from the device's spec, not the file's.
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        clip.seconds = frameBytes > 0 && freq > 0 ? float(chunk->alen) / float(frameBytes * freq) : 0.0f;
        clip.chunk = chunk;
    }
    clip.loaded = true;
    return true;
}

bool Audio::Preload(std::string_view name) { return Load(m_Clips[size_t(FindClip(name))]); }

float Audio::ClipLength(std::string_view name) {
    Clip& clip = m_Clips[size_t(FindClip(name))];
    return Load(clip) ? clip.seconds : 0.0f;
}

// Without a device a voice is timed by the frame clock: a 0.5 s clip started at 10.0 is busy until
// 10.5, and a loop stays busy until halted. The music voice has no entry in m_Channels and must
// not be asked about here.
bool Audio::ChannelBusy(int channel) const {
    const Channel& c = m_Channels[size_t(channel)];
    if (c.clip < 0) return false;
    if (!m_Null) return Mix_Playing(channel) != 0;
    return c.loop || m_Now < c.startTime + double(m_Clips[size_t(c.clip)].seconds);
}

// Takes the first free voice, else the one with the lowest sequence: with 7, 5 and 9 all busy,
// index 1. Looping voices can be stolen too.
int Audio::PickChannel() const {
    int oldest = 0;
    for (int i = 0; i < int(m_Channels.size()); ++i) {
        if (!ChannelBusy(i)) return i;
        if (m_Channels[size_t(i)].sequence < m_Channels[size_t(oldest)].sequence) oldest = i;
    }
    return oldest;  // every voice is busy: steal the one started first
}

void Audio::Halt(int channel) {
    if (!m_Null) Mix_HaltChannel(channel);
    m_Channels[size_t(channel)].clip = -1;
}

// Three factors multiply: master 0.5, sound 0.8 and voice 1.0 give 0.4, mixer step 51. It must be
// called again whenever one of them or the mute changes.
void Audio::ApplyVolume(int channel) {
    if (m_Null) return;
    const Channel& c = m_Channels[size_t(channel)];
    float volume = m_Muted || c.clip < 0 ? 0.0f : m_Master * m_Clips[size_t(c.clip)].volume * c.volume;
    Mix_Volume(channel, MixVolume(volume));
}

AudioVoice Audio::Play(std::string_view name, float volume, bool loop) {
    if (m_Muted) return {};
    int index = FindClip(name);
    Clip& clip = m_Clips[size_t(index)];
    if (!Load(clip) || clip.seconds <= 0.0f) return {};
    int channel = PickChannel();
    // The slot may hold a stolen voice, or one that finished since the last OnFrameBegin and is
    // not yet cleared.
    if (m_Channels[size_t(channel)].clip >= 0) Halt(channel);
    Channel& c = m_Channels[size_t(channel)];
    c.clip = index;
    // The new number makes every AudioVoice handed out earlier for this channel stale. Counting
    // starts at 1, so it differs from the 0 in a default AudioVoice.
    c.sequence = ++m_Sequence;
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    c.loop = loop;
    c.startTime = m_Now;
    uint64_t outputFrame = 0;
    if (!m_Null) {
        // Set before playback starts, or the first buffer could sound at the channel's previous
        // volume. It reads c.clip and c.volume, so both are filled in first.
        ApplyVolume(channel);
        // Read before the play call, so the recorded frame is never later than the sound's first
        // sample.
        outputFrame = MixedFrames();
        if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.chunk), loop ? -1 : 0) < 0) {
            Log::WarningOnce("audio.play", fmt::format("audio: cannot play '{}': {}", clip.name, Mix_GetError()));
            c.clip = -1;
            return {};
        }
    }
    // Dropping the older 256 of 512 records at once avoids shifting the vector on every play.
    if (m_Played.size() >= MaxPlayRecords) m_Played.erase(m_Played.begin(), m_Played.begin() + MaxPlayRecords / 2);
    m_Played.push_back({index, c.volume, loop, channel, m_Frame, outputFrame});
    return {channel, c.sequence};
}

// Unlike Play, this goes ahead while muted, at volume 0, so unmuting finds the music already
// running. The new volume is kept even when the clip fails to load.
bool Audio::PlayMusic(std::string_view name, float volume) {
    m_MusicVolume = std::clamp(volume, 0.0f, 1.0f);
    int index = FindClip(name);
    if (index == m_MusicClip) {
        ApplyMusicVolume();
        return true;
    }
    // The old music stops before the new clip is loaded, so a failed load leaves no music playing.
    StopMusic();
    Clip& clip = m_Clips[size_t(index)];
    if (!Load(clip) || clip.seconds <= 0.0f) return false;
    // Effects use channels 0 to channels - 1, so with 16 voices the music is on 16.
    const int channel = m_Config.channels;
    uint64_t outputFrame = 0;
    m_MusicClip = index;
    if (!m_Null) {
        ApplyMusicVolume();
        outputFrame = MixedFrames();
        if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.chunk), -1) < 0) {
            Log::WarningOnce("audio.music", fmt::format("audio: cannot play music '{}': {}", clip.name, Mix_GetError()));
            m_MusicClip = -1;
            return false;
        }
    }
    if (m_Played.size() >= MaxPlayRecords) m_Played.erase(m_Played.begin(), m_Played.begin() + MaxPlayRecords / 2);
    m_Played.push_back({index, m_MusicVolume, true, channel, m_Frame, outputFrame, true});
    return true;
}

void Audio::StopMusic() {
    if (m_MusicClip < 0) return;
    if (!m_Null) Mix_HaltChannel(m_Config.channels);
    m_MusicClip = -1;
}

void Audio::SetMusicVolume(float volume) {
    m_MusicVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void Audio::ApplyMusicVolume() {
    if (m_Null) return;
    Mix_Volume(m_Config.channels, MixVolume(m_Muted ? 0.0f : m_Master * m_MusicVolume));
}

void Audio::Stop(AudioVoice voice) {
    if (IsPlaying(voice)) Halt(voice.channel);
}

void Audio::StopAll() {
    for (int i = 0; i < int(m_Channels.size()); ++i)
        if (m_Channels[size_t(i)].clip >= 0) Halt(i);
}

// The range check rejects a default voice (-1); the sequence check rejects one whose channel was
// since reused.
bool Audio::IsPlaying(AudioVoice voice) const {
    if (voice.channel < 0 || voice.channel >= int(m_Channels.size())) return false;
    return m_Channels[size_t(voice.channel)].sequence == voice.sequence && ChannelBusy(voice.channel);
}

int Audio::PlayingCount() const {
    int count = 0;
    for (int i = 0; i < int(m_Channels.size()); ++i) count += ChannelBusy(i) ? 1 : 0;
    return count;
}

void Audio::SetMasterVolume(float volume) {
    m_Master = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < int(m_Channels.size()); ++i) ApplyVolume(i);
    ApplyMusicVolume();
}

// Voices are silenced, not halted, so on unmute they are heard from wherever they have got to.
void Audio::SetMuted(bool muted) {
    m_Muted = muted;
    for (int i = 0; i < int(m_Channels.size()); ++i) ApplyVolume(i);
    ApplyMusicVolume();
}

// Channel -1 means every mixer channel, the music's included.
void Audio::SetPaused(bool paused) {
    if (paused == m_Paused) return;
    m_Paused = paused;
    if (m_Null) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

// Works before the clip is ever loaded, as FindClip creates its entry. All voices are refreshed
// because several may be playing this clip.
void Audio::SetSoundVolume(std::string_view name, float volume) {
    m_Clips[size_t(FindClip(name))].volume = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < int(m_Channels.size()); ++i) ApplyVolume(i);
}

float Audio::SoundVolume(std::string_view name) { return m_Clips[size_t(FindClip(name))].volume; }

// Looks the name up without creating an entry, and counts only records still kept, so the result
// can fall after old ones are dropped.
int Audio::PlayCount(std::string_view name) const {
    auto it = m_ClipIndex.find(name);
    if (it == m_ClipIndex.end()) return 0;
    return int(std::count_if(m_Played.begin(), m_Played.end(), [&](const AudioPlayRecord& r) { return r.clip == it->second; }));
}

void Audio::OnFrameBegin(World& world) {
    // The clock moves before the voices are checked, so a clip that ended during the last frame is
    // freed now.
    m_Now = world.GetTime().unscaledTime;
    m_Frame = world.GetTime().frameCount;
    for (int i = 0; i < int(m_Channels.size()); ++i)
        if (m_Channels[size_t(i)].clip >= 0 && !ChannelBusy(i)) m_Channels[size_t(i)].clip = -1;
}

}  // namespace engine
