// soundgen: synthesises the short sound effects the game plays into WAV files
// (16-bit PCM, mono, 44.1 kHz), one per name, and the music loop (mono, 22.05 kHz, drawn so
// that its end runs seamlessly into its start). The output is deterministic: every sound
// comes from fixed recipes and a seeded noise source, so the same build writes the same
// bytes every run and the committed files can be checked against a fresh run.
//
//   soundgen OUTDIR          writes OUTDIR/<name>.wav for every sound
//   soundgen --list          prints the names
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

enum class Wave { Sine, Square, Triangle, Saw };

// A mono float buffer that recipes draw into; samples are summed and clipped at the end.
// A looping sound wraps what runs past its end round to its start, so it repeats without
// a seam (and gets no fade at its end).
class Sound {
public:
    explicit Sound(double seconds, int rate = SampleRate, bool loop = false)
        : m_Rate(rate), m_Loop(loop), m_Samples(size_t(seconds * rate), 0.0) {}

    size_t Size() const { return m_Samples.size(); }
    std::vector<double>& Samples() { return m_Samples; }

    // A tone gliding from f0 to f1 Hz (exponentially), with a linear attack and an
    // exponential decay (the decay constant is in seconds).
    void Tone(double start, double length, double f0, double f1, Wave wave, double volume, double attack = 0.004,
              double decay = 1e9, double vibratoHz = 0.0, double vibratoDepth = 0.0) {
        double phase = 0.0;
        size_t first = size_t(start * m_Rate), count = size_t(length * m_Rate);
        for (size_t i = 0; i < count && InRange(first + i); ++i) {
            double t = double(i) / m_Rate, u = t / length;
            double f = f0 * std::pow(f1 / f0, u);
            if (vibratoHz > 0.0) f *= 1.0 + vibratoDepth * std::sin(2.0 * Pi * vibratoHz * t);
            phase += f / m_Rate;
            phase -= std::floor(phase);
            double s = 0.0;
            switch (wave) {
            case Wave::Sine: s = std::sin(2.0 * Pi * phase); break;
            case Wave::Square: s = phase < 0.5 ? 0.6 : -0.6; break;
            case Wave::Triangle: s = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
            case Wave::Saw: s = 0.7 * (2.0 * phase - 1.0); break;
            }
            At(first + i) += volume * s * Envelope(t, length, attack, decay);
        }
    }

    // Noise through a band-pass whose corners glide from (lo0, hi0) to (lo1, hi1) Hz.
    void Noise(double start, double length, double lo0, double hi0, double lo1, double hi1, double volume,
               double attack, double decay, uint32_t seed, bool swell = false) {
        uint32_t state = seed * 2654435761u + 1u;
        double low = 0.0, high = 0.0;
        size_t first = size_t(start * m_Rate), count = size_t(length * m_Rate);
        for (size_t i = 0; i < count && InRange(first + i); ++i) {
            double t = double(i) / m_Rate, u = t / length;
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            double white = double(state) / 2147483648.0 - 1.0;
            double lo = lo0 + (lo1 - lo0) * u, hi = hi0 + (hi1 - hi0) * u;
            high += Coefficient(hi) * (white - high);
            low += Coefficient(lo) * (high - low);
            double env = swell ? std::sin(Pi * std::pow(u, 0.7)) : Envelope(t, length, attack, decay);
            At(first + i) += volume * (high - low) * env * 2.5;
        }
    }

    // Scales to a peak of `peak` and writes 16-bit mono PCM.
    bool Write(const std::filesystem::path& path, double peak = 0.85) {
        double max = 1e-9;
        for (double s : m_Samples) max = std::max(max, std::fabs(s));
        std::vector<uint8_t> bytes;
        bytes.reserve(44 + m_Samples.size() * 2);
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i))); };
        auto u16 = [&](uint16_t v) { bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(v >> 8)); };
        auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
        uint32_t dataBytes = uint32_t(m_Samples.size() * 2);
        tag("RIFF"), u32(36 + dataBytes), tag("WAVE");
        tag("fmt "), u32(16), u16(1), u16(1), u32(uint32_t(m_Rate)), u32(uint32_t(m_Rate) * 2), u16(2), u16(16);
        tag("data"), u32(dataBytes);
        size_t fade = m_Loop ? 0 : std::min<size_t>(m_Samples.size(), 64);  // no click at the very end
        for (size_t i = 0; i < m_Samples.size(); ++i) {
            double s = m_Samples[i] / max * peak;
            if (i + fade >= m_Samples.size()) s *= double(m_Samples.size() - 1 - i) / double(fade);
            long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
            u16(uint16_t(int16_t(v)));
        }
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    }

