// Sound effects by recipe and music by composition. Every random value comes from a generator
// seeded by the sound's name, so the files are the same on every run.
#include "tools/content/Audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace Veze::Content
{
namespace
{

constexpr double kTau = 6.28318530717958647692;

// xorshift generator with a fixed seed per sound.
class Noise
{
public:
    explicit Noise(const std::string& seed)
    {
        for (char c : seed)
            mState = (mState ^ uint32_t(static_cast<unsigned char>(c))) * 16777619u;
        if (mState == 0)
            mState = 1;
    }
    double Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return (mState & 0xFFFFFF) / double(0xFFFFFF) * 2.0 - 1.0;
    }

private:
    uint32_t mState = 2166136261u;
};

double NoteHz(double midi)
{
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Adds a tone: frequency slides from f0 to f1, amplitude follows attack then exponential decay.
void Tone(std::vector<float>& out, int rate, double start, double length, double f0, double f1, double amp,
          double attack, double decay, int wave = 0, double vibrato = 0)
{
    const int first = int(start * rate);
    const int count = int(length * rate);
    double phase = 0;
    for (int i = 0; i < count; ++i)
    {
        const size_t at = size_t(first + i);
        if (at >= out.size())
            break;
        const double t = double(i) / rate;
        const double f = f0 + (f1 - f0) * (double(i) / std::max(1, count)) + vibrato * std::sin(kTau * 6 * t);
        phase += f / rate;
        phase -= std::floor(phase);
        double v = 0;
        switch (wave)
        {
        case 1: // square, softened
            v = std::tanh(std::sin(kTau * phase) * 4) * 0.6;
            break;
        case 2: // triangle
            v = 1 - 4 * std::fabs(phase - 0.5);
            break;
        case 3: // bell: partials
            v = std::sin(kTau * phase) + 0.5 * std::sin(kTau * phase * 2.76) +
                0.25 * std::sin(kTau * phase * 5.4);
            v *= 0.6;
            break;
        default:
            v = std::sin(kTau * phase);
            break;
        }
        double env =
            t < attack ? t / std::max(attack, 1e-4) : std::exp(-(t - attack) / std::max(decay, 1e-4));
        // Short release so nothing clicks at the end.
        const double left = length - t;
        if (left < 0.01)
            env *= std::max(0.0, left / 0.01);
        out[at] += float(v * amp * env);
    }
}

// Adds filtered noise with the same envelope rules; brightness 0..1 sets a one-pole filter.
void Hiss(std::vector<float>& out, int rate, double start, double length, double amp, double attack,
          double decay, double brightness, Noise& noise)
{
    const int first = int(start * rate);
    const int count = int(length * rate);
    double low = 0;
    for (int i = 0; i < count; ++i)
    {
        const size_t at = size_t(first + i);
        if (at >= out.size())
            break;
        const double t = double(i) / rate;
        low += (noise.Next() - low) * (0.02 + 0.9 * brightness);
        double env =
            t < attack ? t / std::max(attack, 1e-4) : std::exp(-(t - attack) / std::max(decay, 1e-4));
        const double left = length - t;
        if (left < 0.01)
            env *= std::max(0.0, left / 0.01);
        out[at] += float(low * amp * env);
    }
}

void Normalise(std::vector<float>& samples, double peak)
{
    float most = 0;
    for (float s : samples)
        most = std::max(most, std::fabs(s));
    if (most <= 0)
        return;
    const float k = float(peak / most);
    for (float& s : samples)
        s *= k;
}

bool Has(const std::string& id, const char* word)
{
    return id.find(word) != std::string::npos;
}

int Number(const std::string& id)
{
    for (size_t i = 0; i < id.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(id[i])))
            return std::atoi(id.c_str() + i);
    return 0;
}

} // namespace

