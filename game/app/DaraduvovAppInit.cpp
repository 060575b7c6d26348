// The game's start-up after construction: the framework's initialisation, the update-check texts
// and localized dialog words, the restore record, the resource maps and first groups, the music
// tracks, the catalogues and player files, the current player and the loading screen.
#include "game/app/DaraduvovApp.h"

#include "framework/platform/host/NativeServices.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/util/FileWriter.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/ResourceBinding.h"
#include "game/rules/CharacterMgr.h"
#include "game/screens/LoadingScreen.h"

namespace Veze
{
namespace
{

// The update-check texts, with their English defaults.
const struct
{
    const char* mKey;
    const wchar_t* mDefault;
} kUpdateCheckTexts[] = {
    {"UPDATE_CHECK_TITLE", L"Update Check"},
    {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", L"Up to Date"},
    {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", L"New Version"},
    {"NEW_VERSION_BODY",
     L"There is an update available for this product.  Would you like to visit the web site to download it?"},
};

// The music tracks by id; id 1 has none.
const struct
{
    int mId;
    const char* mFile;
} kMusicTracks[] = {
    {0, "music/feveranthem.caf"}, {2, "music/opening.caf"}, {3, "music/01.caf"},  {4, "music/02.caf"},
    {5, "music/03.caf"},          {6, "music/04.caf"},      {7, "music/05.caf"},  {8, "music/06.caf"},
    {9, "music/07.caf"},          {10, "music/08.caf"},     {11, "music/09.caf"}, {12, "music/10.caf"},
    {13, "music/11.caf"},         {14, "music/12.caf"},
};

// The second statistics file, where the statistics of boards with a cheat go.
constexpr const char* kCheatStatsFile = "LevelEditor/stats_cheat.dat";

} // namespace

void DaraduvovApp::InitPropertiesHook()
{
    for (const auto& text : kUpdateCheckTexts)
        SetString(text.mKey, GetString(text.mKey, text.mDefault));
}

void DaraduvovApp::InitHook()
{
    SetIdleTimerDisabled(false);
}

void DaraduvovApp::Init()
{
    VezeAppBase::Init();
    // Noted here and told at the next frame: a write can fail while screens are torn down.
    SetPlayerFileWriteFailedHandler([this](int error) { mFileWriteError = error; });
    // From here on the files are written on the file writer's thread.
    FileWriter::Shared().SetBackground(true);
    LoadProperties();
    DIALOG_YES_STRING = mLocalizedStrings.GetString(8000, L"YES");
    DIALOG_NO_STRING = mLocalizedStrings.GetString(8001, L"NO");
    DIALOG_OK_STRING = mLocalizedStrings.GetString(8002, L"OK");
    DIALOG_CANCEL_STRING = mLocalizedStrings.GetString(8003, L"CANCEL");
    const VezeString separator = mLocalizedStrings.GetString(10000, L",");
    if (!separator.empty())
        SetCommaSeparator(separator[0]);
    ReadRestoreInfo();
    mResourceManager->ReadAllMaps();
    LoadStartGroup("LoadCommon");
    LoadStartGroup(mVovozeSkin ? "LoadVovoze" : "Load");
    for (const auto& track : kMusicTracks)
        LoadMusic(track.mId, track.mFile);
    LoadCatalogues();
    ChooseCurrentPlayer();
    if (mStatsMgr->mName.empty() && mCurPlayer != nullptr)
        mStatsMgr->mName = mCurPlayer->mName;
    CheckMaxStage();
    ShowLoadingScreen();
}

void DaraduvovApp::LoadStartGroup(const char* group)
{
    // A failure is shown and the start goes on without the group.
    if (!mResourceManager->LoadResources(group) ||
        !ExtractResourcesByName(mResourceManager.get(), group, false))
        ShowResourceError(false);
}

void DaraduvovApp::LoadMusic(int id, const std::string& file)
{
    Log(LogLevel::Debug, "game", "Loading music " + file);
    const bool loaded = mMusicInterface && mMusicInterface->LoadMusic(id, GetResourceDir() + file);
    Log(LogLevel::Debug, "game", "Loaded music " + file + " -- " + (loaded ? "ok" : "failed"));
}

void DaraduvovApp::LoadCatalogues()
{
    SetCatalogueBundle(mBundle.get());
    // The characters catalogue is filled by the rules when their files exist.
    mCharacterMgr->Load();
    mHighScoreMgr->Load();
    mProfileMgr->Load();
    mStageMgr->Load(nullptr);
    mStatsMgr->Load(nullptr);
    const std::string cheatStats = GetPlayerDocumentsDir() + kCheatStatsFile;
    mCheatStatsMgr->Load(cheatStats.c_str());
    mTrophyMgr->Load(nullptr);
}

void DaraduvovApp::ChooseCurrentPlayer()
{
    if (mCurPlayer == nullptr)
    {
        std::string name;
        if (RegistryReadString("CurUser", &name))
        {
            mCurPlayer = mProfileMgr->GetProfile(name);
            if (mCurPlayer != nullptr)
                mCurPlayer->UpdateGorvelAcedLevels(mStageMgr.get(), mHighScoreMgr.get());
        }
    }
    if (mCurPlayer == nullptr)
    {
        mCurPlayer = mProfileMgr->GetAnyProfile();
        if (mCurPlayer != nullptr)
            mCurPlayer->UpdateGorvelAcedLevels(mStageMgr.get(), mHighScoreMgr.get());
    }
}

void DaraduvovApp::CheckMaxStage()
{
    if (mCurPlayer == nullptr)
        return;
    // The first edition's furthest position of the player.
    const int stage = mCurPlayer->mMaxStage[0];
    const int level = mCurPlayer->mMaxLevel[0];
    if (stage > mMaxStage)
    {
        mMaxStage = stage;
        mMaxLevel = level;
    }
    else if (stage == mMaxStage && level > mMaxLevel)
        mMaxLevel = level;
}

void DaraduvovApp::ShowLoadingScreen()
{
    CleanupScreens(true, true);
    mLoadingScreen = new LoadingScreen(*this, *this, *this, *this, *this, *this, Position(), Settings());
    mLoadingScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mLoadingScreen);
    mWidgetManager->SetFocus(mLoadingScreen);
}

} // namespace Veze
