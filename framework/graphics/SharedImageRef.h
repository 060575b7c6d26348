// Counted references to the entries of the application's shared image cache, or to an image held
// outside the cache. The counts change on the loading thread and the main thread without a lock,
// so they are atomic; an entry whose count drops to 0 marks its cache for the next clean-up.
#pragma once

#include "framework/graphics/MemoryImage.h"

#include <atomic>
#include <utility>

namespace Veze
{

struct SharedImage
{
    DDImage* mImage = nullptr; // owned by the cache
    std::atomic<int> mRefCount{0};
    // The clean-up flag of the cache that holds the entry, set when the entry is made; null for
    // an entry outside a cache.
    std::atomic<bool>* mCacheDirty = nullptr;
};

class SharedImageRef
{
public:
    SharedImageRef() = default;
    // Refers to the other's entry and shows its unshared image, which this reference does not own.
    SharedImageRef(const SharedImageRef& other)
        : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage)
    {
        AddRef();
    }
    SharedImageRef(SharedImage* entry) : mSharedImage(entry) { AddRef(); }
    ~SharedImageRef() { Release(); }

    // Takes over only the other's entry.
    SharedImageRef& operator=(const SharedImageRef& other)
    {
        if (this != &other)
        {
            SharedImage* entry = other.mSharedImage;
            Release();
            mSharedImage = entry;
            AddRef();
        }
        return *this;
    }
    SharedImageRef& operator=(SharedImage* entry)
    {
        Release();
        mSharedImage = entry;
        AddRef();
        return *this;
    }
    // Holds the image outside the cache; it is deleted on release when mOwnsUnshared is set.
    SharedImageRef& operator=(MemoryImage* image)
    {
        Release();
        mUnsharedImage = image;
        return *this;
    }

    void Release()
    {
        if (mOwnsUnshared)
            delete mUnsharedImage;
        mUnsharedImage = nullptr;
        SharedImage* const entry = std::exchange(mSharedImage, nullptr);
        if (entry == nullptr)
            return;
        // Read while this reference keeps the entry: once the count is 0 another thread's
        // clean-up may erase it.
        std::atomic<bool>* const cacheDirty = entry->mCacheDirty;
        if (--entry->mRefCount == 0 && cacheDirty != nullptr)
            cacheDirty->store(true);
    }

    operator MemoryImage*() const { return mUnsharedImage != nullptr ? mUnsharedImage : EntryImage(); }
    operator Image*() const { return static_cast<MemoryImage*>(*this); }
    MemoryImage* operator->() const { return *this; }
    operator DDImage*() const { return EntryImage(); }

    SharedImage* mSharedImage = nullptr; // not owned
    MemoryImage* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;

private:
    void AddRef()
    {
        if (mSharedImage != nullptr)
            ++mSharedImage->mRefCount;
    }
    DDImage* EntryImage() const { return mSharedImage != nullptr ? mSharedImage->mImage : nullptr; }
};

} // namespace Veze
