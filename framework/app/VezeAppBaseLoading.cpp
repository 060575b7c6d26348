// The loading thread: loads the bulk of the resources on a background thread with its own GL
// context while the main thread keeps running the frame loop, then hands completion back to the
// main thread's next tick.
#include "framework/app/VezeAppBase.h"

#include "framework/app/SimpleThread.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/NativeServices.h"
#include "framework/platform/host/HostServices.h"

#include <pthread.h>

namespace Veze
{
namespace
{

struct ThreadContext
{
    void* mGLContext = nullptr;
    void* mPool = nullptr;
};

void* LoadingThreadEntry(void* app)
{
    // The priority of the thread that first asked, the start-up thread before its raise.
    CSimpleThread::SetPriority(1.0f);
    VezeAppBase::LoadingThreadProcStub(app);
    return nullptr;
}

} // namespace

void VezeAppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    CSimpleThread::SetPriority(1.5f);
    mLoadingThreadStarted = true;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int status = pthread_create(&thread, &attributes, &LoadingThreadEntry, this);
    pthread_attr_destroy(&attributes);
    // A thread that could not be made never completes; nothing may wait for it.
    if (status != 0)
        mLoadingThreadStarted = false;
}

void VezeAppBase::LoadingThreadProcStub(void* arg)
{
    auto* app = static_cast<VezeAppBase*>(arg);
    void* context = CreateThreadContext();
    app->LoadingThreadProc();
    DestroyThreadContext(context);
    app->MarkLoadingThreadCompleted();
}

void VezeAppBase::MarkLoadingThreadCompleted()
{
    std::lock_guard lock(mLoadingMutex);
    mLoadingThreadCompleted.store(true, std::memory_order_release);
    mLoadingDone.notify_all();
}

void* VezeAppBase::CreateThreadContext()
{
    AutoCrit lock(GraphicsCritSect);
    auto* context = new ThreadContext;
    context->mPool = CreateAutoReleasePool();
    const auto& create = GetHostServices().mThreadGLContext.mCreateShared;
    if (create)
        context->mGLContext = create();
    return context;
}

void VezeAppBase::DestroyThreadContext(void* record)
{
    AutoCrit lock(GraphicsCritSect);
    auto* context = static_cast<ThreadContext*>(record);
    const auto& destroy = GetHostServices().mThreadGLContext.mFinishAndDestroy;
    if (destroy && context->mGLContext != nullptr)
        destroy(context->mGLContext);
    DestroyAutoReleasePool(context->mPool);
    delete context;
}

void VezeAppBase::WaitForLoadingThread()
{
    if (!mLoadingThreadStarted)
        return;
    std::unique_lock lock(mLoadingMutex);
    mLoadingDone.wait(lock, [this] { return mLoadingThreadCompleted.load(std::memory_order_acquire); });
}

double VezeAppBase::GetLoadingThreadProgress()
{
    if (mLoadingCompletedHandled)
        return 1.0;
    if (!mLoadingThreadStarted)
        return 0.0;
    const int count = mLoadingTaskCount;
    if (count == 0)
        return 0.0;
    const double progress = static_cast<double>(mLoadingTasksDone) / count;
    return progress > 1.0 ? 1.0 : progress;
}

} // namespace Veze
