// The GL view's surface and the pool of shared contexts on the headless host.
#include "framework/platform/GLContexts.h"
#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/platform/AppController.h"
#include "framework/platform/EAGLView.h"
#include "framework/platform/host/GLESDispatch.h"
#include "framework/platform/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

class GLContextsTest : public testing::Test
{
protected:
    GLContextsTest() : mShell(mHost, AppEntryPoints{})
    {
        mShell.applicationDidFinishLaunching();
        mView = std::make_unique<GameView>(mHost, AppController::mainScreenBounds(), kEAGLColorFormatRGB565);
        mShell.mView = mView.get();
        // The dispatch is created but not installed; a test that needs real GL calls passes it to
        // SetGLDispatch itself.
        mDispatch = CreateGLESDispatch(&GetProcAddress);
    }
    ~GLContextsTest() override
    {
        gFreeContexts.purge();
        // Must happen before the members go: the installed dispatch may be mDispatch, and the
        // global pointer would outlive it.
        SetGLDispatch(mPrevious);
        mView.reset();
        mShell.mView = nullptr;
    }

    // Static, so that it can be passed as a plain function pointer; it finds the host through the
    // global controller instead of the fixture.
    static void* GetProcAddress(const char* name) { return gAppController->host().GetGLProcAddress(name); }

    HeadlessHost mHost;
    AppController mShell;
    std::unique_ptr<GameView> mView;
    std::unique_ptr<GLDispatch> mDispatch;
    // What SetGLDispatch returned at a test's first install, put back by the destructor.
    GLDispatch* mPrevious = nullptr;
};

TEST_F(GLContextsTest, ContextsGoBackToThePoolUntilItHoldsAHundred)
{
    ASSERT_NE(mView->context(), nullptr) << "no EGL surfaceless display";
    EXPECT_EQ(GetMainGLContext(), mView->context());

    void* context = CreateGLContext();
    ASSERT_NE(context, nullptr);
    SetCurrentGLContext(context);
    EXPECT_EQ(GetCurrentGLContext(), context);
    DestroyGLContext(context);
    // Giving back the current context also makes it no longer current; it then waits in the pool
    // instead of being destroyed.
    EXPECT_EQ(GetCurrentGLContext(), nullptr);
    EXPECT_EQ(gFreeContexts.size(), 1u);
    EXPECT_EQ(CreateGLContext(), context); // recycled
    EXPECT_TRUE(gFreeContexts.empty());

    // The main context is never pooled.
    DestroyGLContext(GetMainGLContext());
    EXPECT_TRUE(gFreeContexts.empty());

    // 99 handles already given back (stand-ins: the pool keeps them without looking into them,
    // and EGL refuses to destroy a handle it never made), then the 100th empties the pool.
    static char standIns[99];
    for (char& handle : standIns)
        gFreeContexts.push_back(&handle);
    // The recycling call took this context out of the pool, so it is the 100th handle on top of
    // the 99.
    DestroyGLContext(context);
    EXPECT_TRUE(gFreeContexts.empty());
}

TEST_F(GLContextsTest, SurfaceLeavesItsFramebufferBoundTheFirstTimeAndSetsTheViewportAgainAfterDestruction)
{
    ASSERT_NE(mView->context(), nullptr) << "no EGL surfaceless display";
    ASSERT_TRUE(mDispatch);
    mPrevious = SetGLDispatch(mDispatch.get());
    // The second round repeats everything after _destroySurface, to show that creation doesn't
    // lean on state left from the first.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(mView->createSurface(ViewSize{768, 1024})) << round;
        int bound = 0;
        int viewport[4] = {};
        GL().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        GL().GetIntegerv(0x0BA2, viewport); // GL_VIEWPORT
        EXPECT_EQ(unsigned(bound), mView->framebuffer()) << round;
        EXPECT_EQ(viewport[2], 768) << round;
        EXPECT_EQ(viewport[3], 1024) << round;
        EXPECT_FLOAT_EQ(mView->surfaceSize().height, 1024) << round;
        mView->_destroySurface();
        EXPECT_EQ(mView->framebuffer(), 0u) << round;
        // Spoils the viewport on purpose: the next round can read 768x1024 only if createSurface
        // sets it again.
        GL().Viewport(0, 0, 1, 1);
    }
    // The view's corners convert to the surface's.
    mView->createSurface(ViewSize{384, 512});
    // The surface is half the 768x1024 view in each direction, so the view's far corner lands on
    // (384, 512).
    const ViewSize corner = mView->convertPointFromViewToSurface(768, 1024);
    EXPECT_FLOAT_EQ(corner.width, 384);
    EXPECT_FLOAT_EQ(corner.height, 512);
    // Locked bounds refuse changes.
    mView->setLockBounds(true);
    mView->setBounds(ViewRect{0, 0, 10, 10});
    // The width keeps the 768 of the screen bounds instead of the 10 just asked for.
    EXPECT_FLOAT_EQ(mView->bounds().width, 768);
}