private:
    static double Envelope(double t, double length, double attack, double decay) {
        double a = attack > 0.0 ? std::min(t / attack, 1.0) : 1.0;
        double release = std::min((length - t) / 0.005, 1.0);  // 5 ms tail
        return a * std::exp(-t / decay) * std::max(release, 0.0);
    }
    double Coefficient(double hz) const { return 1.0 - std::exp(-2.0 * Pi * std::min(hz, 20000.0) / m_Rate); }
    bool InRange(size_t index) const { return m_Loop || index < m_Samples.size(); }
    double& At(size_t index) { return m_Samples[index % m_Samples.size()]; }

    int m_Rate;
    bool m_Loop;
    std::vector<double> m_Samples;
};

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The music loop: eight bars at 150 beats a minute (12.8 s) in A minor, Am F C G Am F G E,
// the last chord leading back to the first. Bass on eighths, a soft pad, a sixteenth-note
// arpeggio an octave up, kick on every beat, snare on two and four, off-beat hats. Drawn at
// 22.05 kHz (nothing in it needs more) and wrapped, so notes ringing past the end sound
// at the start and the loop has no seam.
Sound Music() {
    constexpr double Beat = 60.0 / 150.0, Sixteenth = Beat / 4.0, Bar = 4.0 * Beat;
    struct Chord { int bass; int tones[3]; };
    const Chord chords[8] = {{45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
                             {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}};
    Sound s(8 * Bar, 22050, true);
    uint32_t seed = 100;
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        const double t0 = bar * Bar;
        for (int tone : c.tones)  // pad: slow swell, a little vibrato
            s.Tone(t0, Bar, Note(tone), Note(tone), Wave::Triangle, 0.10, 0.25, 1.6, 5.0, 0.004);
        for (int e = 0; e < 8; ++e) {  // bass: root, octave on the off-beats of beat 3 and 4
            int midi = c.bass + ((e == 5 || e == 7) ? 12 : 0);
            s.Tone(t0 + e * Beat / 2.0, Beat / 2.0 * 0.9, Note(midi), Note(midi), Wave::Triangle, 0.42, 0.004, 0.16);
        }
        static const int arp[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
        for (int n = 0; n < 16; ++n) {
            int midi = (arp[n] == 3 ? c.tones[0] + 12 : c.tones[arp[n]]) + 12;
            s.Tone(t0 + n * Sixteenth, Sixteenth * 0.95, Note(midi), Note(midi), Wave::Square, 0.075, 0.002, 0.05);
        }
        for (int b = 0; b < 4; ++b) {
            const double tb = t0 + b * Beat;
            s.Tone(tb, 0.16, 130, 42, Wave::Sine, 0.7, 0.001, 0.06);  // kick
            if (b == 1 || b == 3) s.Noise(tb, 0.14, 900, 6500, 700, 4000, 0.42, 0.001, 0.04, seed++);  // snare
            s.Noise(tb + Beat / 2.0, 0.05, 6000, 10500, 6000, 10500, 0.16, 0.0005, 0.012, seed++);  // hat
        }
    }
    return s;
}

struct Recipe {
    std::string name;
    std::function<Sound()> make;
};

// Variants of one effect differ in pitch and noise seed, so repeats do not sound canned.
std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    r.push_back({"Click", [] {
        Sound s(0.06);
        s.Tone(0.0, 0.06, 2200, 1400, Wave::Square, 0.5, 0.001, 0.012);
        s.Noise(0.0, 0.02, 2000, 9000, 2000, 9000, 0.4, 0.0005, 0.004, 1);
        return s;
    }});
    r.push_back({"Back", [] {
        Sound s(0.1);
        s.Tone(0.0, 0.1, 900, 480, Wave::Triangle, 0.8, 0.002, 0.04);
        return s;
    }});
    r.push_back({"AddNum", [] {
        Sound s(0.2);
        s.Tone(0.0, 0.08, 660, 700, Wave::Triangle, 0.7, 0.003, 0.06);
        s.Tone(0.07, 0.13, 990, 1050, Wave::Triangle, 0.8, 0.003, 0.07);
        s.Tone(0.07, 0.13, 1980, 2100, Wave::Sine, 0.15, 0.003, 0.05);
        return s;
    }});
    r.push_back({"LessNum", [] {
        Sound s(0.22);
        s.Tone(0.0, 0.22, 520, 240, Wave::Square, 0.5, 0.003, 0.09);
        s.Tone(0.0, 0.22, 260, 120, Wave::Sine, 0.5, 0.003, 0.1);
        return s;
    }});
    r.push_back({"Jump", [] {
        Sound s(0.3);
        s.Tone(0.0, 0.3, 180, 720, Wave::Sine, 0.9, 0.005, 0.15, 18.0, 0.06);
        return s;
    }});
    r.push_back({"Boom", [] {
        Sound s(0.7);
        s.Noise(0.0, 0.7, 30, 2500, 20, 300, 1.0, 0.002, 0.18, 7);
        s.Tone(0.0, 0.7, 70, 32, Wave::Sine, 0.9, 0.003, 0.2);
        return s;
    }});
    r.push_back({"CubeDoor", [] {
        Sound s(0.36);
        s.Tone(0.0, 0.3, 140, 60, Wave::Sine, 0.7, 0.002, 0.08);
        for (int i = 0; i < 4; ++i)  // crunching fragments
            s.Noise(0.02 + 0.05 * i, 0.12, 400, 6000 - 900 * i, 300, 2500, 0.6 - 0.1 * i, 0.001, 0.03, uint32_t(20 + i));
        return s;
    }});
    for (int v = 1; v <= 3; ++v) {
        double pitch = v == 1 ? 1.0 : v == 2 ? 1.17 : 0.86;
        r.push_back({"EatBlack" + std::to_string(v), [pitch, v] {
            Sound s(0.16);
            s.Tone(0.0, 0.16, 420 * pitch, 110 * pitch, Wave::Sine, 0.9, 0.002, 0.06);
            s.Noise(0.0, 0.03, 800, 5000, 800, 5000, 0.3, 0.0005, 0.006, uint32_t(30 + v));
            return s;
        }});
    }
    r.push_back({"EatDiamond", [] {
        Sound s(0.32);
        s.Tone(0.0, 0.08, 988, 988, Wave::Square, 0.5, 0.002);
        s.Tone(0.075, 0.245, 1319, 1319, Wave::Square, 0.5, 0.002, 0.09);
        s.Tone(0.075, 0.245, 2638, 2638, Wave::Sine, 0.12, 0.002, 0.06);
        return s;
    }});
    r.push_back({"EatPerson", [] {
        Sound s(0.32);
        s.Tone(0.0, 0.3, 190, 80, Wave::Saw, 0.5, 0.003, 0.09);
        s.Noise(0.0, 0.09, 200, 3000, 200, 1500, 0.8, 0.001, 0.03, 41);
        s.Noise(0.14, 0.12, 200, 2500, 150, 1200, 0.7, 0.001, 0.035, 42);
        return s;
    }});
    for (int v = 1; v <= 3; ++v) {
        double length = 0.34 + 0.05 * v, top = 2500.0 + 700.0 * v;
        r.push_back({"Fly" + std::to_string(v), [length, top, v] {
            Sound s(length);
            s.Noise(0.0, length, 150, 600, 500, top, 1.0, 0.0, 1.0, uint32_t(50 + v), true);
            return s;
        }});
    }
    for (int v = 1; v <= 4; ++v) {
        double pitch = 1.0 + 0.09 * (v - 2);
        r.push_back({"Box0" + std::to_string(v), [pitch, v] {
            Sound s(0.18);
            s.Tone(0.0, 0.18, 160 * pitch, 45 * pitch, Wave::Sine, 1.0, 0.001, 0.05);
            s.Noise(0.0, 0.05, 300, 4000 * pitch, 200, 1500, 0.8, 0.0005, 0.012, uint32_t(60 + v));
            return s;
        }});
    }
    r.push_back({"Music", Music});
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: soundgen OUTDIR | --list\n");
        return 2;
    }
    std::vector<Recipe> recipes = Recipes();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const Recipe& recipe : recipes) std::printf("%s\n", recipe.name.c_str());
        return 0;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const Recipe& recipe : recipes) {
        Sound sound = recipe.make();
        std::filesystem::path path = dir / (recipe.name + ".wav");
        if (!sound.Write(path, recipe.name == "Music" ? 0.7 : 0.85)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    std::printf("soundgen: wrote %zu sounds to %s\n", recipes.size(), dir.string().c_str());
    return 0;
}
