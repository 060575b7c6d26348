// The application's audio output.
#include "framework/sound/AudioOutput.h"

#include "framework/platform/host/HostServices.h"

namespace Veze
{

// Runs one device for several users: the first Acquire opens and starts it, the last Release only
// stops it, and the destructor closes it.
AudioOutput::AudioOutput(std::unique_ptr<AudioDevice> device)
    : mDevice(std::move(device)), mMixer(std::make_unique<Mixer>(mDevice->SampleRate()))
{
}

AudioOutput::~AudioOutput()
{
    if (mOpen)
        mDevice->Close();
}

std::shared_ptr<AudioOutput> AudioOutput::CreateDefault()
{
    return std::make_shared<AudioOutput>(CreateHostAudioDevice());
}

bool AudioOutput::Acquire()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mOpen)
    {
        // A failed open leaves the count untouched, so a later Acquire tries again.
        if (!mDevice->Open(mMixer.get()))
            return false;
        mOpen = true;
    }
    if (mUsers++ == 0)
        mDevice->Start();
    return true;
}

void AudioOutput::Release()
{
    std::lock_guard<std::mutex> guard(mLock);
    // A Release with no users left does nothing.
    if (mUsers > 0 && --mUsers == 0)
        mDevice->Stop();
}

bool AudioOutput::IsRunning() const
{
    return mDevice->IsRunning();
}

} // namespace Veze
