// The SDL audio output on SDL's dummy driver (set by CTest): the callback runs on SDL's thread
// while started and never after Stop returns; the sound-effect mixer plays through it.
#include "framework/platform/host/sdl/SdlAudioDevice.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace Veze
{
namespace
{

// A guard against a driver that never calls back; the tests wait on progress, not on time.
bool WaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct CountingCallback : AudioRenderCallback
{
    void RenderAudio(float* out, int frames) override
    {
        std::fill(out, out + 2 * frames, 0.0f);
        ++mCalls;
    }
    std::atomic<int> mCalls{0};
};

TEST(SdlAudioDevice, CallsBackWhileStartedOnly)
{
    std::unique_ptr<AudioDevice> device = CreateSdlAudioDevice();
    CountingCallback callback;
    if (!device->Open(&callback))
        GTEST_SKIP() << "no SDL audio driver";
    EXPECT_EQ(device->SampleRate(), 44100);
    EXPECT_FALSE(device->IsRunning());
    device->Start();
    EXPECT_TRUE(device->IsRunning());
    EXPECT_TRUE(WaitFor([&] { return callback.mCalls >= 2; }));
    device->Stop();
    EXPECT_FALSE(device->IsRunning());
    const int calls = callback.mCalls;
    std::this_thread::yield();
    EXPECT_EQ(callback.mCalls, calls);
    device->Close();
}

TEST(SdlAudioDevice, SoundEffectsPlayToTheirEndOnTheDevicesThread)
{
    Veze::Test::TempDir dir("sdl");
    const std::string path = dir.File("blip.wav");
    Veze::Test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1,
                               Veze::Test::Sine(2205, 0.5f));
    CoreAudioSoundManager manager(std::make_shared<AudioOutput>(CreateSdlAudioDevice()));
    manager.Enable(true);
    if (!manager.Initialized())
        GTEST_SKIP() << "no SDL audio driver";
    ASSERT_TRUE(manager.LoadSound(1, path));
    SoundInstance* held = manager.GetSoundInstance(1);
    ASSERT_NE(held, nullptr);
    held->Play(false, false);
    EXPECT_TRUE(WaitFor([&] { return !held->IsPlaying(); }));
    EXPECT_TRUE(WaitFor([&] { return held->IsDormant(); })) << "dormant after the cycle that saw it finish";
    held->Release();
    SoundInstance* loop = manager.GetSoundInstance(1);
    loop->Play(true, true);
    manager.ReleaseSound(1);
    EXPECT_EQ(manager.GetNumSounds(), 0);
    manager.Enable(false);
}

} // namespace
} // namespace Veze
