// A test fixture that runs an application through the platform shell on the headless host: a
// 1024 x 768 window in landscape 3, launched and activated by Start, ended with the test.
#pragma once

#include "framework/platform/AppController.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "tests/framework/app/TestApp.h"
#include "tests/framework/graphics/RecordingFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Veze::Test
{

// App is the application class the entry points make; app is where they keep it.
template <typename App> class ShellFixture : public testing::Test
{
protected:
    ShellFixture(App*& app, AppEntryPoints entryPoints) : mApp(app), mHost(3), mShell(mHost, entryPoints)
    {
        ResetHost();
        // Each test has a new main context: the renderer's caches of GL state start afresh.
        ResetRenderer();
    }
    ~ShellFixture() override
    {
        mShell.JoinStartupThread();
        mShell.applicationWillTerminate();
    }

    // Launch, first activation, start-up thread, and the activation it sends.
    void Start()
    {
        mShell.applicationDidFinishLaunching();
        ASSERT_TRUE(mShell.mWindow) << "no EGL surfaceless display";
        mHost.PushEvent(HostEvent::BecameActive);
        mShell.RunOnce();
        mShell.WaitForMainThreadCall();
        mShell.RunOnce();
        ASSERT_NE(mApp, nullptr);
    }

    uint32_t WindowPixel(int x, int y) { return mHost.ReadWindowPixels(x, y, 1, 1)[0]; }

    App*& mApp;
    HeadlessHost mHost;
    AppController mShell;
};

} // namespace Veze::Test
