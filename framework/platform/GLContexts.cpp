// Main, current and pooled GL contexts through the shell's host.
#include "framework/platform/GLContexts.h"

#include "framework/platform/AppController.h"
#include "framework/platform/EAGLView.h"
#include "framework/platform/host/Host.h"

#include <mutex>

namespace Veze
{

ContextList gFreeContexts;

namespace
{

// Threads take and give back pooled contexts without the graphics lock (the pictures read ahead
// make their textures on workers while the main thread draws).
std::mutex gFreeContextsLock;

Host* CurrentHost()
{
    return gAppController != nullptr ? &gAppController->host() : nullptr;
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
    {
        std::lock_guard lock(gFreeContextsLock);
        if (!gFreeContexts.empty())
        {
            void* context = gFreeContexts.front();
            gFreeContexts.pop_front();
            return context;
        }
    }
    Host* host = CurrentHost();
    return host != nullptr ? host->CreateGLContext(GetMainGLContext()) : nullptr;
}

void DestroyGLContext(void* context)
{
    if (context == nullptr || context == GetMainGLContext())
        return;
    if (GetCurrentGLContext() == context)
        SetCurrentGLContext(nullptr);
    std::lock_guard lock(gFreeContextsLock);
    gFreeContexts.push_back(context);
    if (gFreeContexts.size() >= kMaxFreeContexts)
        gFreeContexts.purge();
}

} // namespace Veze
