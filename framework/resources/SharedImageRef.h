// Counted references to the entries of the shared image cache. This is the least the game's
// resource binding needs: an entry with its image and count, and a reference that counts and
// converts to the image. The cache itself and the references to images held outside it belong
// to the application object.
#pragma once

namespace Veze
{

class Image;

struct SharedImage
{
    Image* mImage = nullptr; // owned by the cache
    int mRefCount = 0;
};

class SharedImageRef
{
public:
    SharedImageRef() = default;
    SharedImageRef(SharedImage* entry) : mSharedImage(entry)
    {
        if (mSharedImage != nullptr)
            ++mSharedImage->mRefCount;
    }
    SharedImageRef(const SharedImageRef& other) : SharedImageRef(other.mSharedImage) {}
    SharedImageRef& operator=(const SharedImageRef& other)
    {
        if (this != &other)
        {
            Release();
            mSharedImage = other.mSharedImage;
            if (mSharedImage != nullptr)
                ++mSharedImage->mRefCount;
        }
        return *this;
    }
    ~SharedImageRef() { Release(); }

    void Release()
    {
        if (mSharedImage != nullptr)
            --mSharedImage->mRefCount;
        mSharedImage = nullptr;
    }

    operator Image*() const { return mSharedImage != nullptr ? mSharedImage->mImage : nullptr; }

    SharedImage* mSharedImage = nullptr; // not owned
};

} // namespace Veze