Sound SynthesiseEffect(const std::string& id)
{
    Sound sound;
    Noise noise(id);
    const int rate = sound.mRate;
    auto make = [&](double seconds) { sound.mSamples.assign(size_t(seconds * rate), 0.0f); };
    std::vector<float>& s = sound.mSamples;

    if (Has(id, "PEGHIT") || id == "SOUND_TING" || id == "SOUND_DING" || id == "SOUND_PEGSPARK")
    {
        // A short bright tone; the numbered and high/low hits move the pitch.
        double note = 84;
        if (Has(id, "HIGH"))
            note = 91;
        else if (Has(id, "LOW"))
            note = 76;
        else if (Has(id, "2"))
            note = 86;
        else if (Has(id, "3"))
            note = 88;
        else if (id == "SOUND_DING")
            note = 81;
        make(0.35);
        Tone(s, rate, 0, 0.35, NoteHz(note), NoteHz(note), 0.8, 0.002, 0.08, 3);
        if (id == "SOUND_PEGSPARK")
            Hiss(s, rate, 0, 0.2, 0.3, 0.001, 0.04, 0.9, noise);
    }
    else if (Has(id, "EXPLODE") || Has(id, "CANNONSHOT") || Has(id, "FIREBALLSHOT") ||
             Has(id, "FIREWORKPOP") || Has(id, "SPACEBLAST"))
    {
        // Noise with a falling envelope and a low thump.
        make(Has(id, "POP") ? 0.5 : 1.2);
        Hiss(s, rate, 0, s.size() / double(rate), 1.0, 0.003, 0.25, 0.5, noise);
        Tone(s, rate, 0, 0.5, 110, 40, 0.8, 0.002, 0.15);
    }
    else if (Has(id, "FIREWORKS"))
    {
        make(2.0);
        for (int k = 0; k < 6; ++k)
        {
            const double at = 0.1 + 0.3 * k + 0.05 * noise.Next();
            Hiss(s, rate, at, 0.6, 0.6, 0.002, 0.12, 0.8, noise);
            Tone(s, rate, at, 0.4, 90, 50, 0.4, 0.002, 0.1);
        }
    }
    else if (Has(id, "WOOSH") || Has(id, "DIALOG_MOVE") || Has(id, "FLIP") || Has(id, "SLOWMO"))
    {
        // A swelling and fading swish.
        make(Has(id, "SLOWMO") ? 1.2 : 0.45);
        const double len = s.size() / double(rate);
        Hiss(s, rate, 0, len, 0.9, len * 0.45, len * 0.2, 0.25, noise);
        if (Has(id, "SLOWMO"))
            Tone(s, rate, 0, len, 300, 80, 0.4, 0.05, 0.5, 2);
        if (Has(id, "FLIPPER"))
            Tone(s, rate, 0, 0.12, Has(id, "UP") ? 400 : 250, Has(id, "UP") ? 600 : 150, 0.6, 0.002, 0.04, 1);
    }
    else if (Has(id, "BUTTON") || Has(id, "TYPING") || Has(id, "STAMP") || Has(id, "BUCKETHIT") ||
             Has(id, "CANNONCOCK") || Has(id, "RICHOCHET") || Has(id, "BOUNCE") || Has(id, "PEGPOP"))
    {
        // Clicks and knocks.
        make(Has(id, "STAMP") || Has(id, "BUCKET") ? 0.4 : 0.15);
        const double pitch = Has(id, "BUTTON2")  ? 1400
                             : Has(id, "BUTTON") ? 1000
                             : Has(id, "TYPING") ? 2200
                                                 : 500;
        Tone(s, rate, 0, 0.12, pitch, pitch * 0.7, 0.7, 0.001, 0.02, 1);
        Hiss(s, rate, 0, 0.08, 0.5, 0.001, 0.015, 0.9, noise);
        if (Has(id, "STAMP") || Has(id, "BUCKET"))
            Tone(s, rate, 0, 0.35, 160, 90, 0.8, 0.002, 0.08);
        if (Has(id, "RICHOCHET"))
            Tone(s, rate, 0.02, 0.13, 2400, 900, 0.5, 0.002, 0.05, 2);
    }
    else if (Has(id, "GONG") || Has(id, "CYMBAL") || Has(id, "AWARD") || Has(id, "TROPHY"))
    {
        make(2.2);
        if (Has(id, "CYMBAL"))
            Hiss(s, rate, 0, 2.2, 0.8, 0.002, 0.6, 0.95, noise);
        else
            for (double f : {196.0, 294.0, 392.0, 523.0})
                Tone(s, rate, 0, 2.2, f, f * 0.998, 0.5, 0.005, 0.8, 3);
        if (Has(id, "TROPHY") || Has(id, "AWARD"))
            for (int k = 0; k < 4; ++k)
                Tone(s, rate, 0.1 * k, 1.5, NoteHz(72 + k * 4), NoteHz(72 + k * 4), 0.35, 0.005, 0.4, 3);
    }
    else if (Has(id, "DRUMROLL") || Has(id, "SCORECOUNTER") || Has(id, "COINSPIN"))
    {
        make(1.4);
        const int hits = Has(id, "DRUMROLL") ? 28 : 18;
        for (int k = 0; k < hits; ++k)
        {
            const double at = k * 1.3 / hits;
            if (Has(id, "DRUMROLL"))
                Hiss(s, rate, at, 0.08, 0.7, 0.001, 0.03, 0.4, noise);
            else
                Tone(s, rate, at, 0.06, Has(id, "_NO") ? 500 : 1600 + 40 * k, 1500, 0.5, 0.001, 0.02, 3);
        }
    }
    else if ((Has(id, "LIGHTNING") && !Has(id, "POWERUP")) || Has(id, "FIREBALLLOOP") || Has(id, "BUBBLES"))
    {
        // Loops: a steady texture that starts and ends at silence-free level crossing.
        const bool loop = Has(id, "LOOP");
        make(loop ? 1.0 : 0.8);
        const double len = s.size() / double(rate);
        if (Has(id, "BUBBLES"))
            for (int k = 0; k < 10; ++k)
                Tone(s, rate, 0.07 * k, 0.1, 500 + 300 * (k % 3), 900 + 300 * (k % 3), 0.4, 0.005, 0.03);
        else
        {
            Hiss(s, rate, 0, len, 0.7, loop ? 0.0 : 0.002, loop ? 100.0 : 0.2, Has(id, "FIRE") ? 0.2 : 0.85,
                 noise);
            Tone(s, rate, 0, len, 60, 60, 0.3, 0.0, loop ? 100.0 : 0.3, 1);
        }
    }
    else if (Has(id, "POWERUP") || Has(id, "EXTRABALL") || Has(id, "FREEBALL") || Has(id, "MULTIBALL") ||
             Has(id, "SKILLSHOT") || Has(id, "POINTBOOST") || Has(id, "ADD_BALL") || Has(id, "FEVERHIT") ||
             Has(id, "RAINBOW") || Has(id, "LEVELWON") || Has(id, "LEVELDONE") || Has(id, "WHISTLE"))
    {
        // Rising arpeggios; each numbered power gets its own key and wave.
        const int n = Number(id);
        const double root = 60 + (n * 5) % 12;
        const int wave = n % 4;
        const bool big = Has(id, "LEVELWON") || Has(id, "FEVERHIT") || Has(id, "RAINBOW");
        make(big ? 1.8 : 1.0);
        const int notes[] = {0, 4, 7, 12, 16, 19};
        const int count = big ? 6 : 4;
        for (int k = 0; k < count; ++k)
            Tone(s, rate, k * 0.09, big ? 1.0 : 0.5, NoteHz(root + notes[k]), NoteHz(root + notes[k]), 0.5,
                 0.005, 0.18, wave, Has(id, "WHISTLE") ? 8 : 0);
        if (Has(id, "LIGHTNING_HIT"))
            Hiss(s, rate, 0, 0.4, 0.6, 0.001, 0.08, 0.9, noise);
    }
    else if (Has(id, "LEVELLOST") || Has(id, "MISS") || Has(id, "PENALTY") || Has(id, "SIGH") ||
             Has(id, "AAH"))
    {
        // Falling, sad or soft voice-like sounds.
        const bool voice = Has(id, "SIGH") || Has(id, "AAH");
        make(voice ? 1.0 : 1.2);
        if (voice)
        {
            for (double h : {1.0, 2.0, 3.0})
                Tone(s, rate, 0, 0.9, 320 * h, (Has(id, "SIGH") ? 220 : 360) * h, 0.4 / h, 0.15, 0.4, 0, 4);
            Hiss(s, rate, 0, 0.9, 0.15, 0.2, 0.3, 0.3, noise);
        }
        else
            for (int k = 0; k < 3; ++k)
                Tone(s, rate, k * 0.25, 0.5, NoteHz(67 - k * 3), NoteHz(66 - k * 3), 0.5, 0.01, 0.2, 2);
    }
    else if (Has(id, "APPLAUSE"))
    {
        make(2.0);
        for (int k = 0; k < 140; ++k)
            Hiss(s, rate, std::fabs(noise.Next()) * 1.8, 0.05, 0.5, 0.001, 0.012, 0.7, noise);
    }
    else if (Has(id, "SPOOKY") || Has(id, "DREAMY") || Has(id, "SPEECH_BUBBLE") || Has(id, "TEXT_WOOSH") ||
             Has(id, "PHOTO_IN"))
    {
        // Wobbling or chiming tones.
        const bool spooky = Has(id, "SPOOKY");
        const bool out = Has(id, "OUT");
        make(spooky ? 1.2 : 0.7);
        const double len = s.size() / double(rate);
        if (spooky)
            Tone(s, rate, 0, len, 440 + Number(id) * 40, 300, 0.6, 0.1, 0.5, 2, 25);
        else
            for (int k = 0; k < 4; ++k)
            {
                const int step = out ? 3 - k : k;
                Tone(s, rate, k * 0.08, 0.4, NoteHz(76 + step * 3), NoteHz(76 + step * 3), 0.4, 0.005, 0.15,
                     3);
            }
    }
    else
        return sound;
    Normalise(s, kEffectPeak);
    return sound;
}

