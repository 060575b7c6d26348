// Waiting for a joinable thread.
#include "framework/app/Thread.h"

namespace Veze
{

bool Thread::IsRunning()
{
    if (!mRunning)
        mHandle.reset();
    return mRunning;
}

void Thread::WaitFor()
{
    while (IsRunning())
    {
        if (mHandle)
            pthread_join(*mHandle, nullptr);
        // A joined thread has ended: clearing the flag keeps the wait from joining it twice.
        mRunning = false;
    }
}

} // namespace Veze
