// The loading screen's frames while the loading thread binds its groups: the screen's first
// frames read image handles that the thread is storing at the same time. ThreadSanitizer
// (scripts/test --tsan) sees every store and read of them; the test build checks the outcome.
#include "framework/graphics/Graphics.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "game/screens/LoadingScreen.h"
#include "tests/game/kit/FakeResourceManager.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace Veze
{
namespace
{

class LoadingScreenThreadsTest : public Test::ScreensFixture
{
protected:
    LoadingScreenThreadsTest()
    {
        UnbindResourcesByName("Dialog");
        LoadingScreen::ResetTickStart();
        AdvanceMilliseconds(1);
        mScreen = std::make_unique<LoadingScreen>(mApp, mApp, mApp, mApp, mApp, mApp, mApp.Position(),
                                                  mApp.Settings());
    }
    ~LoadingScreenThreadsTest() override
    {
        mScreen.reset();
        UnbindResourcesByName("Dialog");
    }

    std::unique_ptr<LoadingScreen> mScreen;
};

// The dialog pictures are among the screen's warm-up pictures and in a group the loading thread
// binds. The frames drawn while it binds, and the one after it has bound (a flag that orders
// nothing about the handles themselves), read those handles: only the handles' own atomic stores
// and reads order them.
TEST_F(LoadingScreenThreadsTest, FramesDrawnWhileTheLoadingThreadBindsReadItsHandles)
{
    Veze::Test::FakeResourceManager manager;
    const ResourceGroupInfo* dialog = nullptr;
    for (const ResourceGroupInfo& group : gResourceGroups)
        if (std::strcmp(group.mName, "Dialog") == 0)
            dialog = &group;
    ASSERT_NE(dialog, nullptr);
    for (const ResourceGroupMember& member : dialog->mMembers)
        manager.LoadAtlas(GetStringIdById(member.mId));
    ASSERT_EQ(IMAGE_DIALOG, nullptr);
    Image* const expected = manager.mAtlases.at("IMAGE_DIALOG").mImage;
    ASSERT_NE(expected, nullptr);

    std::atomic<bool> bound = false;
    bool extracted = false;
    std::thread loading(
        [&]
        {
            extracted = ExtractResourcesByName(&manager, "Dialog", false);
            bound.store(true, std::memory_order_relaxed);
        });
    Graphics g;
    while (!bound.load(std::memory_order_relaxed))
    {
        mScreen->PreflightNextImage(&g);
        std::this_thread::yield();
    }
    // A frame after the binding, unordered with it but for the handles.
    mScreen->PreflightNextImage(&g);
    loading.join();

    EXPECT_TRUE(extracted);
    EXPECT_EQ(BoundImage(IMAGE_DIALOG), expected);
}

} // namespace
} // namespace Veze
