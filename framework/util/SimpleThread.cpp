// Priority conversion and detached thread start.
#include "framework/util/SimpleThread.h"

#include "framework/util/Log.h"

#include <sched.h>

#include <memory>

namespace Veze
{

// -1 means not recorded yet; 0 cannot serve for that because it can be a real priority.
int CSimpleThread::sInitialPriority = -1;
int CSimpleThread::sMinPriority = -1;
int CSimpleThread::sMaxPriority = -1;

namespace
{

// What the new thread needs; owned by the thread, because the CDetachedThread may be gone
// before the thread starts.
struct DetachedStart
{
    CDetachedThread::ThreadFunction function;
    void* argument;
    int priority;
};

void ApplyPriority(int priority)
{
    int policy = 0;
    sched_param param = {};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
        return;
    // Only the number changes and the thread keeps its policy. A refusal by the system is ignored,
    // so the thread runs on at its old priority.
    param.sched_priority = priority;
    pthread_setschedparam(pthread_self(), policy, &param);
}

// The thread sets its own priority, so no other thread touches a handle that may already have
// ended.
void* RunDetached(void* data)
{
    // Takes over the record that the constructor released, so it is freed once the function
    // returns.
    const std::unique_ptr<DetachedStart> start(static_cast<DetachedStart*>(data));
    ApplyPriority(start->priority);
    start->function(start->argument);
    return nullptr;
}

} // namespace

void CSimpleThread::StaticInit()
{
    if (sInitialPriority >= 0)
        return;
    int policy = 0;
    sched_param param = {};
    pthread_getschedparam(pthread_self(), &policy, &param);
    sInitialPriority = param.sched_priority;
    sMinPriority = sched_get_priority_min(policy);
    sMaxPriority = sched_get_priority_max(policy);
}

int CSimpleThread::PriorityConvert(float priority)
{
    StaticInit();
    const auto initial = static_cast<float>(sInitialPriority);
    if (priority >= 1.0f)
    {
        float above = priority - 1.0f;
        if (above > 1.0f)
            above = 1.0f;
        // With an initial priority of 20 in a range of 1 to 99, 1.5 gives 20 + 0.5 x 79 = 59.5,
        // cut to 59; on the lower branch 0.5 gives 1 + 0.5 x 19 = 10.5, cut to 10.
        return static_cast<int>(initial + above * (static_cast<float>(sMaxPriority) - initial));
    }
    if (priority < 0.0f)
        priority = 0.0f;
    const auto lowest = static_cast<float>(sMinPriority);
    return static_cast<int>(lowest + priority * (initial - lowest));
}

void CSimpleThread::SetPriority(float priority)
{
    ApplyPriority(PriorityConvert(priority));
}

CDetachedThread::CDetachedThread(ThreadFunction function, void* argument, float priority)
{
    // The conversion runs on the creating thread, so if nothing was recorded before, it is this
    // thread's priority that becomes 1.0.
    auto start = std::make_unique<DetachedStart>(
        DetachedStart{function, argument, CSimpleThread::PriorityConvert(priority)});
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    mStarted = pthread_create(&mThread, &attributes, &RunDetached, start.get()) == 0;
    // On success the record belongs to the new thread, which may already have freed it; release
    // only forgets the pointer. On failure the unique_ptr frees it.
    if (mStarted)
        start.release();
    else
        Log(LogLevel::Error, "app", "CDetachedThread: the thread could not be created");
    pthread_attr_destroy(&attributes);
}

} // namespace Veze
