// Cost of the sound-effect mixer: 32 looping voices at playback rates between 0.5 and 1.1 (so
// every one is resampled), panned across the field, mixed for one second of 44.1 kHz stereo on the
// headless output. core_fraction is the share of one core that real-time playback costs. Also the
// cost of freeing the sounds of stopped voices, as a quit does.
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/CoreAudioSoundManager.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace
{

std::string WriteBlip()
{
    const std::string path = (std::filesystem::temp_directory_path() / "daraduvov-bench-blip.wav").string();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<short> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(
            8000.0 * std::sin(2.0 * std::numbers::pi * 523.0 * static_cast<double>(i) / 44100.0));
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return path;
}

void BM_MixThirtyTwoResampledVoices(benchmark::State& state)
{
    const std::string path = WriteBlip();
    auto device = std::make_unique<Veze::HeadlessAudioDevice>(44100);
    Veze::HeadlessAudioDevice* headless = device.get();
    auto output = std::make_shared<Veze::AudioOutput>(std::move(device));
    Veze::CoreAudioSoundManager manager(output);
    manager.Enable(true);
    manager.LoadSound(0, path);
    for (int voice = 0; voice < Veze::SoundManager::kMaxChannels; ++voice)
    {
        Veze::SoundInstance* instance = manager.GetSoundInstance(0);
        instance->AdjustPitch(-12.0 + 13.6 * voice / 31.0);
        instance->SetPan(-10000 + 625 * voice);
        instance->SetVolume(0.1);
        instance->Play(true, true);
    }
    constexpr int kFrames = 44100;
    constexpr int kCycle = 1024;
    std::vector<float> out(2 * kCycle);
    headless->Render(out.data(), kCycle);
    for (auto _ : state)
    {
        for (int done = 0; done < kFrames; done += kCycle)
            headless->Render(out.data(), std::min(kCycle, kFrames - done));
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration is one second of audio, so seconds per iteration is the share of a core.
    state.counters["core_fraction"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    manager.Enable(false);
    std::filesystem::remove(path);
}

// The sounds freed as the game quits: eight sounds on 32 voices, every voice stopped, then each
// sound freed while the output runs and renders nothing (as on the headless host, or a render
// thread that is late).
void BM_FreeSoundsOfStoppedVoices(benchmark::State& state)
{
    const std::string path = WriteBlip();
    auto output = std::make_shared<Veze::AudioOutput>(std::make_unique<Veze::HeadlessAudioDevice>(44100));
    Veze::CoreAudioSoundManager manager(output);
    manager.Enable(true);
    constexpr unsigned kSounds = 8;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (unsigned id = 0; id < kSounds; ++id)
            manager.LoadSound(id, path);
        for (int voice = 0; voice < Veze::SoundManager::kMaxChannels; ++voice)
            manager.GetSoundInstance(static_cast<unsigned>(voice) % kSounds)->Play(false, true);
        manager.StopAllSounds();
        state.ResumeTiming();
        manager.ReleaseSounds();
    }
    manager.Enable(false);
    std::filesystem::remove(path);
}

} // namespace

// Target: core_fraction under 0.05 (32 voices take under 5% of one core in real time).
BENCHMARK(BM_MixThirtyTwoResampledVoices)->Unit(benchmark::kMillisecond);
// Target: well under a millisecond; nothing waits for the render thread.
BENCHMARK(BM_FreeSoundsOfStoppedVoices)->Unit(benchmark::kMicrosecond);
