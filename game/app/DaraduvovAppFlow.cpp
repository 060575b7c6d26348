// How the player moves between pages: the board, the pickers, the story and progress pages, the
// help screen and the pages in front of the main menu, each replacing what was shown with a
// slide; the start of an adventure and the choice of the level pack; the music of a level, a
// challenge and a victory.
#include "framework/util/Log.h"
#include "game/app/DaraduvovApp.h"

#include "framework/resources/ResourceManager.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/HelpScreen.h"
#include "game/kit/AppBoard.h"
#include "game/kit/Edition.h"
#include "game/kit/ResourceBinders.h"
#include "game/kit/WidgetMover.h"
#include "game/rules/Board.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Pages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Veze
{
namespace
{

// Swaps full-screen pages held in member slots. A page function usually sends the old pages off,
// clears what is left and lets PlacePage bring on the new one; the board takes its own path
// through MakeBoard, and the help page is placed by hand. The adventure starts fix the pack and
// mode first, then the stage and level, from which the level music is also chosen. The story page
// can come between a start and its board.
constexpr int kFirstStageVovoze = kFirstSecondEditionStage;
constexpr int kLastStageVovoze = kLastSecondEditionStage;
// Stages count from 0 and the last one is included in the range.
constexpr int kLastStageGorvel = kFirstEditionStages - 1;
// The first level bank is played on even stages, the second on odd ones.
constexpr int kBankATrack = 3;
// Five tracks after the first bank, so levels 0 to 4 keep to their own bank; a level 5 on an even
// stage would play this bank's first track.
constexpr int kBankBTrack = 8;
// Both banks together, tracks 3 to 12, from which a challenge draws.
constexpr int kNumLevelTracks = 10;

} // namespace

AppBoard* DaraduvovApp::NewBoard()
{
    return new Board(BoardRoles::Of(*this));
}

AppBoard* DaraduvovApp::MakeBoard()
{
    // Boards on their way out are deleted before the new one is constructed, so the two do not
    // exist side by side.
    MakeWayForBoard();
    return NewBoard();
}

void DaraduvovApp::MakeWayForBoard()
{
    // Collected first and removed afterwards, because taking a widget from the mover changes the
    // records this loop walks. A board that slides without mRemoveWhenDone is left alone.
    std::vector<Widget*> leaving;
    for (const MovingWidget& record : mWidgetMover->mMovingWidgets)
        if (record.mRemoveWhenDone && dynamic_cast<AppBoard*>(record.mWidget) != nullptr)
            leaving.push_back(record.mWidget);
    for (Widget* board : leaving)
    {
        // The mover and the manager must both let go of the board before it is deleted, or they
        // would keep a dangling pointer.
        mWidgetMover->RemoveWidget(board);
        mWidgetManager->RemoveWidget(board);
        delete board;
    }
    // A board taken down without a slide waits for the end of the update to be deleted.
    for (auto entry = mSafeDeleteList.begin(); entry != mSafeDeleteList.end();)
    {
        if (dynamic_cast<AppBoard*>(entry->mWidget) == nullptr)
        {
            ++entry;
            continue;
        }
        // The pointer is copied out because erase destroys the entry; the entry goes before the
        // board, so the end-of-update pass cannot delete it a second time.
        Widget* board = entry->mWidget;
        entry = mSafeDeleteList.erase(entry);
        delete board;
    }
}

// Builds PAGE full-screen into SLOT, adds and focuses it and slides it on.
static void PlacePage(DaraduvovApp& app, Widget*& slot, Widget* page)
{
    // SLOT refers to the application's own member, so the page can already be found there while it
    // is added, focused and slid on.
    slot = page;
    page->Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddWidget(page);
    app.mWidgetManager->SetFocus(page);
    app.ScrollOn(page);
}

void DaraduvovApp::ShowBoard(BoardStart start)
{
    // The loop hands over copies of the pointers, so the members themselves are still set when
    // CleanupScreens runs.
    for (Widget* screen : {mLoadingScreen, mMainMenu, mLevelScreen, mTrophyScreen, mHelpScreen, mStoryScreen,
                           mAdventureScreen, mTrophyRoom})
        CheckScrollOff(screen, SCROLL_LEFT, true);
    CleanupScreens(true, true);
    DropMainMenuAhead();
    if (mCurPlayer != nullptr)
        SetColorblind(mCurPlayer->mColorblind);
    AppBoard* board = MakeBoard();
    // Stored before the board is added, focused or reset, so whatever those steps call back into
    // finds the new board in mBoard.
    mBoard = board;
    mWidgetManager->AddWidget(board);
    mWidgetManager->SetFocus(board);
    ScrollOn(board);
    if (start.mReset)
        board->ResetLevel();
    if (start.mResumed)
        board->OfferReplayButton();
    // Last of all, so the skin read ahead is still held while the board is built and reset.
    ReleasePrefetchedSkin();
}

// The first argument is ignored; the other two are passed on to the page.
void DaraduvovApp::ShowLevelScreen(bool, bool fromMainMenu, bool challenge)
{
    PlayMenuMusic();
    CheckScrollOff(mBoard, SCROLL_RIGHT, true);
    CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
    CheckScrollOff(mTrophyScreen, SCROLL_LEFT, true);
    CleanupScreens(true, true);
    PlacePage(*this, mLevelScreen,
              NewLevelScreen(*this, *this, *this, *this, *this, Position(), fromMainMenu, challenge));
    // The trophy is null outside a challenge, and also when there is no trophy manager to ask.
    ReadBoardSkinAhead(
        challenge && mTrophyMgr != nullptr ? mTrophyMgr->GetTrophyInfoById(mCurTrophyId) : nullptr, 0);
    ReadMainMenuAhead();
}

void DaraduvovApp::ShowStoryScreen(StoryOpening opening)
{
    if (mCurPlayer != nullptr)
    {
        // Cleared as the page opens, not when it has been read, and for either opening. A caller
        // that depends on the flag must test it first, as StartAdventureGame does.
        mCurPlayer->SetmNeedShowStory(false);
        mCurPlayer->mDirty = true;
    }
    CheckScrollOff(mBoard, SCROLL_RIGHT, true);
    CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
    CleanupScreens(true, true);
    PlacePage(*this, mStoryScreen,
              NewStoryScreen(*this, *this, *this, *this, *this, Position(), Settings(),
                             opening == StoryOpening::Ending));
}

Widget* DaraduvovApp::ShowProgressScreen(int closeTo)
{
    PlayMenuMusic();
    // The board slides away and goes with the slide: its game is left here, as any page leaves it.
    if (mBoard != nullptr)
        mBoard->LeaveSavedGame();
    CheckScrollOff(mBoard, SCROLL_RIGHT, true);
    // Cleared ahead of the early return, so the application holds no board whichever way this
    // ends.
    mBoard = nullptr;
    // A progress page already up is returned as it is, and the new closeTo is not applied to it.
    if (mProgressScreen != nullptr)
        return mProgressScreen;
    CleanupScreens(true, false);
    PlacePage(*this, mProgressScreen, NewProgressScreen(*this, *this, *this, *this, Position(), closeTo));
    DropTrophyPagesAhead();
    return mProgressScreen;
}

void DaraduvovApp::EndProgressScreen()
{
    if (mSoundManager)
        mSoundManager->StopAllSounds();
    ShowStoryScreen(StoryOpening::Story);
}

void DaraduvovApp::ShowHelpScreen(bool fromBoard, bool variant)
{
    // With a help page already up nothing changes, mHelpFromBoard included.
    if (mHelpScreen != nullptr)
        return;
    if (mCurPlayer != nullptr)
        SetColorblind(mCurPlayer->mColorblind);
    if (ResourceManager* resources = mResourceManager.get())
    {
        // The group is loaded only once, but the pictures are bound at each opening. A failure of
        // either step is reported and the page is still built.
        if (!resources->IsGroupLoaded("Help") && !resources->LoadResources("Help"))
            ShowResourceError(false);
        if (!ExtractHelpResources(resources, true))
            ShowResourceError(false);
    }
    // Set ahead of ScrollOn below, which is given only the page.
    mPendingScrollDir = SCROLL_LEFT;
    mHelpScreen = new HelpScreen(*this, Settings(), *this, variant);
    mHelpScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mHelpScreen);
    mWidgetManager->SetFocus(mHelpScreen);
    mHelpFromBoard = fromBoard;
    ScrollOn(mHelpScreen);
}

