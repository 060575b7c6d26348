// Sound files for the audio tests.
#include "tests/support/SoundFiles.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Veze::Test
{

// The format, rate and channel count go to libsndfile unchecked, and channels must not be 0
// because the sample count is divided by it.
void WriteSoundFile(const std::string& path, int format, int sampleRate, int channels,
                    const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed open leaves no handle to ask, so sf_strerror takes null to give the library's last
    // open error.
    if (file == nullptr)
        throw std::runtime_error("cannot write sound " + path + ": " + sf_strerror(nullptr));
    // Only whole frames are written: 5 samples in 2 channels make 2 frames, and the fifth is
    // dropped.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    // The file is closed before this check, so the throw leaks no handle.
    if (written != frames)
        throw std::runtime_error("short write of " + path);
}

std::vector<float> Sine(int frames, float amplitude, float frequency, int sampleRate)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    return samples;
}

float Peak(const std::vector<float>& stereo, int channel, size_t first)
{
    float peak = 0.0f;
    // Starts at the channel's sample in frame first and steps a frame at a time: channel 1 from
    // frame 3 reads 7, 9, 11. A start past the end gives 0.
    for (size_t i = 2 * first + static_cast<size_t>(channel); i < stereo.size(); i += 2)
        peak = std::max(peak, std::fabs(stereo[i]));
    return peak;
}

} // namespace Veze::Test