TEST_F(GLContextsTest, TheSurfaceSetsTheScissorBoxWithTheViewportAndHasADepthBufferWhenAsked)
{
    ASSERT_NE(mView->context(), nullptr) << "no EGL surfaceless display";
    using Calls = std::vector<std::string>;
    RecordingGLDispatch recording;
    mPrevious = SetGLDispatch(&recording);
    for (const unsigned depth : {0u, GL_DEPTH_COMPONENT16_OES})
    {
        SCOPED_TRACE(depth);
        EAGLView view(mHost, AppController::mainScreenBounds(), kEAGLColorFormatRGB565, depth);
        // Drops whatever the constructor called, so each expectation below sees createSurface
        // alone.
        recording.ClearRecord();
        ASSERT_TRUE(view.createSurface(ViewSize{768, 1024}));
        EXPECT_EQ(recording.Calls("Viewport"), Calls{"Viewport(0, 0, 768, 1024)"});
        EXPECT_EQ(recording.Calls("Scissor"), Calls{"Scissor(0, 0, 768, 1024)"});
        if (depth == 0)
        {
            // A depth format of 0 means no depth buffer: no renderbuffer is generated and the name
            // stays 0.
            EXPECT_TRUE(recording.Calls("GenRenderbuffersOES").empty());
            EXPECT_EQ(view.depthBuffer(), 0u);
        }
        else
        {
            // 36160 is the framebuffer target, 36096 the depth attachment and 36161 the
            // renderbuffer target; 33189 below is the 16-bit depth format. The storage must have
            // the surface's size.
            const std::string attach =
                "FramebufferRenderbufferOES(36160, 36096, 36161, " + std::to_string(view.depthBuffer()) + ")";
            EXPECT_EQ(recording.Calls("RenderbufferStorageOES"),
                      Calls{"RenderbufferStorageOES(36161, 33189, 768, 1024)"});
            EXPECT_EQ(recording.Calls("FramebufferRenderbufferOES"), Calls{attach});
        }
        recording.ClearRecord();
        view._destroySurface();
        // The depth buffer is deleted with the surface, and its name goes back to 0.
        EXPECT_EQ(recording.Calls("DeleteRenderbuffersOES").size(), depth == 0 ? 0u : 1u);
        EXPECT_EQ(view.depthBuffer(), 0u);
    }

    // On Mesa the framebuffer with its depth buffer is complete.
    ASSERT_TRUE(mDispatch);
    // Takes the place of the local recording before that object ends with the test. The return
    // value is left alone so that mPrevious still holds the dispatch from before the test.
    SetGLDispatch(mDispatch.get());
    EAGLView deep(mHost, AppController::mainScreenBounds(), kEAGLColorFormatRGB565, GL_DEPTH_COMPONENT16_OES);
    EXPECT_TRUE(deep.createSurface(ViewSize{768, 1024}));
    EXPECT_NE(deep.depthBuffer(), 0u);
    int scissor[4] = {};
    // The box is x, y, width, height, so index 3 is the surface's height.
    GL().GetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[3], 1024);
}

} // namespace
} // namespace Veze