void DaraduvovApp::EndHelpScreen()
{
    if (mBoard != nullptr)
        mBoard->SetVisible(true);
    if (mMainMenu != nullptr)
    {
        mMainMenu->SetVisible(true);
        mWidgetManager->SetFocus(mMainMenu);
    }
    // ShowBoard slides the help page off with the other screens, so this path returns before the
    // removal below.
    if (mHelpFromBoard)
    {
        // Opened on the way into a game: the game starts when the help is read.
        ShowBoard({.mReset = true});
        return;
    }
    if (auto* help = dynamic_cast<Dialog*>(mHelpScreen))
        KillDialog(help);
    CleanupScreen(mHelpScreen);
    mHelpScreen = nullptr;
}

void DaraduvovApp::ShowTrophyScreen(bool fromMainMenu)
{
    PlayMenuMusic();
    // mStageMgr is used without a test, so the stage data must exist before this page is opened.
    mStageMgr->ResetLastUseTimes();
    CheckScrollOff(mBoard, SCROLL_RIGHT, true);
    CheckScrollOff(mLevelScreen, SCROLL_RIGHT, true);
    CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
    CleanupScreens(true, true);
    PlacePage(*this, mTrophyScreen, NewTrophyScreen(*this, *this, *this, *this, Position(), fromMainMenu));
    ReadMainMenuAhead();
}

