// Thread priorities on the framework's own scale, and the detached worker thread that the loading
// thread and the content-update worker run on.
//
// The scale runs from 0.0 (the lowest priority of the scheduling policy) through 1.0 (the
// priority of the first thread that asked, normally the start-up thread) to 2.0 (the highest);
// values beyond are clamped.
#pragma once

#include <pthread.h>

namespace Veze
{

class CSimpleThread
{
public:
    CSimpleThread() = delete;

    // Records the calling thread's priority and its policy's range, once: later calls do nothing
    // while sInitialPriority is not negative.
    static void StaticInit();
    // The platform priority for a value on the framework's scale.
    static int PriorityConvert(float priority);
    // Moves the calling thread to the given priority on the framework's scale.
    static void SetPriority(float priority);

    static int sInitialPriority;
    static int sMinPriority;
    static int sMaxPriority;
};

// Starts function(argument) on a new detached thread at the given priority. Nothing can wait for
// the thread; the object may be destroyed at once without affecting it.
class CDetachedThread
{
public:
    using ThreadFunction = void (*)(void*);

    CDetachedThread(ThreadFunction function, void* argument, float priority);
    CDetachedThread(const CDetachedThread&) = delete;
    CDetachedThread& operator=(const CDetachedThread&) = delete;

    // False when the platform could not create the thread: the function never runs.
    bool IsStarted() const { return mStarted; }

private:
    pthread_t mThread = {};
    bool mStarted = false;
};

} // namespace Veze
