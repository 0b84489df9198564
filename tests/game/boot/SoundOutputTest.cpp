// The game's sound end to end: the real mixer on SDL's disk driver, whose file is exactly
// what a sound card would have been sent, read back and searched for what the game played.
// The level test draws in an off-screen window and lets the bot play a level; the music test
// stays on the main screen. Both skip when the disk driver cannot be opened.
#include "tests/game/boot/BootFixture.h"

#include "engine/audio/Audio.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/fx/EffectPools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

using namespace testing_boot;

namespace {

struct PlayedSound {
    std::string name;
    uint64_t outputFrame = 0;  // where the mixer stood when it was asked
    uint64_t frames = 0;       // the clip's length in output frames
    bool music = false;
};

// Sends the mixer's output to a file and reads it back as 16-bit frames, mono-summed as
// absolute values (a frame is silent only when every channel is 0).
class DiskOutput {
public:
    explicit DiskOutput(const std::string& dir) : m_Path(dir + "/output.raw") {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_Path.c_str(), 1);
        // About ten times faster than real time: ahead of the game, which waits for it when
        // it is not, and a file of a few tens of MB at most.
        setenv("SDL_DISKAUDIODELAY", "2", 1);
    }
    ~DiskOutput() {
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(m_Path);
    }
    // After the audio device is closed (the host is gone).
    bool Read(int channels) {
        std::ifstream in(m_Path, std::ios::binary | std::ios::ate);
        if (!in) return false;
        std::vector<int16_t> samples(size_t(in.tellg()) / 2);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
        m_Frames.assign(samples.size() / size_t(channels), 0);
        for (size_t f = 0; f < m_Frames.size(); ++f)
            for (int c = 0; c < channels; ++c) m_Frames[f] = std::max<int>(m_Frames[f], std::abs(int(samples[f * size_t(channels) + size_t(c)])));
        return !m_Frames.empty();
    }
    size_t Size() const { return m_Frames.size(); }
    // Frames in [first, last) that are not silent.
    size_t Heard(uint64_t first, uint64_t last) const {
        last = std::min<uint64_t>(last, m_Frames.size());
        size_t n = 0;
        for (uint64_t f = first; f < last; ++f) n += m_Frames[f] != 0 ? 1 : 0;
        return n;
    }
    // Root mean square over [first, last) in dB of full scale.
    double RmsDb(uint64_t first, uint64_t last) const {
        last = std::min<uint64_t>(last, m_Frames.size());
        double sum = 0;
        for (uint64_t f = first; f < last; ++f) sum += double(m_Frames[f]) * m_Frames[f];
        return 10.0 * std::log10(std::max(sum / double(std::max<uint64_t>(last - first, 1)), 1e-9) / (32768.0 * 32768.0));
    }

private:
    std::string m_Path;
    std::vector<uint16_t> m_Frames;
};

// Collects what the audio system played in the frames ticked since the last call.
struct PlayLog {
    std::vector<PlayedSound> sounds;
    uint64_t lastFrame = 0;
    bool any = false;
    void Collect(engine::Audio& audio) {
        const auto& played = audio.Played();
        size_t first = played.size();
        while (first > 0 && (!any || played[first - 1].frame > lastFrame)) --first;
        for (size_t i = first; i < played.size(); ++i) {
            const engine::AudioPlayRecord& r = played[i];
            const std::string& name = audio.ClipName(r.clip);
            sounds.push_back({name, r.outputFrame, uint64_t(audio.ClipLength(name) * float(audio.OutputRate())), r.music});
            lastFrame = std::max(lastFrame, r.frame);
            any = true;
        }
    }
};

