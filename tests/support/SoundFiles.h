// Sound files for the audio tests, written with libsndfile, and small signal helpers.
#pragma once

#include <string>
#include <vector>

namespace Veze::Test
{

// Writes interleaved samples (-1..1) as a sound file; format is a libsndfile format word.
void WriteSoundFile(const std::string& path, int format, int sampleRate, int channels,
                    const std::vector<float>& samples);
// A mono sine of the given amplitude and length.
std::vector<float> Sine(int frames, float amplitude, float frequency = 441.0f, int sampleRate = 44100);
// The largest absolute value of one channel of interleaved stereo frames, from frame first on.
float Peak(const std::vector<float>& stereo, int channel, size_t first = 0);

} // namespace Veze::Test
