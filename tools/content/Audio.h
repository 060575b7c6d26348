// Synthesis of the game's sound effects and music: simple deterministic oscillators, noise
// from a fixed-seed generator, envelopes and a small mixer, written as 16-bit PCM CAF files
// through libsndfile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Content
{

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 22050;

// The peaks every effect and every track are normalised to, with headroom for the mix: at the
// game's default volumes (0.85 for effects and for music) a track at its loudest with two
// effects at theirs sums to 0.85 * (0.4 + 2 * 0.35) = 0.94 of full scale. The game plays more at
// once (a burst of peg hits, the score counter's ticks over each other, two dialogs' sounds in
// the same frame), but their peaks seldom meet: the screen tour's loudest mix stays near 0.85.
constexpr double kEffectPeak = 0.35;
constexpr double kMusicPeak = 0.4;

// Interleaved float samples in -1..1.
struct Sound
{
    int mRate = kEffectRate;
    int mChannels = 1;
    std::vector<float> mSamples;
    int Frames() const { return mChannels > 0 ? int(mSamples.size()) / mChannels : 0; }
};

// The effect named by a SOUND_ id, synthesised from its name; empty when no recipe fits.
Sound SynthesiseEffect(const std::string& id);

// Music track file names in track order: "feveranthem", "opening", "01" .. "12".
std::vector<std::string> MusicTrackNames();
// Track by index in that list: stereo, loopable (the end flows into the start).
Sound ComposeTrack(int index);

// Writes the sound as a CAF file with 16-bit PCM; false on failure.
bool WriteCaf(const std::string& path, const Sound& sound);

} // namespace Veze::Content
