// The shared image cache: keys, "!" names, failed loads, clean-up on the next tick, and the
// references to images outside the cache.
#include "framework/app/SharedImageCache.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/platform/host/HostServices.h"
#include "tests/framework/app/CountedImage.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

using Test::CountedImage;

class SharedImageCacheTest : public ::testing::Test
{
protected:
    // Declared before the cache, which deletes its images last.
    std::vector<std::string> mLoads;
    std::vector<PixelFormat> mFormats;
    int mDeleted = 0;
    SharedImageCache mCache{[this](const std::string& path, PixelFormat format) -> DDImage*
                            {
                                mLoads.push_back(path);
                                mFormats.push_back(format);
                                if (path.find("missing") != std::string::npos)
                                    return nullptr;
                                return new CountedImage(&mDeleted);
                            }};
};

// The loader gets the name as it was written, while the entry is found whatever the case, so the
// second request adds a reference and no load. The second text argument is part of the key:
// "small" makes a separate entry and reads the file again.
TEST_F(SharedImageCacheTest, NamesShareAnEntryWhateverTheirCaseAndLoadOnce)
{
    bool isNew = false;
    SharedImageRef first = mCache.GetSharedImage("images/Ball.png", PixelFormat_RGBA4444, "", &isNew);
    EXPECT_TRUE(isNew);
    SharedImageRef second = mCache.GetSharedImage("IMAGES/BALL.PNG", "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<DDImage*>(first), static_cast<DDImage*>(second));
    EXPECT_EQ(mLoads, std::vector<std::string>{"images/Ball.png"});
    EXPECT_EQ(mFormats, std::vector<PixelFormat>{PixelFormat_RGBA4444});
    EXPECT_STREQ(static_cast<DDImage*>(first)->mFilePath, "IMAGES/BALL.PNG");
    EXPECT_EQ(first.mSharedImage->mRefCount, 2);

    SharedImageRef other = mCache.GetSharedImage("images/ball.png", "small", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(static_cast<DDImage*>(other), static_cast<DDImage*>(first));
    EXPECT_EQ(mLoads.size(), 2u);
}

// A null isNew is accepted when the caller does not care.
TEST_F(SharedImageCacheTest, BangNamesGetAnEmptyImageWithoutReadingAFile)
{
    SharedImageRef ref = mCache.GetSharedImage("!target", "", nullptr);
    ASSERT_NE(static_cast<DDImage*>(ref), nullptr);
    EXPECT_EQ(static_cast<DDImage*>(ref)->GetWidth(), 0);
    EXPECT_TRUE(mLoads.empty());
}

TEST_F(SharedImageCacheTest, AFailedLoadIsReportedOnceUntilCleanedAway)
{
    // A failed load still leaves an entry, one without an image, and this is what keeps the second
    // request from loading and reporting again. The inner block lets both references go, so the
    // clean-up can erase the entry and a later request tries the file once more.
    testing::internal::CaptureStdout();
    {
        SharedImageRef ref = mCache.GetSharedImage("missing.png", "", nullptr);
        EXPECT_EQ(static_cast<DDImage*>(ref), nullptr);
        SharedImageRef again = mCache.GetSharedImage("missing.png", "", nullptr);
        EXPECT_EQ(static_cast<DDImage*>(again), nullptr);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR Image not loaded: missing.png\n");
    EXPECT_EQ(mLoads.size(), 1u);
    mCache.CleanSharedImages();
    EXPECT_TRUE(mCache.mSharedImageMap.empty());
    EXPECT_EQ(mDeleted, 0);

    // Captured only to keep the repeated error message out of the test output.
    testing::internal::CaptureStdout();
    SharedImageRef later = mCache.GetSharedImage("missing.png", "", nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mLoads.size(), 2u);
}

TEST_F(SharedImageCacheTest, ReleasedImagesStayUntilTheNextCleanUp)
{
    SharedImageRef kept = mCache.GetSharedImage("kept.png", "", nullptr);
    {
        SharedImageRef ref = mCache.GetSharedImage("a.png", "", nullptr);
        EXPECT_FALSE(mCache.mSharedImagesDirty);
    }
    // Dropping the last reference only raises this flag. The image stays until a clean-up and can
    // be taken back without a load.
    EXPECT_TRUE(mCache.mSharedImagesDirty);
    SharedImageRef back = mCache.GetSharedImage("a.png", "", nullptr);
    // Two loads in all: kept.png once and a.png once.
    EXPECT_EQ(mLoads.size(), 2u);
    mCache.CleanSharedImages();
    EXPECT_EQ(mDeleted, 0);
    // The clean-up clears the flag even when it finds nothing to erase, because a.png has a
    // reference again.
    EXPECT_FALSE(mCache.mSharedImagesDirty);

    back.Release();
    mCache.CleanSharedImages();
    EXPECT_EQ(mDeleted, 1);
    EXPECT_EQ(mCache.mSharedImageMap.size(), 1u);
    EXPECT_NE(static_cast<DDImage*>(kept), nullptr);
}

// The loading thread lets its last reference go while the main thread's clean-up runs: the
// entry may be erased the moment its count reaches 0 (a fault ThreadSanitizer names at once).
TEST_F(SharedImageCacheTest, ALastReferenceLetGoOnAnotherThreadLeavesTheEntryToTheCleanUp)
{
    // Another image let go first: the next clean-up erases every entry without a reference.
    mCache.GetSharedImage("other.png", "", nullptr);
    SharedImage* entry = nullptr;
    std::thread loader;
    {
        SharedImageRef ref = mCache.GetSharedImage("a.png", "", nullptr);
        entry = ref.mSharedImage;
        // The copy is made before ref leaves its block, so the count goes from 2 to 1 and reaches
        // 0 only on the loader thread.
        loader = std::thread([held = ref]() mutable { held.Release(); });
    }
    // The entry can be read here because only this thread runs the clean-up that erases it. After
    // the next call the pointer must not be used.
    while (entry->mRefCount.load() != 0)
        std::this_thread::yield();
    // The loader may still be inside Release at this point, so Release must not touch the entry
    // once it has lowered the count. The flag was already raised by other.png, so the clean-up
    // runs however far the loader has come.
    mCache.CleanSharedImages();
    loader.join();
    EXPECT_TRUE(mCache.mSharedImageMap.empty());
    EXPECT_EQ(mDeleted, 2);
}

TEST_F(SharedImageCacheTest, CleanUpLooksAtNothingWhileTheFlagIsClear)
{
    // Puts an entry with no references straight into the map, under its upper-case key, without
    // raising the flag. The first clean-up therefore skips it, and the second, with the flag set
    // by hand, deletes its image.
    SharedImage& entry = mCache.mSharedImageMap[{"LOOSE", ""}];
    entry.mImage = new CountedImage(&mDeleted);
    mCache.CleanSharedImages();
    EXPECT_EQ(mCache.mSharedImageMap.size(), 1u);
    mCache.mSharedImagesDirty = true;
    mCache.CleanSharedImages();
    EXPECT_TRUE(mCache.mSharedImageMap.empty());
    EXPECT_EQ(mDeleted, 1);
}

TEST_F(SharedImageCacheTest, SetSharedImageKeepsTheEntryThatIsThere)
{
    // Becomes the cache's to delete once the entry is made.
    auto* mine = new CountedImage(&mDeleted);
    bool isNew = false;
    SharedImageRef set = mCache.SetSharedImage("made", "v", mine, &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(static_cast<DDImage*>(set), mine);

    int secondDeleted = 0;
    // Lives on the stack, so the cache must not keep or delete it. When isNew comes back false,
    // the image passed in still belongs to the caller.
    CountedImage second(&secondDeleted);
    // Both parts of the key ignore case: "MADE" with "V" finds "made" with "v".
    SharedImageRef again = mCache.SetSharedImage("MADE", "V", &second, &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<DDImage*>(again), mine);
    EXPECT_TRUE(mLoads.empty());
}

TEST_F(SharedImageCacheTest, UnsharedImagesShowThroughCopiesButNotAssignments)
{
    SharedImageRef shared = mCache.GetSharedImage("a.png", "", nullptr);
    int deleted = 0;
    SharedImageRef holder;
    // Assigning the entry itself counts as a reference like any other.
    holder = shared.mSharedImage;
    auto* outside = new CountedImage(&deleted);
    SharedImageRef loose;
    loose = static_cast<MemoryImage*>(outside);
    // An image from outside the cache is deleted by Release only when this is set. The copy below
    // shows the same image but does not take the flag over, so exactly one reference deletes it.
    loose.mOwnsUnshared = true;

    SharedImageRef copy(loose);
    EXPECT_EQ(static_cast<Image*>(copy), outside);
    EXPECT_FALSE(copy.mOwnsUnshared);
    SharedImageRef assigned;
    assigned = holder;
    EXPECT_EQ(static_cast<Image*>(assigned), static_cast<Image*>(shared));
    // An outside image is reached as a MemoryImage; asking for a DDImage gives null.
    EXPECT_EQ(static_cast<DDImage*>(loose), nullptr);
    EXPECT_EQ(static_cast<MemoryImage*>(loose), outside);

    // The copy goes first, since its pointer would be left dangling once loose deletes the image.
    copy.Release();
    EXPECT_EQ(deleted, 0);
    loose.Release();
    EXPECT_EQ(deleted, 1);
    // The three are shared, holder and assigned.
    EXPECT_EQ(shared.mSharedImage->mRefCount, 3);
}

// What a clean-up does with a texture and its storage, and on which thread.
class StorageRecordingGL : public RecordingGLDispatch
{
public:
    void DeleteTextures(int n, const unsigned* names) override
    {
        // Notes the first name only, which is enough here because the test's images have one
        // texture each.
        Note("DeleteTextures " + std::to_string(names[0]));
        RecordingGLDispatch::DeleteTextures(n, names);
    }
    void Note(const std::string& event)
    {
        // The storage is released on a worker, so both lists grow together under the lock. Entry i
        // of mThreads belongs to entry i of mEvents.
        std::lock_guard lock(mLock);
        mEvents.push_back(event);
        mThreads.push_back(std::this_thread::get_id());
    }

    std::mutex mLock;
    std::vector<std::string> mEvents;
    std::vector<std::thread::id> mThreads;
};

// A large picture's texture storage is freed by a worker once its texture has gone, so that the
// frame that drops the picture does not hand the storage's pages back; a small picture, a texture
// the image does not own and a host that cannot hand the storage over free it with the texture.
TEST(SharedImageCacheStorageTest, ALargeTexturesStorageIsFreedByAWorkerAfterTheTexture)
{
    // 512 by 512 is already large enough and 512 by 511 is not. The export comes before the
    // deletion, because the storage has to be out before its texture goes. If the export gives
    // null, only the deletion follows; a texture the image does not own causes no call at all,
    // whatever its size.
    const struct
    {
        const char* mName;
        int mWidth;
        int mHeight;
        bool mOwnsTexture;
        bool mExports;
        std::vector<std::string> mEvents;
    } cases[] = {
        {"a 512 by 512 picture", 512, 512, true, true, {"Export 77", "DeleteTextures 77", "Release"}},
        {"a 1024 by 1024 picture", 1024, 1024, true, true, {"Export 77", "DeleteTextures 77", "Release"}},
        {"one pixel less", 512, 511, true, true, {"DeleteTextures 77"}},
        {"a texture it does not own", 1024, 1024, false, true, {}},
        {"storage that cannot be kept", 1024, 1024, true, false, {"Export 77", "DeleteTextures 77"}},
    };
    const std::thread::id main = std::this_thread::get_id();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        StorageRecordingGL gl;
        GLDispatch* const previous = SetGLDispatch(&gl);
        // Only its address matters, as the handle that Release has to bring back.
        int storage = 0;
        ThreadGLContextHooks& hooks = GetHostServices().mThreadGLContext;
        hooks.mExportTexture = [&](unsigned texture)
        {
            gl.Note("Export " + std::to_string(texture));
            return c.mExports ? static_cast<void*>(&storage) : nullptr;
        };
        hooks.mReleaseTextureStorage = [&](void* handle) { gl.Note(handle == &storage ? "Release" : "Release?"); };
        int deleted = 0;
        {
            SharedImageCache cache;
            auto* image = new CountedImage(&deleted);
            image->mWidth = c.mWidth;
            image->mHeight = c.mHeight;
            // A made-up name: the recording dispatch only has to report it back in the events.
            image->mTexture = 77;
            image->mOwnsTexture = c.mOwnsTexture;
            SharedImageRef ref = cache.SetSharedImage("sheet", "", image, nullptr);
            ref.Release();
            // Letting the reference go makes no graphics call; the work waits for the clean-up.
            ASSERT_TRUE(gl.mEvents.empty());
            cache.CleanSharedImages();
            EXPECT_EQ(deleted, 1);
            // The cache waits for its workers as it goes.
        }
        EXPECT_EQ(gl.mEvents, c.mEvents);
        for (size_t i = 0; i < gl.mEvents.size(); ++i)
        {
            SCOPED_TRACE(gl.mEvents[i]);
            // Compares two truths: the release must be off the main thread, and each other event
            // on it.
            EXPECT_EQ(gl.mThreads[i] == main, gl.mEvents[i] != "Release");
        }
        // The dispatch and the hooks are global but refer to locals of this turn, so both are put
        // back before those go.
        SetGLDispatch(previous);
        hooks = ThreadGLContextHooks();
    }
}

} // namespace
} // namespace Veze
