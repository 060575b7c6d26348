// Leaving and coming back: the background handler writes the game in progress and the record of
// where the player was; the next start re-enters that mode and puts the saved board back. Before
// a mode that can be resumed starts, the saved game's header is read and summarised, and the
// player is asked whether to continue it or start anew.
//
// A saved game is outside input: its header is checked against the catalogues before anything is
// shown, its level name must be a plain name inside the levels folder, a challenge's level index
// must lie inside the challenge's list, and the localized texts only ever get numbers filled in.
#include "game/app/DaraduvovApp.h"

#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/effects/LocalizedFormat.h"
#include "game/kit/AppBoard.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/Board.h"
#include "game/rules/SavedGameHeader.h"
#include "game/screens/MainMenu.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

namespace Veze
{
namespace
{

constexpr int kOneButtonMode = 3;
// A challenge shows its balls left only when it starts with more than this.
constexpr int kFewChallengeBalls = 10;
constexpr const wchar_t* kSummaryColour = L"^44DAFB^";
constexpr const wchar_t* kGameQuestion =
    L"Do you want to ^00FF00^continue^oldclr^ the game in progress or start a ^00FF00^new game^oldclr^?\n\n";

bool IsAdventure(GameMode mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE;
}

// Moves a damaged saved game out of the way as NAME.bad, with the reason in the log.
void SetAsideSavedGame(const std::string& name, const std::string& reason)
{
    Log(LogLevel::Warning, "game", "Saved game " + name + " is damaged: " + reason);
    SetAsidePlayerFile(name);
}

// The two players' lines, each " - " and " points\n" through its own text id from FIRSTID on.
VezeString DuelLines(const AppServices* app, const SavedGameHeader& header, int firstId)
{
    VezeString lines;
    for (int i = 0; i < 2; ++i)
        lines += StringToWString(header.mPlayerName[i]) + Localized(app, firstId + 2 * i, L" - ") +
                 CommaSeperate(header.mScore[i]) + Localized(app, firstId + 2 * i + 1, L" points\n");
    return lines;
}

// The challenge of the header, with its level inside its list; null when the catalogue has no
// such challenge or the saved level is not the challenge's.
TrophyInfo* SavedChallenge(TrophyMgr* trophies, const SavedGameHeader& header)
{
    TrophyInfo* trophy = trophies != nullptr ? trophies->GetTrophyInfoById(header.mChallengeId) : nullptr;
    if (trophy == nullptr || header.mChallengeLevel < 0 ||
        header.mChallengeLevel >= static_cast<int>(trophy->mLevels.size()))
        return nullptr;
    // A chosen level ("rand...", "pick") may be any level; a named one must be the one saved.
    const std::string& entry = trophy->mLevels[static_cast<size_t>(header.mChallengeLevel)];
    return IsChosenLevelEntry(entry) || entry == header.mLevelName ? trophy : nullptr;
}

// The saved level when the challenge's entry at the saved index is the player's pick; null
// otherwise, or when the catalogue lacks it.
const LevelInfo* PickedLevel(StageMgr* stages, const TrophyInfo& trophy, const SavedGameHeader& header)
{
    if (stages == nullptr || !IsPickedLevelEntry(trophy.mLevels[static_cast<size_t>(header.mChallengeLevel)]))
        return nullptr;
    return stages->GetLevelInfoByName(header.mLevelName);
}

// The board stands at the results of a level it won.
bool ResultsOfAWonLevel(AppBoard* board)
{
    auto* rules = dynamic_cast<Board*>(board);
    return rules != nullptr && rules->IsLevelDoneAndBeaten();
}

} // namespace

bool DaraduvovApp::CheckSaveGame(bool askWhenStarted, bool continueAtOnce)
{
    if (mCurPlayer == nullptr)
        return false;
    const std::string name = mCurPlayer->GetSavedGameName(mGameMode, mGameLevelPack);
    if (name.empty())
        return false;
    mSavedGameData.Clear();
    // A file that is there but cannot be read is logged and kept: no save replaces it.
    std::vector<unsigned char> bytes;
    if (ReadPlayerFile(name, bytes) != PlayerFileRead::Loaded)
        return false;
    if (bytes.size() > static_cast<size_t>(INT32_MAX / 8))
    {
        SetAsideSavedGame(name, "it is too large");
        return false;
    }
    mSavedGameData.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
    SavedGameHeader header;
    const std::string damage = ReadSavedGameHeader(mSavedGameData, header);
    if (!damage.empty())
    {
        // Set aside rather than passed over: the mode would start anew and its next save would
        // replace the file.
        SetAsideSavedGame(name, damage);
        return false;
    }

    VezeString summary;
    // The challenge the saved game plays; the skin of its board is read while the player answers.
    TrophyInfo* trophy = nullptr;
    if (mGameMode == GAMEMODE_CHALLENGE)
    {
        trophy = SavedChallenge(mTrophyMgr.get(), header);
        if (trophy == nullptr)
            return false;
        summary = Localized(this, 398, kGameQuestion) + kSummaryColour +
                  Localized(this, 399, L"Challenge: ") + trophy->mName + L"\n";
        const int levels = static_cast<int>(trophy->mLevels.size());
        if (levels > 1)
            summary += FormatLocalized(this, 400, L"Level: %d/%d\n", {header.mChallengeLevel + 1, levels});
        if (trophy->mBalls > kFewChallengeBalls)
            summary += FormatLocalized(this, 401, L"Balls Left: %d\n", {header.mBallsLeft});
        if (header.mTwoPlayers)
            summary += DuelLines(this, header, 402);
        else
            summary += Localized(this, 406, L"Score: ") + CommaSeperate(header.mScore[0]) + L"\n";
        mCurTrophyId = header.mChallengeId;
        // The level the player picked: a retry or a restart of the challenge plays it again.
        if (const LevelInfo* level = PickedLevel(mStageMgr.get(), *trophy, header))
        {
            mCurStage = level->mStageNum;
            mCurLevel = level->mLevelNum;
        }
    }
    else if (mGameMode == GAMEMODE_QUICKPLAY || (mGameMode == GAMEMODE_DUEL && header.mTwoPlayers))
    {
        LevelInfo* level = mStageMgr != nullptr ? mStageMgr->GetLevelInfoByName(header.mLevelName) : nullptr;
        if (level == nullptr)
            return false;
        // The level's own edition with it: its high scores, ribbons, skin and progress gates.
        SetLevelPack(PackOfStage(level->mStageNum));
        mCurStage = level->mStageNum;
        mCurLevel = level->mLevelNum;
        summary = Localized(this, 407, kGameQuestion) + Localized(this, 408, kSummaryColour);
        if (header.mTwoPlayers)
            summary += DuelLines(this, header, 409);
        else
            summary += Localized(this, 413, L"Level: ") + level->mDisplayName + L"\n" +
                       Localized(this, 414, L"Score: ") + CommaSeperate(header.mScore[0]) + L"\n";
    }
    else if (IsAdventure(mGameMode))
    {
        const LevelInfo* level = GetCurLevelInfo();
        if (level == nullptr || level->mLevelName != header.mLevelName)
            return false;
        if (header.mShots == 0 || !askWhenStarted)
        {
            FinishContinueDialog(true);
            return true;
        }
        summary = Localized(this, 415,
                            L"Do you want to ^00FF00^continue^oldclr^ the level in progress or "
                            L"^00FF00^restart^oldclr^ the level?\n\n") +
                  Localized(this, 416, kSummaryColour) + Localized(this, 417, L"Score: ") +
                  CommaSeperate(header.mScore[0]) + L"\n" +
                  FormatLocalized(this, 418, L"Balls Left: %d\n", {header.mBallsLeft});
    }
    else
    {
        return false;
    }

    if (continueAtOnce)
    {
        FinishContinueDialog(true);
        return true;
    }
    auto* dialog = new ContinueDialog(this, *this, mGameMode, summary + L"\n");
    PositionDialog(this, dialog, DIALOG_CONTINUE_W, false, -1);
    dialog->DoScroll(1);
    AddDialog(ContinueDialog::kDialogId, dialog);
    ReadBoardSkinAhead(trophy, header.mChallengeLevel);
    return true;
}

void DaraduvovApp::FinishContinueDialog(bool continueGame)
{
    const std::string name =
        mCurPlayer != nullptr ? mCurPlayer->GetSavedGameName(mGameMode, mGameLevelPack) : std::string();
    if (!continueGame)
    {
        if (!name.empty())
            ErasePlayerFile(name);
        if (auto* menu = dynamic_cast<MainMenu*>(mMainMenu))
            menu->StartGame();
        return;
    }

    // A level file gone from the bundle is no fault of the saved game: it is kept for a later
    // start that has the level again.
    SavedGameHeader header;
    const bool levelMissing = ReadSavedGameHeader(mSavedGameData, header).empty() &&
                              !header.mLevelName.empty() && !FileExists(GetLevelPath(header.mLevelName));
    bool loaded = false;
    if (!levelMissing)
    {
        ShowBoard({.mResumed = true});
        if (mBoard != nullptr && mBoard->LoadGame(mSavedGameData))
        {
            loaded = true;
            mBoard->StartMusic();
        }
        else if (mBoard != nullptr)
        {
            // The board holds what was read before the fault: no game of it is written as it goes.
            mBoard->DropSavedGame();
        }
    }
    if (loaded && IsAdventure(mGameMode) && ResultsOfAWonLevel(mBoard))
    {
        // The level's end moved the adventure on: results found at its place again come from a
        // run since started afresh, and are no game to continue. The level starts anew on the
        // board (as a retry does), with its own track.
        mBoard->DropSavedGame();
        if (!name.empty())
            ErasePlayerFile(name);
        mBoard->ResetLevel();
        return;
    }
    // The saved game stays until the board writes a newer state or its game has nothing to
    // keep: a crash after the restore finds it again. A damaged one is set aside.
    if (loaded)
    {
        mBoard->TakeSavedGame(name);
        return;
    }
    if (!name.empty() && !levelMissing)
        SetAsideSavedGame(name, "the board state does not read");
    if (levelMissing)
        Log(LogLevel::Warning, "game", "Saved game kept, its level is missing: " + header.mLevelName);
    ShowMainMenu();
    DoDialogScroll(kSaveGameErrorDialogId, true, Localized(this, 419, L"Save Game Error"),
                   Localized(this, 420, L"The save game file was corrupt."), Localized(this, 421, L"OK"),
                   kOneButtonMode);
}

void DaraduvovApp::TellFileWriteError()
{
    if (mFileWriteError == 0 || mFileWriteErrorTold)
        return;
    mFileWriteErrorTold = true;
    // A full disk keeps the last whole save; a folder that cannot be written keeps nothing new.
    const VezeString text =
        mFileWriteError == ENOSPC || mFileWriteError == EDQUOT
            ? L"The game could not be saved: the disk is full. The last saved game is kept."
            : L"Your documents folder cannot be written: progress made now will not be kept.";
    DoDialogScroll(kFilesNotSavedDialogId, true, L"Cannot Save", text, DIALOG_OK_STRING, kOneButtonMode);
}

void DaraduvovApp::TellPlayersSetAside()
{
    // Over the main menu, as a damaged saved game is told; after the name is asked for when no
    // player came back.
    if (mMainMenu == nullptr || mMainMenu->mWidgetManager == nullptr ||
        GetDialog(kCreateUserDialogId) != nullptr || !mProfileMgr->TakeSetAsideNotice())
        return;
    DoDialogScroll(DialogId::kPlayersSetAside, true, L"Players Damaged",
                   L"The list of players was damaged and has been set aside. Every player whose progress "
                   L"was found is back on the list.",
                   DIALOG_OK_STRING, kOneButtonMode);
}

void DaraduvovApp::Suspend()
{
    if (mBoard != nullptr && mGameMode == GAMEMODE_REPLAY && mBoard->IsPlayingReplayFile() &&
        GetDialog(DialogId::kReplayBrowser) == nullptr)
        DoReplayFileDialog(false);
}

void DaraduvovApp::AppEnteredBackground()
{
    LogFormat(LogLevel::Debug, "game", "DaraduvovApp::AppEnteredBackground");
    std::fflush(stdout);
    Suspend();
    WriteRestoreInfo();
    if (mCurPlayer != nullptr)
        mCurPlayer->SaveDetails();
    // A replay shown on the board is no game of the player's.
    if (mBoard != nullptr && mGameMode != GAMEMODE_REPLAY && !mBoard->IsPlayingReplayFile())
        mBoard->SaveGame();
}

void DaraduvovApp::SetAdventurePosition()
{
    mCurStage = std::clamp(mCurPlayer->GetmLastStageStage(), mCurPlayer->mFirstStage, mCurPlayer->mLastStage);
    // Only a level the stage has (five when the catalogue does not tell).
    const StageInfo* stage = mStageMgr != nullptr ? mStageMgr->GetStageInfo(mCurStage) : nullptr;
    const int levels = stage != nullptr && !stage->mLevels.empty() ? static_cast<int>(stage->mLevels.size())
                                                                   : kLevelsPerStage;
    mCurLevel = std::clamp(mCurPlayer->GetmLastStageLevel(), 0, levels - 1);
}

bool DaraduvovApp::RestoreGame()
{
    if (mCurPlayer == nullptr)
        return false;
    mGameMode = mRestoreGameMode;
    // The record is outside input: only the two editions exist.
    SetLevelPack(mRestoreLevelPack == 1 ? 1 : 0);
    if (IsAdventure(mGameMode))
    {
        SetLevelPack(mGameMode == GAMEMODE_ADVENTURE_VOVOZE ? 1 : 0);
        SetAdventurePosition();
    }
    if (!CheckSaveGame(true, true))
        return false;
    // A saved game that could not be loaded left the main menu and no board.
    if (mBoard == nullptr)
        return false;
    mBoard->UseCharacterColors();
    return true;
}

} // namespace Veze