void DaraduvovApp::ShowCreditsScreen()
{
    CheckScrollOff(mProgressScreen, SCROLL_NONE, true);
    CleanupScreens(true, false);
    PlacePage(*this, mCreditsScreen, NewCreditsScreen(this, *this, *this));
}

void DaraduvovApp::ShowMoreGamesScreen()
{
    CleanupScreens(true, false);
    PlacePage(*this, mMoreGamesScreen, NewMoreGamesScreen(*this, *this));
}

void DaraduvovApp::ShowUpdateAvailibleScreen()
{
    CleanupScreens(true, false);
    PlacePage(*this, mUpdateAvailibleScreen, NewUpdateAvailibleScreen(*this, *this, *this, Position()));
}

void DaraduvovApp::ShowAdventureScreen(Edition edition)
{
    PlayMenuMusic();
    CleanupScreens(true, false);
    PlacePage(*this, mAdventureScreen,
              NewAdventureScreen(*this, *this, Position(), *this, edition == Edition::Second));
}

void DaraduvovApp::ShowTrophyRoom(int destination)
{
    PlayMenuMusic();
    // The board leaves to the left here, while the level, story, progress and trophy pages send it
    // right.
    CheckScrollOff(mBoard, SCROLL_LEFT, true);
    CheckScrollOff(mStoryScreen, SCROLL_LEFT, true);
    CleanupScreens(true, false);
    PlacePage(*this, mTrophyRoom, NewTrophyRoom(*this, *this, *this, Position(), destination));
    DropTrophyPagesAhead();
}

void DaraduvovApp::DoToMenu()
{
    // The notice's button would give the focus back to the board, so it is killed outright before
    // the menu takes over.
    KillDialog(kDuelRulesDialogId);
    ShowMainMenu();
}

void DaraduvovApp::ButtonDepress(int id)
{
    if (id == 1)
        Shutdown();
    else if (id == 3)
        SwitchScreenMode(true, true, false);
}

void DaraduvovApp::SetLevelPack(int pack)
{
    mGameLevelPack = pack;
    if (mCurPlayer == nullptr)
        return;
    // Only pack 1 selects the second edition's stages and 11 characters; any other value gets the
    // first edition's range and 10. Without a player just the pack number is kept.
    mCurPlayer->mFirstStage = pack == 1 ? kFirstStageVovoze : 0;
    mCurPlayer->mLastStage = pack == 1 ? kLastStageVovoze : kLastStageGorvel;
    mCurPlayer->mPackCharacterCount = pack == 1 ? 11 : 10;
}