// Ticks no further ahead of the mixer than one frame: the sound objects are given back to
// their pool after game-time delays, and a game far ahead of the mixer would cut them short.
void WaitUntilMixed(engine::Audio& audio, uint64_t frame) {
    for (int i = 0; i < 5000 && audio.MixedFrames() < frame; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
void WaitForMixer(engine::Audio& audio, double gameSeconds) { WaitUntilMixed(audio, uint64_t(gameSeconds * audio.OutputRate())); }

class SoundOutput : public BootTest {};

}  // namespace

// A level played by the bot in a window: every effect it played is in the output from the
// frame the mixer stood at when it was played (within a device buffer), and the output is
// silent where nothing played.
TEST_F(SoundOutput, EveryEffectOfAPlayedLevelIsInTheOutputWhereItWasPlayed) {
    const std::string dir = TempDir("sound_level");
    DiskOutput output(dir);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    wo.placement.width = wo.placement.height = 64;
    std::string error;
    auto window = engine::Window::Create(wo, &error);
    if (!window) GTEST_SKIP() << "no OpenGL context: " << error;

    game::GameHostOptions options;
    options.headless = false;
    options.saveDir = dir;
    options.level = 1;
    options.quality = "low";
    options.screenWidth = 90;
    options.screenHeight = 160;
    ClearHubs();
    options.contentDir = ContentDir();
    options.shippedDir = ShippedDir();
    host = std::make_unique<game::GameHost>(options);
    ASSERT_TRUE(host->Build(error)) << error;
    ASSERT_TRUE(host->Render().InitGpu(&error)) << error;
    host->Render().SetTargetSize(90, 160);
    host->Render().SetPresentToWindow(false);
    ASSERT_TRUE(host->Start());
    engine::Audio& audio = *World().GetSystem<engine::Audio>();
    if (audio.IsNull()) GTEST_SKIP() << "SDL's disk audio driver did not open";
    const int rate = audio.OutputRate(), channels = audio.OutputChannels(), buffer = audio.OutputBufferFrames();

    constexpr float Dt = 1.0f / 60.0f;
    game::AutoplayBot bot(*host, 1, Dt);
    PlayLog log;
    uint64_t quietFrom = 0;  // output frame after which only effects sound
    double gameSeconds = 0;
    int steps = 0;
    while (bot.Step() && steps++ < 60 * 150) {
        gameSeconds += Dt;
        if (quietFrom == 0 && audio.IsMusicPlaying()) {
            // The music is on under the effects; here it is turned down so that every
            // sound left in the output is an effect's.
            audio.SetMusicVolume(0.0f);
            quietFrom = audio.MixedFrames() + uint64_t(2 * buffer);
        }
        log.Collect(audio);
        WaitForMixer(audio, gameSeconds);
    }
    ASSERT_TRUE(bot.AllFinished());
    ASSERT_NE(0u, quietFrom) << "the music never started";
    uint64_t end = 0;
    for (const PlayedSound& s : log.sounds) end = std::max(end, s.outputFrame + s.frames + uint64_t(2 * buffer));
    WaitForMixer(audio, double(end) / rate);  // the last effects are mixed to their end
    host.reset();  // closes the device: the file is complete
    ASSERT_TRUE(output.Read(channels));

    std::map<std::string, std::pair<int, size_t>> heard;  // name -> plays heard, frames heard
    std::vector<std::pair<uint64_t, uint64_t>> spans;     // where effects may sound
    int effects = 0;
    for (const PlayedSound& s : log.sounds) {
        if (s.music) continue;
        ++effects;
        ASSERT_LT(s.outputFrame + s.frames, output.Size()) << s.name << " played past the end of the output";
        // It starts within a buffer of where the mixer stood (the next mix, or the one after
        // when a mix was under way), and it is not cut short: at least half of its frames
        // are heard (its quiet tail may round to 0).
        const size_t first = output.Heard(s.outputFrame, s.outputFrame + uint64_t(2 * buffer));
        const size_t frames = output.Heard(s.outputFrame, s.outputFrame + s.frames + uint64_t(buffer));
        EXPECT_GT(first, 0u) << s.name << " at output frame " << s.outputFrame << " does not start there";
        EXPECT_GT(frames, s.frames / 2) << s.name << " at output frame " << s.outputFrame << ": only " << frames << " of "
                                        << s.frames << " frames heard";
        auto& entry = heard[s.name];
        entry.first += first > 0 ? 1 : 0;
        entry.second += frames;
        spans.push_back({s.outputFrame, s.outputFrame + s.frames + uint64_t(2 * buffer)});
    }
    EXPECT_GE(effects, 10) << "a level plays gates, eats and blocks: too few effects were played";
    EXPECT_GE(heard.size(), 4u) << "too few kinds of effect were played";
    // Silence between the effects: what sounds there would be a sound the game did not play.
    std::sort(spans.begin(), spans.end());
    uint64_t at = quietFrom;
    size_t stray = 0;
    for (const auto& [from, to] : spans) {
        if (from > at) stray += output.Heard(at, from);
        at = std::max(at, to);
    }
    stray += output.Heard(at, output.Size());
    EXPECT_EQ(0u, stray) << "frames sounding where no effect was played";

    std::printf("output: %zu frames (%.1f s at %d Hz, %d channels), %.1f s of game time, %d effects\n", output.Size(),
                double(output.Size()) / rate, rate, channels, gameSeconds, effects);
    std::printf("%-12s %6s %6s %10s\n", "effect", "plays", "heard", "frames");
    for (const auto& [name, entry] : heard) {
        int plays = int(std::count_if(log.sounds.begin(), log.sounds.end(), [&](const PlayedSound& s) { return s.name == name; }));
        std::printf("%-12s %6d %6d %10zu\n", name.c_str(), plays, entry.first, entry.second);
    }
}

// The music loops from the first scene on, under the sound switch: on, the output carries
// it; it holds while the window has no focus; switched off, the music stops in that frame,
// the output goes silent and effects are refused too.
TEST_F(SoundOutput, MusicPlaysHoldsWithoutFocusAndStopsWhenTheSoundSwitchGoesOff) {
    const std::string dir = TempDir("sound_music");
    DiskOutput output(dir);
    game::GameHostOptions options;
    options.headless = false;
    options.saveDir = dir;
    Boot(options);
    engine::Audio& audio = *World().GetSystem<engine::Audio>();
    if (audio.IsNull()) GTEST_SKIP() << "SDL's disk audio driver did not open";
    const int rate = audio.OutputRate(), channels = audio.OutputChannels(), buffer = audio.OutputBufferFrames();
    double gameSeconds = 0;
    auto tick = [&](double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            World().Tick(1.0f / 60.0f);
            gameSeconds += 1.0 / 60.0;
            WaitForMixer(audio, gameSeconds);
        }
    };
    ASSERT_GT(TickUntil([&] { return audio.IsMusicPlaying(); }, 10), 0) << "no music at start-up";
    const uint64_t musicFrom = audio.MixedFrames() + uint64_t(2 * buffer);
    ASSERT_GT(TickUntil([&] { return SceneName() == "S1" && game::DataContral::playerData; }, 600), 0);
    tick(1.0);
    WaitUntilMixed(audio, musicFrom + uint64_t(rate));  // a second of it, however busy the machine
    const uint64_t musicTo = audio.MixedFrames();
    ASSERT_TRUE(audio.IsMusicPlaying());

    // The window loses focus: the sound holds until it comes back.
    host->OnFocus(false);
    const uint64_t pausedFrom = audio.MixedFrames() + uint64_t(2 * buffer);
    WaitUntilMixed(audio, pausedFrom + uint64_t(rate / 4));
    const uint64_t pausedTo = audio.MixedFrames();
    host->OnFocus(true);
    const uint64_t resumedFrom = audio.MixedFrames() + uint64_t(2 * buffer);
    tick(0.5);
    WaitUntilMixed(audio, resumedFrom + uint64_t(rate / 4));
    const uint64_t resumedTo = audio.MixedFrames();

    game::DataContral::playerData->HasMusic = false;  // the settings panel's switch
    tick(1.0 / 60.0);
    EXPECT_FALSE(audio.IsMusicPlaying());
    const uint64_t silentFrom = audio.MixedFrames() + uint64_t(2 * buffer);
    EXPECT_EQ(nullptr, game::SFX::ShowSound("Click"));
    tick(0.5);
    WaitUntilMixed(audio, silentFrom + uint64_t(rate / 2));
    const uint64_t silentTo = audio.MixedFrames();
    host.reset();
    ASSERT_TRUE(output.Read(channels));

    ASSERT_GE(musicTo, musicFrom + uint64_t(rate));
    ASSERT_GE(silentTo, silentFrom + uint64_t(rate / 2));
    const size_t musicHeard = output.Heard(musicFrom, musicTo);
    EXPECT_GT(musicHeard, (musicTo - musicFrom) * 9 / 10) << "the music is silent in places";
    EXPECT_EQ(0u, output.Heard(silentFrom, silentTo)) << "sound after the switch went off";
    EXPECT_EQ(0u, output.Heard(pausedFrom, pausedTo)) << "sound while the window had no focus";
    EXPECT_GT(output.Heard(resumedFrom, resumedTo), (resumedTo - resumedFrom) * 9 / 10) << "no music once focus came back";
    std::printf("music in the output: %.2f s heard, RMS %.1f dBFS\n", double(musicHeard) / rate,
                output.RmsDb(musicFrom, musicTo));
}
