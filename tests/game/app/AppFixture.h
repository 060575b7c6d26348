// A fixture for the application object without the shell: a display, a bundle folder, a home and
// preferences of the test's own, a fixed wall clock, and small fakes of the music player, the
// play field and the options dialog that record what the application asks of them.
#pragma once

#include "tests/game/kit/SoundRecorders.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/Dialog.h"
#include "game/kit/AppBoard.h"
#include "game/kit/OptionsChoices.h"
#include "game/kit/WallClock.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace Veze::Test
{

// The local time of a date, so that tests do not depend on the machine's time zone.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A play field that records the application's calls in order.
class FakeBoard : public AppBoard
{
public:
    void Pause(bool pause) override { mLog.push_back(pause ? "pause" : "resume"); }
    bool NeedSaveGame() override { return mNeedSave; }
    void SaveGame() override { mLog.push_back("save"); }
    void NotifyRemoving() override { mLog.push_back("removing"); }
    bool IsPlayingReplayFile() override { return mReplayFile; }
    void ReleaseSpeedUp() override { mLog.push_back("release speed-up"); }
    void SyncColorblind() override { mLog.push_back("colorblind"); }
    void SetPadLayout(bool left) override { mLog.push_back(left ? "pad left" : "pad right"); }
    bool IsReplayBarVisible() override { return false; }
    void PositionReplayDialog() override {}
    std::vector<Ball*> GetFreeBalls() override { return mBalls; }
    Ball* GetHeldBall() override { return mHeld; }

    std::vector<std::string> mLog;
    bool mNeedSave = false;
    bool mReplayFile = false;
    std::vector<Ball*> mBalls;
    Ball* mHeld = nullptr;
};

// The options dialog's two check boxes.
class FakeOptionsDialog : public Dialog, public OptionsChoices
{
public:
    FakeOptionsDialog(bool colorblind, bool leftHanded)
        : Dialog(nullptr, nullptr, 19, false, L"", L"", L"", 0), mColorblind(colorblind),
          mLeftHanded(leftHanded)
    {
    }
    bool IsColorblindChecked() override { return mColorblind; }
    bool IsLeftHandedChecked() override { return mLeftHanded; }

    bool mColorblind;
    bool mLeftHanded;
};

class AppFixture : public testing::Test
{
protected:
    AppFixture()
    {
        ResetHost();
        HostServices& host = GetHostServices();
        host.mBundleDir = mBundle.Path() + "/";
        host.mPreferences = &mStore;
        SetWallClockSource([this] { return mNow; });
    }
    ~AppFixture() override
    {
        HostServices& host = GetHostServices();
        host.mPreferences = nullptr;
        host.mBundleDir.clear();
        SetWallClockSource(nullptr);
    }

    std::optional<int> StoredInt(const std::string& key) const
    {
        const auto value = mStore.Get(key);
        if (!value || value->mKind != PreferencesStore::Kind::Integer)
            return std::nullopt;
        return value->mInteger;
    }

    ScopedHome mHome;
    TempDir mBundle{"bundle"};
    PreferencesStore mStore{mHome.File("config/preferences")};
    std::time_t mNow = LocalTime(2026, 6, 10, 12, 0);
};

} // namespace Veze::Test
