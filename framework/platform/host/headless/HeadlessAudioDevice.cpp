// The headless audio output.
#include "framework/platform/host/headless/HeadlessAudioDevice.h"

#include <algorithm>

namespace Veze
{

// Renders sound on the thread that asks for it: Start and Stop flip the running flag under the
// lock that Render holds for a whole call. With a null callback Open fails and Start leaves the
// device stopped.
bool HeadlessAudioDevice::Open(AudioRenderCallback* callback)
{
    mCallback = callback;
    return callback != nullptr;
}

void HeadlessAudioDevice::Close()
{
    // Stop waits for a Render in progress, so the callback is not cleared while it runs.
    Stop();
    mCallback = nullptr;
}

void HeadlessAudioDevice::Start()
{
    std::lock_guard<std::mutex> guard(mRenderLock);
    mRunning = mCallback != nullptr;
}

void HeadlessAudioDevice::Stop()
{
    std::lock_guard<std::mutex> guard(mRenderLock);
    mRunning = false;
}

bool HeadlessAudioDevice::Render(float* out, int frames)
{
    std::lock_guard<std::mutex> guard(mRenderLock);
    if (!mRunning)
    {
        std::fill(out, out + 2 * frames, 0.0f);
        return false;
    }
    mCallback->RenderAudio(out, frames);
    return true;
}

} // namespace Veze
