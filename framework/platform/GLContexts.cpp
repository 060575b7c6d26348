// Main, current and pooled GL contexts through the shell's host.
#include "framework/platform/GLContexts.h"

#include "framework/platform/AppController.h"
#include "framework/platform/EAGLView.h"
#include "framework/platform/host/Host.h"

#include <mutex>

namespace Veze
{

ContextList gFreeContexts;
ContextList gFreeStagingContexts;

namespace
{

// Threads take and give back pooled contexts without the graphics lock (the pictures read ahead
// make their textures on workers while the main thread draws).
std::mutex gFreeContextsLock;

Host* CurrentHost()
{
    return gAppController != nullptr ? &gAppController->host() : nullptr;
}

void* TakePooled(ContextList& pool)
{
    std::lock_guard lock(gFreeContextsLock);
    if (pool.empty())
        return nullptr;
    void* context = pool.front();
    pool.pop_front();
    return context;
}

void GiveBack(ContextList& pool, void* context)
{
    if (GetCurrentGLContext() == context)
        SetCurrentGLContext(nullptr);
    std::lock_guard lock(gFreeContextsLock);
    pool.push_back(context);
    if (pool.size() >= kMaxFreeContexts)
        pool.purge();
}

} // namespace

ContextList::~ContextList()
{
    purge();
}

void ContextList::purge()
{
    Host* host = CurrentHost();
    if (host != nullptr)
    {
        for (void* context : *this)
            host->DestroyGLContext(context);
    }
    clear();
}

void* GetMainGLContext()
{
    // Asked each time: the view (and so the main context) belongs to the shell that runs now.
    if (gAppController == nullptr || gAppController->eaglView() == nullptr)
        return nullptr;
    return gAppController->eaglView()->context();
}

void SetCurrentGLContext(void* context)
{
    if (Host* host = CurrentHost())
        host->MakeCurrent(context);
}

void* GetCurrentGLContext()
{
    Host* host = CurrentHost();
    return host != nullptr ? host->GetCurrentContext() : nullptr;
}

void* CreateGLContext()
{
    if (void* context = TakePooled(gFreeContexts))
        return context;
    Host* host = CurrentHost();
    return host != nullptr ? host->CreateGLContext(GetMainGLContext()) : nullptr;
}

void DestroyGLContext(void* context)
{
    if (context == nullptr || context == GetMainGLContext())
        return;
    GiveBack(gFreeContexts, context);
}

void* CreateStagingGLContext()
{
    Host* host = CurrentHost();
    if (host == nullptr || !host->CanHandOverTextures())
        return nullptr;
    if (void* context = TakePooled(gFreeStagingContexts))
        return context;
    return host->CreateGLContext(nullptr);
}

void DestroyStagingGLContext(void* context)
{
    if (context != nullptr)
        GiveBack(gFreeStagingContexts, context);
}

} // namespace Veze
