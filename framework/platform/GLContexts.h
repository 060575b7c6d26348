// The framework's access to the GL contexts: the main context of the GL view, the calling
// thread's current context, and further contexts that share the main one's textures and buffers,
// recycled through a pool (the loading thread draws its textures through one), or that share
// nothing, recycled through another.
#pragma once

#include <cstddef>
#include <list>

namespace Veze
{

class ContextList : public std::list<void*>
{
public:
    ~ContextList();
    // Releases every context of the list, then empties it.
    void purge();
};

// The pool of contexts given back; purged when it reaches 100.
extern ContextList gFreeContexts;
// The pool of staging contexts given back, purged the same way.
extern ContextList gFreeStagingContexts;
inline constexpr size_t kMaxFreeContexts = 100;

void* GetMainGLContext();
void SetCurrentGLContext(void* context);
void* GetCurrentGLContext();
// A pooled context, else a new one sharing the main context's objects.
void* CreateGLContext();
// Any context but the main one goes back to the pool (no longer current on this thread).
void DestroyGLContext(void* context);
// A staging context shares nothing with the others: a worker fills textures in it without the
// texture lock of the shared contexts, and they take the textures by their storage
// (Host::ExportTexture). A pooled one, else a new one; null when the host cannot hand textures over.
void* CreateStagingGLContext();
// Back to its pool (no longer current on this thread).
void DestroyStagingGLContext(void* context);

} // namespace Veze
