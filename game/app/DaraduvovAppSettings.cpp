// The game's settings beside the framework's: the fever volume, the furthest position reached on
// this device, the next replay number, the first-launch record and the current player's name;
// the commit of the options dialog and the colour-blind switch.
#include "game/app/DaraduvovApp.h"

#include "framework/util/Log.h"
#include "framework/widgets/Dialog.h"
#include "game/board/ZidInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/AppBoard.h"
#include "game/kit/OptionsChoices.h"
#include "game/kit/WallClock.h"

namespace Veze
{
namespace
{

// Every year counts 365 days of 24 hours.
constexpr int kHoursPerYear = 8760;

} // namespace

void DaraduvovApp::WriteSetting(const std::string& key, int value)
{
    if (!RegistryWriteInteger(key, value))
        TellSettingNotWritten(key);
}

void DaraduvovApp::TellSettingNotWritten(const std::string& key)
{
    // The settings are one file: one line for it, however many settings fail after the first.
    if (mSettingsWriteTold)
        return;
    mSettingsWriteTold = true;
    Log(LogLevel::Error, "game", "Settings: could not write " + key + " (later settings are not told)");
}

void DaraduvovApp::ReadFromRegistry()
{
    VezeApp::ReadFromRegistry();
    int percent = 85;
    RegistryReadInteger("FeverVolume", &percent);
    mFeverVolume = percent * 0.01;

    int stage = 0;
    int level = 0;
    int replayId = 0;
    RegistryReadInteger("MaxStage", &stage);
    RegistryReadInteger("MaxLevel", &level);
    RegistryReadInteger("NextReplayId", &replayId);
    // The larger pair wins, stage first, then level.
    if (!(stage < mMaxStage || (stage == mMaxStage && level < mMaxLevel)))
    {
        mMaxStage = stage;
        mMaxLevel = level;
    }
    mNextReplayId = replayId;

    mLaunchTime = GetLocalWallTime();
    mFirstLaunchDayPassed = false;
    RegistryReadInteger("FirstLaunchTimeHour", &mFirstLaunchHour);
    RegistryReadInteger("FirstLaunchTimeDay", &mFirstLaunchDay);
    RegistryReadInteger("FirstLaunchTimeMonth", &mFirstLaunchMonth);
    RegistryReadInteger("FirstLaunchTimeYear", &mFirstLaunchYear);
    if (mFirstLaunchHour == 0 && mFirstLaunchDay == 0 && mFirstLaunchMonth == 0 && mFirstLaunchYear == 0)
    {
        // The record is written now; the fields take it at the next read.
        WriteSetting("FirstLaunchTimeHour", mLaunchTime.tm_hour);
        WriteSetting("FirstLaunchTimeDay", mLaunchTime.tm_yday);
        WriteSetting("FirstLaunchTimeMonth", mLaunchTime.tm_mon);
        WriteSetting("FirstLaunchTimeYear", mLaunchTime.tm_year);
        return;
    }
    const int hours = (mLaunchTime.tm_hour - mFirstLaunchHour) +
                      (mLaunchTime.tm_yday - mFirstLaunchDay) * 24 +
                      (mLaunchTime.tm_year - mFirstLaunchYear) * kHoursPerYear;
    mFirstLaunchDayPassed = hours >= 24;
}

void DaraduvovApp::WriteToRegistry()
{
    VezeApp::WriteToRegistry();
    WriteSetting("FeverVolume", static_cast<int>(mFeverVolume * 100.0));
    WriteSetting("MaxStage", mMaxStage);
    WriteSetting("MaxLevel", mMaxLevel);
    WriteSetting("NextReplayId", mNextReplayId);
    if (mCurPlayer == nullptr)
        return;
    if (!RegistryWriteString("CurUser", mCurPlayer->mName))
        TellSettingNotWritten("CurUser");
    mCurPlayer->SaveIfDirty();
}

void DaraduvovApp::CommitSettings()
{
    auto* options = dynamic_cast<OptionsChoices*>(GetDialog(DialogId::kOptions));
    if (options == nullptr)
        return;
    const bool colorblind = options->IsColorblindChecked();
    if (mCurPlayer != nullptr)
    {
        mCurPlayer->SetColorblind(colorblind);
        mCurPlayer->SetLeftHanded(options->IsLeftHandedChecked());
        mCurPlayer->SaveIfDirty();
    }
    if (SetColorblind(colorblind) && mBoard != nullptr)
        mBoard->SyncColorblind();
    if (mBoard == nullptr)
        return;
    // Without a player the board keeps the right-handed layout, the one a new player starts with.
    const bool leftHanded = mCurPlayer != nullptr && mCurPlayer->mLeftHanded;
    mBoard->SetPadLayout(!leftHanded);
    if (mBoard->IsReplayBarVisible())
        mBoard->PositionReplayDialog();
}

bool DaraduvovApp::SetColorblind(bool on)
{
    if (ZidInfo::mColorblind == on)
        return false;
    ZidInfo::mColorblind = on;
    return true;
}

} // namespace Veze
