// An application object for tests: a manual frame clock, preferences in a folder of its own, and
// a record of the virtual calls the framework makes into the game.
#pragma once

#include "framework/app/VezeAppBase.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "tests/support/TempDir.h"

#include <string>
#include <thread>
#include <vector>

namespace Veze::Test
{

// Puts the host back to a 768 by 1024 display held in landscape (orientation 3).
inline void ResetHost(int orientation = UI_ORIENTATION_LANDSCAPE_LEFT)
{
    HostServices& host = GetHostServices();
    host.mDisplayWidth = 768;
    host.mDisplayHeight = 1024;
    host.mStartupOrientation = orientation;
    host.mAudioSession = nullptr;
    host.mThreadGLContext = ThreadGLContextHooks();
    host.mPreferences = nullptr;
    host.mCreateAudioDevice = nullptr;
}

// Constructed before and destroyed after the application object, whose destructor writes the
// settings: the process's preferences store while it lives (the one it replaced comes back after).
struct PreferencesHolder
{
    explicit PreferencesHolder(const std::string& path)
        : mStore(path), mReplaced(GetHostServices().mPreferences)
    {
        GetHostServices().mPreferences = &mStore;
    }
    ~PreferencesHolder()
    {
        if (GetHostServices().mPreferences == &mStore)
            GetHostServices().mPreferences = mReplaced;
    }

    PreferencesStore mStore;
    PreferencesStore* mReplaced;
};

class TestApp : private PreferencesHolder, public VezeAppBase
{
public:
    explicit TestApp(const std::string& preferencesPath) : PreferencesHolder(preferencesPath)
    {
        SetFrameClock(&mClock);
    }
    ~TestApp() override = default;

    bool UpdateFrames() override
    {
        ++mTicks;
        return VezeAppBase::UpdateFrames();
    }
    void LoadingThreadCompleted() override
    {
        mCalls.push_back("LoadingThreadCompleted");
        mCompletedOnThread = std::this_thread::get_id();
    }
    void InitPropertiesHook() override { mCalls.push_back("InitPropertiesHook"); }
    void PreDisplayHook() override { mCalls.push_back("PreDisplayHook"); }
    void InitHook() override { mCalls.push_back("InitHook"); }
    void ButtonPress(int id) override { mPressed.push_back(id); }
    void ButtonDepress(int id) override { mDepressed.push_back(id); }

    using PreferencesHolder::mStore;
    ManualFrameClock mClock;
    int mTicks = 0;
    std::vector<std::string> mCalls;
    std::vector<int> mPressed;
    std::vector<int> mDepressed;
    std::thread::id mCompletedOnThread;
};

} // namespace Veze::Test
