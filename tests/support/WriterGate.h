// Holds a file writer's thread inside a job until Open is called, so that what is queued behind it
// stays queued while a test looks. A gate never opened lets the writer go after a minute, so that
// a test that waits for the writer while holding it fails instead of hanging.
#pragma once

#include "framework/util/FileWriter.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Veze::Test
{

class WriterGate
{
public:
    void Hold(FileWriter& writer)
    {
        writer.Run(
            [this]
            {
                std::unique_lock<std::mutex> hold(mMutex);
                mOpened.wait_for(hold, std::chrono::minutes(1), [this] { return mOpen; });
            });
    }
    void Open()
    {
        const std::lock_guard<std::mutex> hold(mMutex);
        mOpen = true;
        mOpened.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mOpened;
    bool mOpen = false;
};

} // namespace Veze::Test
