// The loading thread: loads the bulk of the resources on a background thread with its own GL
// context while the main thread keeps running the frame loop, then hands completion back to the
// main thread's next tick.
#include "framework/app/VezeAppBase.h"

#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/SimpleThread.h"

namespace Veze
{
namespace
{

struct ThreadContext
{
    void* mGLContext = nullptr;
    void* mPool = nullptr;
};

} // namespace

void VezeAppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    CSimpleThread::SetPriority(1.5f);
    mLoadingThreadStarted = true;
    // At 1.0: the priority of the thread that first asked, the start-up thread before its raise.
    // The handle goes at once; the thread runs on.
    const CDetachedThread thread(&VezeAppBase::LoadingThreadProcStub, this, 1.0f);
    // A thread that could not be made never completes; nothing may wait for it.
    if (!thread.IsStarted())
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
