// What the results' buttons do: the next or the same level on this board, a restart question,
// or another screen (menus, pickers, trophies, story, progress).
#include "game/dialogs/EndLevelDialog.h"

#include "framework/widgets/WidgetManager.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/Edition.h"
#include "game/rules/Board.h"

namespace Veze
{

namespace
{

// The second edition's last stage.
constexpr int kLastVovozeStage = kLastSecondEditionStage;

} // namespace

void EndLevelDialog::ShowScreen(Screen screen, int arg)
{
    switch (screen)
    {
    case SCREEN_MAIN_MENU:
        mFlow.ShowMainMenu();
        break;
    case SCREEN_LEVEL_PICKER:
        mFlow.ShowLevelScreen(false, false, false);
        break;
    case SCREEN_CHALLENGES:
        mFlow.ShowTrophyScreen(false);
        break;
    case SCREEN_TROPHY_ROOM:
        mFlow.ShowTrophyRoom(arg);
        break;
    case SCREEN_STORY:
        mFlow.ShowStoryScreen(arg != 0 ? StoryOpening::Ending : StoryOpening::Story);
        break;
    case SCREEN_PROGRESS:
        mFlow.ShowProgressScreen(arg);
        break;
    case SCREEN_CONFIRM_RESTART:
        mQuestions.DoConfirmRestartLevelDialog(arg);
        break;
    }
}

void EndLevelDialog::ButtonDepress(int id)
{
    if (mHighScores != nullptr)
        for (HighScoreEntry& entry : *mHighScores)
            entry.mJustSubmitted = false;
    mMusic.StopMusic();
    PlayerInfo* player = mPosition.mCurPlayer;
    const int gameMode = mBoard->mGameMode;
    const bool quickPlay = gameMode == GAMEMODE_QUICKPLAY;
    auto eraseQuickPlaySave = [&]
    {
        if (quickPlay && player != nullptr)
            player->DeleteSavedGame(GAMEMODE_QUICKPLAY, -1);
    };

    if (id == kNewLevelId)
    {
        if (gameMode == GAMEMODE_CHALLENGE)
            ShowScreen(SCREEN_CHALLENGES, 0);
        else
        {
            eraseQuickPlaySave();
            ShowScreen(SCREEN_LEVEL_PICKER, 0);
        }
    }
    else if (id == kYesId)
    {
        if (mMode == END_MODE_CONTINUE_CHALLENGE || mMode == END_MODE_LEVEL_DONE)
        {
            ShowScreen(SCREEN_CONFIRM_RESTART, mY);
            return;
        }
        if (mWidgetManager != nullptr)
            mWidgetManager->RemoveWidget(this);
        if (mMode == END_MODE_LEVEL_PASSED)
        {
            ++mBoard->mChallengeLevel;
            mBoard->Reset();
        }
        else if (mMode == END_MODE_CHALLENGE_WON)
            ShowScreen(SCREEN_CHALLENGES, 0);
        else
        {
            eraseQuickPlaySave();
            ShowScreen(SCREEN_MAIN_MENU, 0);
        }
    }
    else if (id == kNoId)
    {
        bool stop = false;
        if (gameMode == GAMEMODE_CHALLENGE)
        {
            // The next reset is the challenge's first attempt again: its balls, lives and
            // zero scores.
            if (mMode == END_MODE_TRY_AGAIN)
                mBoard->RestartChallenge();
            else if (mMode == END_MODE_LEVEL_DONE)
                ++mBoard->mChallengeLevel;
            else if (mMode == END_MODE_CONTINUE_CHALLENGE)
                mBoard->RetryChallengeLevel(); // the same level again, a drawn one too
        }
        else if (gameMode == GAMEMODE_ADVENTURE)
            NoButtonFirstEdition(stop);
        else if (gameMode == GAMEMODE_ADVENTURE_VOVOZE)
            NoButtonVovozeAdventure(stop);
        if (!stop)
        {
            eraseQuickPlaySave();
            mBoard->Reset();
        }
    }
}

void EndLevelDialog::NoButtonFirstEdition(bool& stop)
{
    PlayerInfo* player = mPosition.mCurPlayer;
    if (mMode != END_MODE_ADVENTURE_WON || player == nullptr)
        return;
    if (mPosition.mCurLevel == 0 && mPosition.mCurStage <= player->mLastStage &&
        mPosition.mCurStage == player->GetmMaxStage())
    {
        ShowScreen(SCREEN_TROPHY_ROOM, 2);
        FinishScroll();
        stop = true;
    }
    else if (player->GetmNeedShowStory())
    {
        ShowScreen(SCREEN_STORY, 0);
        FinishScroll();
        stop = true;
    }
}

void EndLevelDialog::NoButtonVovozeAdventure(bool& stop)
{
    PlayerInfo* player = mPosition.mCurPlayer;
    const bool storyDue = player != nullptr && player->GetmNeedShowStory() && mMode == END_MODE_ADVENTURE_WON;
    const bool neverWon = player == nullptr || player->GetmAdventureWinCount() == 0;
    if (storyDue && (neverWon || mTrophyPending))
    {
        const bool lastStage = mStage == kLastVovozeStage;
        if (mNewTrophies)
            ShowScreen(SCREEN_STORY, 1);
        else
            ShowScreen(SCREEN_PROGRESS, lastStage ? 2 : 1);
    }
    else if (storyDue)
        ShowScreen(SCREEN_STORY, 0);
    // A trophy kept from an earlier win waits for the next win: a lost level's NO retries it.
    else if (mTrophyPending && mMode == END_MODE_ADVENTURE_WON)
        ShowScreen(mNewTrophies ? SCREEN_STORY : SCREEN_PROGRESS, 1);
    else
        return;
    // The page has taken the board's place, and the next level starts afresh from where the page
    // leads: the board let go starts nothing (no track over the page's, no play of that level).
    FinishScroll();
    stop = true;
}

} // namespace Veze