void DaraduvovApp::StartGame(int mode)
{
    auto* menu = dynamic_cast<MainMenu*>(mMainMenu);
    if (mode == GAMEMODE_ADVENTURE_VOVOZE)
    {
        SetLevelPack(1);
        mGameMode = GAMEMODE_ADVENTURE_VOVOZE;
        if (menu != nullptr)
        {
            // mAdventurePos holds stage and level pairs: entries 0 and 1 for the first edition, 2
            // and 3 for the second. A stage below the edition's first, such as -1, is raised to
            // it; there is no upper limit here.
            mCurStage = std::max(menu->mAdventurePos[2], kFirstStageVovoze);
            mCurLevel = std::max(menu->mAdventurePos[3], 0);
        }
    }
    else if (mode == GAMEMODE_ADVENTURE)
    {
        SetLevelPack(0);
        mGameMode = GAMEMODE_ADVENTURE;
        if (menu != nullptr)
        {
            mCurStage = std::max(menu->mAdventurePos[0], 0);
            mCurLevel = std::max(menu->mAdventurePos[1], 0);
        }
    }
    else
    {
        // Other modes leave the pack, mode and position untouched.
        return;
    }
    // Asked only after the pack and mode are set; a true answer ends the start here.
    if (mCurPlayer != nullptr && CheckSaveGame(true, false))
        return;
    // The menu asks before restarting an adventure just won; without one there is nobody to ask.
    if (menu != nullptr)
        menu->StartGame();
}

void DaraduvovApp::StartAdventureGame(GameMode mode)
{
    // Without a player there is no position to start from.
    if (mCurPlayer == nullptr)
        return;
    SetLevelPack(mode == GAMEMODE_ADVENTURE_VOVOZE ? 1 : 0);
    // Restarted before SetAdventurePosition, so the position is taken from the fresh run and not
    // from the finished one.
    if (mCurPlayer->JustBeatAdventure())
        mCurPlayer->RestartAdventure();
    mGameMode = mode;
    SetAdventurePosition();
    // The story comes only ahead of a stage's first level; at a later level the flag stays set and
    // the board opens directly.
    if (mCurPlayer->GetmNeedShowStory() && mCurLevel == 0)
    {
        ShowStoryScreen(StoryOpening::Story);
        // The board's pictures are read while the story is on screen; no board is made on this
        // path.
        PrefetchBoardPictures();
    }
    else
        ShowBoard({.mReset = true});
}

void DaraduvovApp::PlayLevelMusicTrack()
{
    mMenuMusicOn = false;
    const bool bankA = mCurStage % 2 == 0;
    LogFormat(LogLevel::Debug, "game", "Playing Level Music:  Bank %c Track %d", bankA ? 'A' : 'B',
              mCurLevel);
    // Stage 4, level 2 plays 2 + 3 = track 5; stage 5, level 2 plays 2 + 8 = track 10.
    PlayMusic(mCurLevel + (bankA ? kBankATrack : kBankBTrack), true);
}

void DaraduvovApp::PlayVictoryTrack()
{
    mMenuMusicOn = false;
    LogFormat(LogLevel::Debug, "game", "Playing Victory Track!");
    PlayMusic(kTrackVictory, true);
}

void DaraduvovApp::PlayChallengeTrack()
{
    mMenuMusicOn = false;
    LogFormat(LogLevel::Debug, "game", "Playing challenge track!");
    // The remainder is 0 to 9 for a non-negative draw: 27 leaves 7 and plays track 10.
    PlayMusic(Rand() % kNumLevelTracks + kBankATrack, true);
}

void DaraduvovApp::FocusMainMenu()
{
    // A menu that already exists only gets the focus; it is neither rebuilt nor slid on.
    if (mMainMenu == nullptr)
        ShowMainMenu();
    else
        mWidgetManager->SetFocus(mMainMenu);
}

} // namespace Veze