namespace
{

// The opening's bars: 52 at 96 beats a minute, 130 seconds: a first start left at PLAY NOW or on
// the name for two minutes still hears it.
constexpr int kOpeningBars = 52;

// The opening's section at BAR: calm, a groove, high in the middle, then back down to calm.
int OpeningSection(int bar)
{
    if (bar < 4 || bar >= kOpeningBars - 4)
        return 0;
    if (bar < 12 || bar >= kOpeningBars - 12)
        return 1;
    return 2;
}

} // namespace

std::vector<std::string> MusicTrackNames()
{
    std::vector<std::string> names = {"feveranthem", "opening"};
    for (int i = 1; i <= 12; ++i)
    {
        // Room for any int: some optimisation levels cannot tell that I stays below 13.
        char name[12];
        std::snprintf(name, sizeof(name), "%02d", i);
        names.push_back(name);
    }
    return names;
}

Sound ComposeTrack(int index)
{
    // Each track: a key, a tempo, a chord cycle, a lead wave. Level tracks (index 2..13) have
    // three sections of rising intensity: calm (bass and pads), groove (drums join), high
    // (lead doubled, busier drums); the cycle returns to its first chord, so the end loops.
    Sound sound;
    sound.mRate = kMusicRate;
    sound.mChannels = 2;
    const int rate = sound.mRate;
    Noise noise("music" + std::to_string(index));
    // The opening plays once, from the loading screen until the player has gone on (PLAY NOW, a
    // first start's name): long, with calm bars at both ends, and its last chord rings out.
    const bool opening = index == 1;
    const double bpm = index == 0 ? 150 : opening ? 96 : 104 + (index * 7) % 30;
    const double beat = 60.0 / bpm;
    const int root = 48 + (index * 5) % 12;
    const int bars = index == 0 ? 8 : opening ? kOpeningBars : 12;
    const double length = bars * 4 * beat;
    // Notes ring past the end into a tail, which wraps onto the start of a looping track: the loop
    // has no seam. The opening keeps its tail as its end.
    const size_t tail = size_t(2 * rate);
    const size_t frames = size_t(length * rate) + (opening ? tail : 0);
    std::vector<float> left(frames + tail, 0), right(frames + tail, 0);

    static const int kProgressions[4][4] = {{0, 5, 7, 5}, {0, 9, 5, 7}, {0, 7, 9, 5}, {0, 3, 5, 7}};
    const int* prog = kProgressions[index % 4];
    const bool minor = index % 3 == 2;
    const int third = minor ? 3 : 4;
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = minor ? kMinor : kMajor;
    const int leadWave = index % 4 == 1 ? 2 : index % 4 == 2 ? 3 : 1;

    for (int bar = 0; bar < bars; ++bar)
    {
        const double t0 = bar * 4 * beat;
        const int chord = root + prog[bar % 4];
        // 0 calm, 1 groove, 2 high.
        const int section = index == 0 ? 2 : opening ? OpeningSection(bar) : bar * 3 / bars;
        // Pad: the triad, held through the bar.
        for (int n : {0, third, 7})
        {
            const double f = NoteHz(chord + 12 + n);
            Tone(left, rate, t0, 4 * beat, f, f, 0.09, 0.3, 6.0, 2);
            Tone(right, rate, t0, 4 * beat, f * 1.003, f * 1.003, 0.09, 0.3, 6.0, 2);
        }
        // Bass on the beats.
        for (int b = 0; b < 4; ++b)
        {
            const double f = NoteHz(chord - 12 + (b == 2 ? 7 : 0));
            Tone(left, rate, t0 + b * beat, beat * 0.9, f, f, 0.28, 0.01, beat * 0.6, 0);
            Tone(right, rate, t0 + b * beat, beat * 0.9, f, f, 0.28, 0.01, beat * 0.6, 0);
        }
        // Drums from the groove section on.
        if (section >= 1)
        {
            for (int b = 0; b < 4; ++b)
            {
                Tone(left, rate, t0 + b * beat, 0.2, 120, 45, 0.5, 0.002, 0.07);
                Tone(right, rate, t0 + b * beat, 0.2, 120, 45, 0.5, 0.002, 0.07);
                const int hats = section == 2 ? 4 : 2;
                for (int h = 0; h < hats; ++h)
                {
                    const double at = t0 + b * beat + h * beat / hats;
                    Hiss(h % 2 ? left : right, rate, at, 0.05, 0.12, 0.001, 0.015, 0.95, noise);
                }
                if (b % 2 == 1)
                {
                    Hiss(left, rate, t0 + b * beat, 0.18, 0.25, 0.002, 0.06, 0.6, noise);
                    Hiss(right, rate, t0 + b * beat, 0.18, 0.25, 0.002, 0.06, 0.6, noise);
                }
            }
        }
        // Lead melody: a walk on the scale that starts each bar on a chord tone.
        const int steps = section == 2 ? 8 : 4;
        int degree = (prog[bar % 4] == 0 ? 0 : prog[bar % 4] == 5 ? 3 : prog[bar % 4] == 7 ? 4 : 5);
        for (int k = 0; k < steps; ++k)
        {
            const double at = t0 + k * 4 * beat / steps;
            const int octave = degree / 7;
            const int note = root + 24 + scale[((degree % 7) + 7) % 7] + 12 * (degree < 0 ? -1 : octave);
            const double f = NoteHz(note);
            const double len = 4 * beat / steps * 0.95;
            const double pan = 0.5 + 0.3 * std::sin(k + bar);
            std::vector<float>& a = left;
            std::vector<float>& b2 = right;
            Tone(a, rate, at, len, f, f, 0.16 * (1.2 - pan), 0.01, len * 0.7, leadWave, 3);
            Tone(b2, rate, at, len, f, f, 0.16 * (0.4 + pan), 0.01, len * 0.7, leadWave, 3);
            if (section == 2)
                Tone(a, rate, at, len, f * 2, f * 2, 0.05, 0.01, len * 0.5, 3);
            const double step = noise.Next();
            degree += step > 0.3 ? 1 : step < -0.3 ? -1 : 2;
            degree = std::clamp(degree, -2, 9);
        }
    }
    for (size_t i = 0; i < tail && !opening; ++i)
    {
        left[i % frames] += left[frames + i];
        right[i % frames] += right[frames + i];
    }
    sound.mSamples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        sound.mSamples[2 * i] = left[i];
        sound.mSamples[2 * i + 1] = right[i];
    }
    Normalise(sound.mSamples, kMusicPeak);
    return sound;
}

bool WriteCaf(const std::string& path, const Sound& sound)
{
    SF_INFO info{};
    info.samplerate = sound.mRate;
    info.channels = sound.mChannels;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    // Round to 16 bits ourselves so the bytes do not depend on libsndfile's conversion.
    std::vector<short> pcm(sound.mSamples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(sound.mSamples[i], -1.0f, 1.0f) * 32000.0f));
    const sf_count_t written = sf_write_short(file, pcm.data(), sf_count_t(pcm.size()));
    const bool ok = written == sf_count_t(pcm.size());
    return sf_close(file) == 0 && ok;
}

} // namespace Veze::Content
