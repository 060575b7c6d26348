// The application object without the shell, for the front-end screens: it records the samples
// it is asked to play, and the millisecond clock that the loading screen reads is the test's.
#pragma once

#include "framework/util/TickCount.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "tests/game/app/AppFixture.h"

#include <vector>

namespace Veze::Test
{

class RecordingApp : public DaraduvovApp
{
public:
    using DaraduvovApp::PlaySample;
    void PlaySample(int id) override { mSamples.push_back(id); }

    std::vector<int> mSamples;
};

class ScreensFixture : public AppFixture
{
protected:
    ScreensFixture()
    {
        sClockSeconds = 100.0;
        Win32Emulation::SetAbsoluteTimeSource([] { return sClockSeconds; });
        Win32Emulation::SetGenesis();
    }
    ~ScreensFixture() override
    {
        mApp.Shutdown();
        Win32Emulation::SetAbsoluteTimeSource(nullptr);
        Win32Emulation::SetGenesis();
    }

    // Moves the millisecond clock on.
    static void AdvanceMilliseconds(double ms) { sClockSeconds += ms / 1000.0; }

    PlayerInfo* AddPlayer(const std::string& name)
    {
        PlayerInfo* player = mApp.Profiles().AddProfile(name);
        return player;
    }

    static inline double sClockSeconds = 100.0;
    RecordingApp mApp;
};

} // namespace Veze::Test
