/*
 * Plays clips from the real content folder and checks which voices are running and what was
 * recorded. Most tests use the null back end, which needs no sound device but still hands out
 * voices and keeps a list of plays. Time passes for a voice through World::Tick when Audio is one
 * of the world's systems; a standalone Audio here is never ticked, so its voices last until
 * stopped or stolen.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// The environment variable wins. Otherwise four parts are cut from the end of this file's path
// (file name, audio, engine, tests), so /w/tests/engine/audio/AudioTest.cpp gives /w/content.
// Moving this file to another depth means changing the 4.
std::string ContentDir() {
    if (const char* env = std::getenv("VENOM_CONTENT_DIR")) return env;
    std::string file = __FILE__;  // <root>/tests/engine/audio/AudioTest.cpp
    for (int i = 0; i < 4; ++i) file = file.substr(0, file.find_last_of('/'));
    return file + "/content";
}

// The true selects the null back end; channels is the number of effects that can sound at once.
AudioConfig NullConfig(int channels = 16) { return {ContentDir(), true, channels}; }

}  // namespace

TEST(Audio, NullBackEndRecordsPlaysAndHonoursMute) {
    Audio audio(NullConfig());
    ASSERT_TRUE(audio.IsNull());
    EXPECT_TRUE(audio.Play("Click", 0.5f).IsValid());
    EXPECT_TRUE(audio.Play("Boom").IsValid());
    ASSERT_EQ(2u, audio.Played().size());
    EXPECT_EQ("Click", audio.ClipName(audio.Played()[0].clip));
    EXPECT_FLOAT_EQ(0.5f, audio.Played()[0].volume);

    audio.SetMuted(true);
    // A muted play is refused, not played silently: it returns an invalid voice and isn't counted,
    // so the count stays at 1.
    EXPECT_FALSE(audio.Play("Click").IsValid());
    EXPECT_EQ(1, audio.PlayCount("Click"));
    audio.SetMuted(false);
    EXPECT_TRUE(audio.Play("Click").IsValid());
    EXPECT_EQ(2, audio.PlayCount("Click"));
    EXPECT_NEAR(0.06f, audio.ClipLength("Click"), 0.001f);  // read from the WAV header
}

TEST(Audio, MissingClipIsReportedOnceWithItsPath) {
    LogCapture log;
    Audio audio(NullConfig());
    EXPECT_FALSE(audio.Play("NoSuchSound").IsValid());
    EXPECT_FALSE(audio.Play("NoSuchSound").IsValid());
    // Two failed plays, one log line, so a missing sound triggered again and again doesn't flood
    // the log.
    EXPECT_EQ(1, log.Count("audio/NoSuchSound.wav"));
    EXPECT_EQ(0u, audio.Played().size());
}

TEST(Audio, OldestVoiceIsStolenAndStaleVoicesStopNothing) {
    Audio audio(NullConfig(2));
    // With two channels a and b take both, and c must replace the oldest, a. Both then carry the
    // same channel number, so a voice needs more than its channel to be told apart.
    AudioVoice a = audio.Play("Boom"), b = audio.Play("Boom"), c = audio.Play("Click");
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    EXPECT_TRUE(audio.IsPlaying(c));
    EXPECT_EQ(a.channel, c.channel);
    audio.Stop(a);  // the stolen id must not stop the sound now on its channel
    EXPECT_TRUE(audio.IsPlaying(c));
    EXPECT_EQ(2, audio.PlayingCount());
}

TEST(Audio, VoicesEndWithTheirClipUnlessLooping) {
    World world;
    // Added as a system so that the Tick below moves the clips forward.
    Audio& audio = world.AddSystem<Audio>(NullConfig());
    AudioVoice once = audio.Play("Click"), loop = audio.Play("Click", 1.0f, true);
    world.Tick(0.1f);  // longer than the 0.06 s clip
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.StopAll();
    EXPECT_EQ(0, audio.PlayingCount());
}

TEST(Audio, AudioSourcePlaysOnEveryActivationAndStopsOnDeactivation) {
    World world;
    Audio& audio = world.AddSystem<Audio>(NullConfig());
    GameObject& object = world.CreateObject("Sound");
    // Added to an active object, so it plays at once, before any tick.
    auto& source = object.AddComponent<AudioSource>("Jump");
    EXPECT_EQ(1, audio.PlayCount("Jump"));
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);  // taken from a pool again
    EXPECT_EQ(2, audio.PlayCount("Jump"));

    GameObject& quiet = world.CreateObject("Quiet");
    // Switched off first, so that playOnAwake can be cleared before the component wakes; on an
    // active object the sound would already have started.
    quiet.SetActive(false);
    quiet.AddComponent<AudioSource>("Jump").playOnAwake = false;
    quiet.SetActive(true);
    EXPECT_EQ(2, audio.PlayCount("Jump"));
}

TEST(Audio, MixerBackEndOpensOnTheDiskDriver) {
    // SDL reads these when the device is opened, so they are set before Audio is built. The disk
    // driver writes samples to a file instead of a device; here they are discarded, without a
    // delay between writes.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        Audio audio(AudioConfig{ContentDir(), false, 4, "disk"});
        // If the driver can't be opened, Audio falls back to the null back end. The test is then
        // skipped, as it would no longer exercise the mixer.
        if (audio.IsNull()) GTEST_SKIP() << "SDL's disk audio driver is not available";
        AudioVoice voice = audio.Play("Boom", 0.8f);
        EXPECT_TRUE(voice.IsValid());
        EXPECT_TRUE(audio.IsPlaying(voice));
        EXPECT_NEAR(0.7f, audio.ClipLength("Boom"), 0.01f);
        audio.SetMasterVolume(0.5f);
        audio.Stop(voice);
        EXPECT_FALSE(audio.IsPlaying(voice));
        EXPECT_EQ(1, audio.PlayCount("Boom"));
    }
}

TEST(Audio, MusicHasAVoiceOfItsOwnThatEffectsNeverTake) {
    Audio audio(NullConfig(2));
    ASSERT_TRUE(audio.PlayMusic("Music", 0.4f));
    // Four effects on two channels: the last two must steal from other effects, not from the
    // music.
    for (const char* effect : {"Boom", "Jump", "Click", "Boom"}) EXPECT_TRUE(audio.Play(effect).IsValid());
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(2, audio.PlayingCount());  // the effects' two voices
    EXPECT_TRUE(audio.PlayMusic("Music", 0.2f));  // already playing: goes on, at the new volume
    EXPECT_EQ(1, audio.PlayCount("Music"));
    EXPECT_FLOAT_EQ(0.2f, audio.MusicVolume());
    // Mute treats music differently from effects: the track keeps its voice, while an effect asked
    // for during mute is dropped.
    audio.SetMuted(true);  // runs on silent, heard again on unmute
    EXPECT_TRUE(audio.IsMusicPlaying());
    // Covers effects only; music ends through StopMusic.
    audio.StopAll();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FALSE(audio.PlayMusic("NoSuchMusic"));
    EXPECT_FALSE(audio.IsMusicPlaying());
}
