// Replays: the replay browser opened from the main menu, and a replay file played on the board,
// from the browser or handed to the application at start. Only files inside the player's
// replays folder are played.
#include "game/app/DaraduvovApp.h"

#include "framework/util/Log.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/AppBoard.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/Pages.h"

#include <filesystem>
#include <system_error>

namespace Veze
{
namespace
{

constexpr const char* kReplaysFolder = "userdata/replays";

// PATH (relative paths are taken in the documents folder) names a file inside the replays folder.
bool IsInReplaysFolder(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return false;
    const fs::path documents = GetPlayerDocumentsDir();
    fs::path file = path;
    if (file.is_relative())
        file = documents / file;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(documents / kReplaysFolder, error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(file, error);
    if (error)
        return false;
    const fs::path relative = resolved.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

} // namespace

void DaraduvovApp::ViewReplays()
{
    if (mCurPlayer != nullptr)
        SetColorblind(mCurPlayer->mColorblind);
    mGameMode = GAMEMODE_REPLAY;
    DoReplayFileDialog(false);
}

void DaraduvovApp::DoReplayFileDialog(bool)
{
    PlayMenuMusic();
    CleanupScreens(true, true);
    Dialog* browser = NewReplayFileDialog(*this, *this, *this, *this, *this, *this);
    PositionDialog(this, browser, SCREEN_WIDTH, false, -1);
    AddDialog(kReplayFileDialogId, browser);
    ReadMainMenuAhead();
}

AppBoard* DaraduvovApp::AddReplayBoard()
{
    mBoard = MakeBoard();
    mBoard->Resize(0, 0, mWidth, mHeight);
    mBoard->SetVisible(false);
    mWidgetManager->AddWidget(mBoard);
    mBoard->ResetLevel();
    return mBoard;
}

void DaraduvovApp::ShowReplayFromList(AppBoard& board)
{
    // The edition whose tables colour the stage and the launcher follows the replay's stage.
    const int stage = board.LoadedStage();
    if (stage >= 0)
        SetLevelPack(PackOfStage(stage));
    board.Pause(false);
    board.StartMusic();
    if (!board.mVisible)
    {
        CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
        CleanupScreens(false, true);
        ScrollOn(&board);
        board.SetVisible(true);
    }
}

void DaraduvovApp::ShowReplay(bool)
{
    if (mCurPlayer == nullptr || mHelpScreen != nullptr || !mLoadingCompletedHandled)
        return;
    if (mProgressScreen != nullptr)
    {
        const int closeTo = GetProgressCloseTo(mProgressScreen);
        if (closeTo == 3 || closeTo == 4)
            return;
    }
    bool fromBrowser = false;
    if (GetDialogCount() > 0)
    {
        // Only the replay browser may be open: it makes way for the replay.
        if (GetDialogCount() != 1 || GetDialog(kReplayFileDialogId) == nullptr)
            return;
        KillDialog(kReplayFileDialogId);
        fromBrowser = true;
        PauseBoard(false);
        if (mBoard != nullptr && !mBoard->mVisible)
        {
            CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
            CleanupScreens(false, true);
            mBoard->SetVisible(true);
            mBoard->StartMusic();
        }
    }
    // The browser replaced every page: the replay's board is the page that follows it.
    if (!fromBrowser && mMainMenu == nullptr && mLoadingScreen == nullptr && mBoard == nullptr &&
        mLevelScreen == nullptr && mTrophyScreen == nullptr)
        return;
    if (!IsInReplaysFolder(mReplayFileName))
    {
        Log(LogLevel::Warning, "game", "Replay outside the replays folder: " + mReplayFileName);
        ShowMainMenu();
        return;
    }
    if (mBoard == nullptr)
    {
        if (mCurPlayer != nullptr)
            SetColorblind(mCurPlayer->mColorblind);
        mGameMode = GAMEMODE_REPLAY;
        mBoard = MakeBoard();
        mBoard->Resize(0, 0, mWidth, mHeight);
        mWidgetManager->AddWidget(mBoard);
        mBoard->ResetLevel();
    }
    else if (mGameMode != GAMEMODE_REPLAY)
    {
        mBoard->LeaveSavedGame();
        mGameMode = GAMEMODE_REPLAY;
        mBoard->ClearLevelName();
        mBoard->ResetLevel();
    }
    if (!mBoard->LoadReplayFile(mReplayFileName))
    {
        ShowMainMenu();
        return;
    }
    // The level image cache stays: the board's level, loaded above, draws with its pictures, and
    // clearing it here left the board drawing freed images.
    mBoard->PlayReplayFile();
    CleanupScreens(false, true);
}

} // namespace Veze
