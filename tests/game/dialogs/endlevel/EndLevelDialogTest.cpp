// The results dialog on a board: labels and buttons by mode, the challenge texts, the tip,
// the counting of the results, the layout of the button rows, the drawn sections and what the
// buttons do.
#include "tests/game/rules/BoardFixture.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/StyleShot.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace Veze::Test
{
namespace
{

std::string Narrow(const VezeString& s)
{
    return std::string(s.begin(), s.end());
}

// Every character 10 wide; writes down each string with its baseline and alpha.
class LogFont : public Font
{
public:
    LogFont()
    {
        mAscent = 16;
        mHeight = 20;
        mMaxCharHeight = 18;
    }
    int StringWidth(const VezeString& text) override { return 10 * static_cast<int>(text.size()); }
    Font* Duplicate() const override { return new LogFont(*this); }
    void DrawString(Graphics*, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>& clip) override
    {
        const bool shown = y > clip.mY && y - mAscent < clip.mY + clip.mHeight;
        mDraws.push_back({Narrow(text), x, y, color.mAlpha, shown});
    }
    struct Draw
    {
        std::string mText;
        int mX, mY, mAlpha;
        // Some of its line lies inside the clip.
        bool mShown;
    };
    std::vector<Draw> mDraws;
};

class RecordingEndLevelDialog : public EndLevelDialog
{
public:
    using EndLevelDialog::EndLevelDialog;
    void ShowScreen(Screen screen, int arg) override { mShown.emplace_back(screen, arg); }
    std::vector<std::pair<Screen, int>> mShown;
};

// The dialog works on a real board (its tallies, the challenge's levels, the resets), and a board
// is made from the application's roles: these run on the whole application.
class EndLevelDialogTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        SOUND_SCORECOUNTER = 200;
        SOUND_TING = 201;
        DaraduvovApp::mGameLevelPack = 0;
        MakeTestImage(mPlayButton, 400, 120);
        IMAGE_DLG_PLAYBUTTON3 = &mPlayButton;
        for (Font** font : {&FONT_OVERLOAD24OUTLINE, &FONT_OVERLOAD16OUTLINE, &FONT_OVERLOAD12OUTLINE,
                            &FONT_OVERLOADMONO12, &FONT_PLAIN})
            *font = &mFont;
        mPlayer.mName = "Tester";
        mApp.mCurPlayer = &mPlayer;
        mApp.Stages().mTips = {L"stage tip 0", L"stage tip 1"};
        mDialog = std::make_unique<RecordingEndLevelDialog>(mBoard.get(), mApp, mApp.Position(), mApp, mApp,
                                                            mApp, mApp);
        SetGameMode(GAMEMODE_ADVENTURE);
        mPlayer.SetmAdventureWinCount(1); // no master-stage view
        mApp.mCurStage = 1;
        mApp.mCurLevel = 2;
    }
    void TearDown() override
    {
        if (mDialog->mWidgetManager != nullptr)
            mManager->RemoveWidget(mDialog.get());
        mDialog.reset();
        for (Font** font : {&FONT_OVERLOAD24OUTLINE, &FONT_OVERLOAD16OUTLINE, &FONT_OVERLOAD12OUTLINE,
                            &FONT_OVERLOADMONO12, &FONT_PLAIN})
            *font = nullptr;
        IMAGE_DLG_PLAYBUTTON3 = nullptr;
        mApp.mCurPlayer = nullptr;
        DaraduvovApp::mGameLevelPack = 0;
        BoardFixture::TearDown();
    }

    void SetGameMode(GameMode mode)
    {
        mApp.mGameMode = mode;
        mBoard->mGameMode = mode;
    }
    // A challenge of LEVELS levels and LIVES lives as the board's current one.
    TrophyInfo& Challenge(int levels, int lives)
    {
        SetGameMode(GAMEMODE_CHALLENGE);
        mTrophy->mLevels.assign(static_cast<size_t>(levels), "level");
        mTrophy->mLives = lives;
        // In the catalogue too: a board reset looks the challenge up again.
        mTrophy->mId = 77;
        mApp.Trophies().mTrophyMap[mTrophy->mId] = mTrophy;
        mApp.mCurTrophyId = mTrophy->mId;
        mBoard->mTrophy = mTrophy.get();
        return *mTrophy.get();
    }
    void Init(EndLevelMode mode, std::list<HighScoreEntry>* scores = nullptr)
    {
        mDialog->Init(mode, scores);
        mDialog->Resize(BOARD_END_LEVEL_DIALOG_X, 0, BOARD_END_LEVEL_DIALOG_W, SCREEN_HEIGHT);
    }
    // The dialog shown and settled: its updates count.
    void Show()
    {
        mManager->AddWidget(mDialog.get());
        mDialog->SetVisible(true);
    }
    void TickDialog(int n)
    {
        for (int i = 0; i < n; ++i)
            mDialog->Update();
    }
    std::string Yes() const { return Narrow(mDialog->YesButton()->mLabel); }
    std::string No() const { return Narrow(mDialog->NoButton()->mLabel); }
    // The strings one content pass draws.
    std::vector<LogFont::Draw> DrawPass()
    {
        mFont.mDraws.clear();
        Graphics g(nullptr);
        g.mClipRect = TRect<int>(-10000, -10000, 20000, 20000);
        mDialog->DrawContents(&g);
        return mFont.mDraws;
    }
    bool Drawn(const std::string& text)
    {
        for (const LogFont::Draw& d : DrawPass())
            if (d.mText == text && d.mShown)
                return true;
        return false;
    }
    std::vector<double> CounterPitches() const
    {
        std::vector<double> pitches;
        for (const PlayedSound& s : PlayedSounds())
            if (s.mId == SOUND_SCORECOUNTER)
                pitches.push_back(s.mPitch);
        return pitches;
    }

    Image mPlayButton;
    LogFont mFont;
    PlayerInfo mPlayer;
    SmartPtr<TrophyInfo> mTrophy = new TrophyInfo();
    std::unique_ptr<RecordingEndLevelDialog> mDialog;
};

TEST(EndLevelScoreInc, StepNeverPassesTheTarget)
{
    EXPECT_EQ(GetScoreInc(0, 4000, 1500), 1500);
    EXPECT_EQ(GetScoreInc(3000, 4000, 1500), 1000);
    EXPECT_EQ(GetScoreInc(4000, 4000, 1500), 0);
}

TEST_F(EndLevelDialogTest, ModeTableLabelsMessagesAndButtons)
{
    struct Case
    {
        const char* mName;
        GameMode mGameMode;
        EndLevelMode mMode;
        int mCurLevel;
        bool mYesShown;
        bool mNoShown;
        bool mNewLevel;
        const char* mYes;
        const char* mNo;
        const char* mMessage;
        bool mPlayLook;
    };
    const Case cases[] = {
        {"next stage", GAMEMODE_ADVENTURE, END_MODE_ADVENTURE_WON, 0, false, true, false, "Main Menu",
         "Next Stage", "", true},
        {"next level", GAMEMODE_ADVENTURE, END_MODE_ADVENTURE_WON, 3, false, true, false, "Main Menu",
         "Next Level", "", true},
        {"results", GAMEMODE_QUICKPLAY, END_MODE_RESULTS, 0, true, true, true, "Main Menu", "Replay Level",
         "", false},
        {"retry level", GAMEMODE_ADVENTURE, END_MODE_TRY_AGAIN, 3, false, true, false, "Main Menu",
         "Retry Level", "", false},
        {"level passed", GAMEMODE_CHALLENGE, END_MODE_LEVEL_PASSED, 0, true, false, false, "Continue", "",
         "You're doing great.  Keep up the excellent work on the next level!", false},
        {"challenge won", GAMEMODE_CHALLENGE, END_MODE_CHALLENGE_WON, 0, true, false, false, "Trophy Menu",
         "", "Yay!  You beat the challenge!", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        SetGameMode(c.mGameMode);
        mApp.mCurLevel = c.mCurLevel;
        Init(c.mMode);
        EXPECT_EQ(mDialog->mYesButtonShown, c.mYesShown);
        EXPECT_EQ(mDialog->mNoButtonShown, c.mNoShown);
        EXPECT_EQ(mDialog->mNewLevelButton->mVisible, c.mNewLevel);
        EXPECT_EQ(Yes(), c.mYes);
        if (c.mNoShown)
        {
            EXPECT_EQ(No(), c.mNo);
        }
        EXPECT_EQ(Narrow(mDialog->mMessage), c.mMessage);
        EXPECT_EQ(mDialog->mPlayButtonStyle, c.mPlayLook);
        EXPECT_EQ(mDialog->NoButton()->mButtonImage == &mPlayButton, c.mPlayLook);
    }
    // The play-button look of an earlier level gives way to the ordinary button.
    EXPECT_NE(mDialog->NoButton()->mHeight, 60);
}

TEST_F(EndLevelDialogTest, AdventureWonBlinksAndUsesThePlayButtonLook)
{
    mApp.mCurLevel = 0;
    Init(END_MODE_ADVENTURE_WON);
    auto* no = static_cast<ZozuvaButton*>(mDialog->NoButton());
    EXPECT_EQ(no->mBlinkCount, 1000 * 120 - 1);
    EXPECT_EQ(no->mBlinkPeriod, 120);
    EXPECT_EQ(no->mNormalRect.mHeight, 60);
    EXPECT_EQ(no->mDownRect.mY, 60);
    EXPECT_EQ(no->mDownRect.mHeight, 60);

    // The adventure just completed: "Continue" with the same look.
    mPlayer.mLastStageStage[0] = mPlayer.mLastStage + 1;
    mPlayer.mLastStageLevel[0] = 0;
    Init(END_MODE_ADVENTURE_WON);
    EXPECT_TRUE(mDialog->mJustBeatAdventure);
    EXPECT_EQ(No(), "Continue");
    EXPECT_TRUE(mDialog->mPlayButtonStyle);

    // Second pack with a trophy pending: "Grab Trophy!", no play-button look.
    DaraduvovApp::mGameLevelPack = 1;
    mDialog->mTrophyPending = true;
    Init(END_MODE_ADVENTURE_WON);
    EXPECT_EQ(No(), "Grab Trophy!");
    EXPECT_FALSE(mDialog->mPlayButtonStyle);
    EXPECT_FALSE(mDialog->mYesButtonShown);
}

// A lost challenge names why it was lost, a score equal to a bound and a cleared level that still
// lacks a style shot included; the question to retry follows every reason.
TEST_F(EndLevelDialogTest, FailedChallengeVerdicts)
{
    struct Case
    {
        const char* mName;
        int mScore;
        int mScoreReq;
        int mScoreCeil;
        bool mDuel;
        // The level cleared to its fever, a style shot still owed, and the different style
        // shots the challenge asks for (-1 none) with those made.
        bool mCleared;
        bool mStyleShotOwed;
        int mUniqueReq;
        int mUniqueMade;
        const char* mReason;
    };
    const Case cases[] = {
        {"score below requirement", 4000, 5000, 0, false, false, false, -1, 0,
         "You didn't get 5,000 points.\n\n"},
        {"score equal to requirement", 5000, 5000, 0, false, true, false, -1, 0,
         "You didn't get 5,000 points.\n\n"},
        {"requirement wins over ceiling", 4000, 5000, 1000, false, false, false, -1, 0,
         "You didn't get 5,000 points.\n\n"},
        {"ceiling", 4000, 0, 1000, false, false, false, -1, 0, "You didn't stay under 1,000 points.\n\n"},
        {"score equal to ceiling", 1000, 0, 1000, false, true, false, -1, 0,
         "You didn't stay under 1,000 points.\n\n"},
        {"duel", 4000, 0, 0, true, false, false, -1, 0, ""},
        {"orange pegs left", 4000, 0, 0, false, false, true, -1, 0,
         "You didn't clear all of the orange pegs on the level.\n\n"},
        {"cleared, a style shot owed", 4000, 0, 0, false, true, true, -1, 0,
         "You didn't make every style shot the challenge asks for.\n\n"},
        {"cleared, too few different style shots", 4000, 0, 0, false, true, false, 3, 2,
         "You didn't make 3 different style shots.\n\n"},
        {"cleared, every style shot made", 4000, 0, 0, false, true, false, 3, 3, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        TrophyInfo& t = Challenge(3, 1);
        t.mScoreReq = c.mScoreReq;
        t.mScoreCeil = c.mScoreCeil;
        t.mUniqueStyleShotsReq = c.mUniqueReq;
        Logic().mScore[0] = c.mScore;
        Logic().mDuel = c.mDuel;
        Logic().mFever = c.mCleared;
        std::fill(std::begin(Logic().mStyleShotsRequired), std::end(Logic().mStyleShotsRequired), 0);
        Logic().mStyleShotsRequired[STYLESHOT_LONGSHOT] = c.mStyleShotOwed ? 1 : 0;
        std::fill(std::begin(Logic().mStyleShotCounts), std::end(Logic().mStyleShotCounts), 0);
        for (int shot = 0; shot < c.mUniqueMade; ++shot)
            Logic().mStyleShotCounts[shot] = 1;
        ASSERT_EQ(Logic().GetUniqueStyleShots(), c.mUniqueMade);
        Init(END_MODE_TRY_AGAIN);
        EXPECT_EQ(Narrow(mDialog->mMessage),
                  std::string(c.mReason) + "Would you like to retry the challenge?");
        EXPECT_EQ(Yes(), "Main Menu");
        EXPECT_EQ(No(), "Retry Challenge");
    }
}

TEST_F(EndLevelDialogTest, LivesAndLevelsLeftNotes)
{
    const std::string base = "Don't let this level stop you.  You can do it!";
    struct Case
    {
        EndLevelMode mMode;
        int mLives;
        int mLivesLeft;
        int mLevels;
        int mLevelIndex;
        std::string mMessage;
    };
    const Case cases[] = {
        {END_MODE_CONTINUE_CHALLENGE, 3, 1, 3, 0, base + "\n\nThis is your last life."},
        {END_MODE_CONTINUE_CHALLENGE, 3, 2, 3, 0, base + "\n\nYou have 2 lives left."},
        {END_MODE_CONTINUE_CHALLENGE, 1, 1, 3, 0, base},
        {END_MODE_LEVEL_DONE, 1, 1, 4, 1, "There are 2 levels left in this challenge."},
        {END_MODE_LEVEL_DONE, 1, 1, 4, 2, "There is 1 level left in this challenge."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mMessage);
        Challenge(c.mLevels, c.mLives);
        mBoard->mChallengeTriesLeft = c.mLivesLeft;
        mBoard->mChallengeLevel = c.mLevelIndex;
        Init(c.mMode);
        EXPECT_EQ(Narrow(mDialog->mMessage), c.mMessage);
        EXPECT_EQ(Yes(), "Restart");
        EXPECT_EQ(No(), "Continue");
    }
}

TEST_F(EndLevelDialogTest, TipOfTheCharacterEveryFifthTipElseAStageTip)
{
    CharacterMgr characters(&mApp);
    characters.mCharacters.resize(4);
    characters.mCharacters[3].mTips = {L"character tip"};
    CharacterMgr* saved = mBoard->mCharacterMgr;
    mBoard->mCharacterMgr = &characters;
    mApp.mCurLevel = 3;
    mPlayer.SetmMaxStage(1);
    mPlayer.mGeneralTipCount = 1;
    Logic().mCharacter[0] = 3;
    struct Case
    {
        unsigned mTotal;
        int mCharacter;
    };
    for (const Case& c : {Case{10, 3}, Case{0, -1}, Case{7, -1}})
    {
        SCOPED_TRACE(c.mTotal);
        mPlayer.mTipCount = c.mTotal;
        Init(END_MODE_TRY_AGAIN);
        EXPECT_EQ(mDialog->mTipCharacter, c.mCharacter);
        EXPECT_EQ(Narrow(mDialog->mTip), c.mCharacter < 0 ? "stage tip 1" : "character tip");
    }
    // The same dialog again from the same state.
    Init(END_MODE_TRY_AGAIN);
    const std::string tip = Narrow(mDialog->mTip);
    const int height = mDialog->mContentHeight;
    Init(END_MODE_TRY_AGAIN);
    EXPECT_EQ(Narrow(mDialog->mTip), tip);
    EXPECT_EQ(mDialog->mContentHeight, height);
    EXPECT_EQ(No(), "Retry Level");
    mBoard->mCharacterMgr = saved;
}

// The tip is the character in play's own, Oskra's (id 10) too; the count it reads and advances is
// the one of the id modulo 10, which Oskra shares with Drosk.
TEST_F(EndLevelDialogTest, TheCharacterTipIsTheOneOfTheCharacterInPlay)
{
    CharacterMgr characters(&mApp);
    characters.mCharacters.resize(11);
    for (size_t id = 0; id < characters.mCharacters.size(); ++id)
        characters.mCharacters[id].mTips = {L"tip " + std::to_wstring(id) + L".0",
                                            L"tip " + std::to_wstring(id) + L".1"};
    CharacterMgr* saved = mBoard->mCharacterMgr;
    mBoard->mCharacterMgr = &characters;
    mApp.mCurLevel = 3;
    mPlayer.SetmMaxStage(1);
    mPlayer.mTipCount = 10;
    struct Case
    {
        int mCharacter;
        unsigned mCount; // the player's count of the character's tips
        int mTipCharacter;
        const char* mTip;
    };
    for (const Case& c : {Case{10, 0, 0, "tip 10.0"}, Case{10, 1, 0, "tip 10.1"}, Case{0, 1, 0, "tip 0.1"},
                          Case{3, 0, 3, "tip 3.0"}, Case{9, 1, 9, "tip 9.1"}})
    {
        SCOPED_TRACE(c.mCharacter);
        std::fill(std::begin(mPlayer.mCharacterTipCount), std::end(mPlayer.mCharacterTipCount), 0u);
        mPlayer.mCharacterTipCount[c.mTipCharacter] = c.mCount;
        Logic().mCharacter[0] = c.mCharacter;
        ASSERT_NE(Narrow(mDialog->mTip), c.mTip); // the row before showed another tip
        Init(END_MODE_TRY_AGAIN);
        EXPECT_EQ(Narrow(mDialog->mTip), c.mTip);
        EXPECT_EQ(mDialog->mTipCharacter, c.mTipCharacter);
    }
    mBoard->mCharacterMgr = saved;
}

TEST_F(EndLevelDialogTest, WonAdventureLevelCountsUpWithPauses)
{
    Logic().mScore[0] = 4000;
    Logic().mAdventurePlays = 1; // try bonus 100,000
    mPlayer.SetmAdventureScore(20000 + 4000 + 100000);
    Init(END_MODE_ADVENTURE_WON);
    Show();
    ASSERT_EQ(mDialog->mShownTotalScore, 20000);
    TickDialog(15);
    EXPECT_EQ(mDialog->mShownLevelScore, 0);
    std::vector<int> levelSteps;
    for (int i = 0; i < 3; ++i)
    {
        TickDialog(1);
        levelSteps.push_back(mDialog->mShownLevelScore);
    }
    EXPECT_EQ(levelSteps, (std::vector<int>{1500, 3000, 4000}));
    EXPECT_EQ(mDialog->mShownTotalScore, 24000);
    EXPECT_EQ(mBoard->mInterfaceMgr->mAdventureScore, 24000);
    TickDialog(50);
    EXPECT_EQ(mDialog->mShownTryBonus, 0);
    TickDialog(1);
    EXPECT_EQ(mDialog->mShownTryBonus, 1500);
    TickDialog(66);
    EXPECT_EQ(mDialog->mShownTryBonus, 100000);
    EXPECT_EQ(mDialog->mTallyPause, 100);
    EXPECT_EQ(mDialog->mShownTotalScore, mDialog->mTotalScore);
    // The counter sound rose one step every 10 ticks of counting.
    const std::vector<double> pitches = CounterPitches();
    ASSERT_FALSE(pitches.empty());
    for (size_t i = 0; i < pitches.size(); ++i)
        EXPECT_DOUBLE_EQ(pitches[i], double(i + 1));
}

TEST_F(EndLevelDialogTest, LastAdventureLevelChimesThenCountsTheEfficiencyBonus)
{
    mPlayer.mLastStageStage[0] = mPlayer.mLastStage + 1;
    mPlayer.mLastStageLevel[0] = 0;
    mPlayer.SetmAdventureWinCount(2);   // won before: no master-stage view
    mPlayer.SetmAdventureNumRetries(0); // bonus 10,000,000
    Logic().mScore[0] = 1500;
    Logic().mAdventurePlays = 4; // no try bonus
    mPlayer.SetmAdventureScore(1500 + 10000000);
    Init(END_MODE_ADVENTURE_WON);
    Show();
    TickDialog(16 + 50); // the level score, then its pause
    TickDialog(1);       // the first efficiency step starts the chime countdown
    EXPECT_EQ(mDialog->mShownEfficiencyBonus, 100000);
    EXPECT_EQ(mDialog->mChimeTicks, 1);
    TickDialog(48);
    EXPECT_EQ(mDialog->mAdventureCompleteTicks, 0);
    TickDialog(1);
    EXPECT_EQ(mDialog->mAdventureCompleteTicks, 1);
    bool chimed = false;
    for (const PlayedSound& s : PlayedSounds())
        chimed = chimed || s.mId == SOUND_TING;
    EXPECT_TRUE(chimed);
    // The fade-in of the block: alpha 12 at its first tick, opaque from 20.
    for (const LogFont::Draw& d : DrawPass())
        if (d.mText == "Adventure Complete!")
        {
            EXPECT_EQ(d.mAlpha, 12);
        }
    TickDialog(19);
    for (const LogFont::Draw& d : DrawPass())
        if (d.mText == "Adventure Complete!")
        {
            EXPECT_EQ(d.mAlpha, 255);
        }
    TickDialog(200);
    EXPECT_EQ(mDialog->mShownEfficiencyBonus, 10000000);
    EXPECT_EQ(mDialog->mShownTotalScore, mDialog->mTotalScore);
}

TEST_F(EndLevelDialogTest, MasterStageViewShowsItsPictureAfterTheLastStagesLevels)
{
    Image picture;
    MakeTestImage(picture, 600, 400);
    IMAGE_DLG_MASTERSTAGE = &picture;
    mPlayer.SetmAdventureWinCount(0);
    mApp.mCurStage = mPlayer.mLastStage; // the last stage's second level just won
    mPlayer.SetmLastStageStage(mPlayer.mLastStage);
    Logic().mScore[0] = 4000;
    Init(END_MODE_ADVENTURE_WON);
    ASSERT_TRUE(mDialog->mShowMasterStage);
    // The picture's clip holds for the rest of the pass: the statistics below it do not show.
    EXPECT_FALSE(Drawn("Level Score:"));
    // Below the picture: the gap, the first baseline, the total and level rows, three small rows.
    const int pictureEnd = END_LEVEL_ADV_WIN_DRAW_Y + 400 + END_LEVEL_GAP_H;
    EXPECT_EQ(mDialog->mContentY, pictureEnd + END_LEVEL_GAP_H + (20 - 5) + 2 * (20 + 5) + 3 * 20);
    // The tallies wait 30 ticks longer in the first play-through.
    Show();
    TickDialog(45);
    EXPECT_EQ(mDialog->mShownLevelScore, 0);
    TickDialog(1);
    EXPECT_EQ(mDialog->mShownLevelScore, 1500);

    // The picture shows after the last stage's levels only, its last one among them (before the
    // adventure-complete block comes), and not after a level of an earlier stage.
    const struct
    {
        const char* mName;
        int mCurStage, mCurLevel, mReached, mWins;
        bool mPicture;
    } cases[] = {
        {"an earlier stage", 1, 2, 1, 0, false},
        {"an earlier stage's last level", 2, 0, 2, 0, false},
        {"the last stage's fourth level", mPlayer.mLastStage, 4, mPlayer.mLastStage, 0, true},
        {"the last level", mPlayer.mLastStage + 1, 0, mPlayer.mLastStage + 1, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mApp.mCurStage = c.mCurStage;
        mApp.mCurLevel = c.mCurLevel;
        mPlayer.SetmLastStageStage(c.mReached);
        mPlayer.SetmLastStageLevel(c.mCurLevel);
        mPlayer.SetmAdventureWinCount(c.mWins);
        Init(END_MODE_ADVENTURE_WON);
        ASSERT_TRUE(mDialog->mShowMasterStage);
        EXPECT_EQ(Drawn("Level Score:"), !c.mPicture);
        EXPECT_EQ(mDialog->mContentY > pictureEnd, c.mPicture);
    }
    IMAGE_DLG_MASTERSTAGE = nullptr;
}

TEST_F(EndLevelDialogTest, OtherResultsShowAtOnceWithoutSound)
{
    struct Case
    {
        const char* mName;
        GameMode mGameMode;
        EndLevelMode mMode;
        bool mLost;
    };
    for (const Case& c : {Case{"quick play", GAMEMODE_QUICKPLAY, END_MODE_RESULTS, false},
                          Case{"lost level", GAMEMODE_ADVENTURE, END_MODE_TRY_AGAIN, true},
                          Case{"challenge", GAMEMODE_CHALLENGE, END_MODE_CHALLENGE_WON, false}})
    {
        SCOPED_TRACE(c.mName);
        SetGameMode(c.mGameMode);
        Logic().mScore[0] = 4000;
        Logic().mNumGoalPegs = 0;
        if (c.mLost)
            Logic().mGoalPegs.insert(SmartPtr<PhysObj>(NewPeg(100, 100)));
        mBoard->mInterfaceMgr->mAdventureScore = 7;
        Init(c.mMode);
        if (mDialog->mWidgetManager == nullptr)
            Show();
        EXPECT_EQ(mDialog->mShownLevelScore, 4000);
        TickDialog(100);
        EXPECT_TRUE(CounterPitches().empty());
        EXPECT_EQ(mBoard->mInterfaceMgr->mAdventureScore, 7);
        Logic().mGoalPegs.clear();
    }
}

TEST_F(EndLevelDialogTest, ButtonRowsAndLoneButtons)
{
    SetGameMode(GAMEMODE_QUICKPLAY);
    Init(END_MODE_RESULTS);
    DialogButton* yes = mDialog->YesButton();
    DialogButton* no = mDialog->NoButton();
    ZozuvaButton* extra = mDialog->mNewLevelButton;
    const int bottom = extra->mY + mDialog->mY;
    EXPECT_EQ(yes->mY, no->mY);
    EXPECT_EQ(yes->mY + yes->mHeight + 5, bottom);
    EXPECT_EQ(extra->mWidth, END_LEVEL_EXTRA_BUTTON_W);
    EXPECT_EQ(extra->mX, BOARD_END_LEVEL_DIALOG_W / 2 - END_LEVEL_EXTRA_BUTTON_W / 2);
    EXPECT_EQ(mDialog->mScrollWidget->mHeight, yes->mY - END_LEVEL_SCROLL_Y - END_LEVEL_SCROLL_GAP_H);

    SetGameMode(GAMEMODE_CHALLENGE);
    Init(END_MODE_CHALLENGE_WON);
    EXPECT_EQ(yes->mWidth, END_LEVEL_BUTTON_W);
    EXPECT_EQ(yes->mX, BOARD_END_LEVEL_DIALOG_X + BOARD_END_LEVEL_DIALOG_W / 2 - END_LEVEL_BUTTON_W / 2);

    // NO alone with the play-button look sits 9 above YES's row.
    SetGameMode(GAMEMODE_ADVENTURE);
    Init(END_MODE_TRY_AGAIN);
    const int rowY = no->mY;
    Init(END_MODE_ADVENTURE_WON);
    EXPECT_EQ(no->mY, rowY - END_LEVEL_GAP_H);
}

// The results draw no frame and no fill: their lowest row stands on their bottom inset, at
// 768 - 13, whatever the row layout, and the scroll area ends the gap above the highest button.
TEST_F(EndLevelDialogTest, TheLowestRowStandsOnTheBottomInset)
{
    const int rowBottom = SCREEN_HEIGHT - END_LEVEL_CONTENT_INSET_H;
    DialogButton* yes = mDialog->YesButton();
    DialogButton* no = mDialog->NoButton();
    ZozuvaButton* extra = mDialog->mNewLevelButton;
    auto bottom = [](const Widget* w) { return w->mY + w->mHeight; };
    const struct
    {
        const char* mName;
        GameMode mGameMode;
        EndLevelMode mMode;
        bool mYes, mNo, mExtra;
    } cases[] = {
        {"YES and NO", GAMEMODE_CHALLENGE, END_MODE_LEVEL_DONE, true, true, false},
        {"YES alone", GAMEMODE_CHALLENGE, END_MODE_CHALLENGE_WON, true, false, false},
        {"Play New Level", GAMEMODE_QUICKPLAY, END_MODE_RESULTS, true, true, true},
        {"NO alone with the play look", GAMEMODE_ADVENTURE, END_MODE_ADVENTURE_WON, false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        if (c.mGameMode == GAMEMODE_CHALLENGE)
            Challenge(3, 2);
        SetGameMode(c.mGameMode);
        Init(c.mMode);
        ASSERT_EQ(yes->mVisible, c.mYes);
        ASSERT_EQ(no->mVisible, c.mNo);
        ASSERT_EQ(extra->mVisible, c.mExtra);
        int top = SCREEN_HEIGHT;
        if (c.mExtra)
        {
            EXPECT_EQ(bottom(extra) + mDialog->mY, rowBottom);
            EXPECT_EQ(bottom(yes), extra->mY + mDialog->mY - 5) << "the row above";
            EXPECT_EQ(bottom(no), bottom(yes));
            top = yes->mY;
        }
        else if (c.mYes)
        {
            EXPECT_EQ(bottom(yes), rowBottom);
            if (c.mNo)
                EXPECT_EQ(bottom(no), rowBottom);
            top = yes->mY;
        }
        else
        {
            EXPECT_EQ(bottom(no), rowBottom - END_LEVEL_GAP_H) << "lifted by the play look";
            top = no->mY;
        }
        EXPECT_EQ(mDialog->mScrollWidget->mY + mDialog->mScrollWidget->mHeight, top - END_LEVEL_SCROLL_GAP_H);
    }
}

// The results take touches while they slide in, as any game dialog whose Part holds nothing
// back: a button clicked then acts at once.
TEST_F(EndLevelDialogTest, ItsButtonsActWhileItSlidesIn)
{
    SetGameMode(GAMEMODE_QUICKPLAY);
    Init(END_MODE_RESULTS);
    Show();
    mDialog->DoScroll(1);
    ASSERT_TRUE(mDialog->IsScrolling());
    ZozuvaButton& newLevel = *mDialog->mNewLevelButton;
    newLevel.mIsOver = true;
    newLevel.MouseDown(5, 5, 1);
    newLevel.MouseUp(5, 5, 1);
    EXPECT_EQ(mDialog->mShown, (std::vector<std::pair<EndLevelDialog::Screen, int>>{
                                   {EndLevelDialog::Screen::SCREEN_LEVEL_PICKER, 0}}));
}

TEST_F(EndLevelDialogTest, DuelCountsUpThenNamesTheWinner)
{
    SetGameMode(GAMEMODE_DUEL);
    Logic().mDuel = true;
    Logic().mScore[0] = 3000;
    Logic().mScore[1] = 5000;
    Logic().mPlayerName[0] = "Ann";
    Logic().mPlayerName[1] = "Bob";
    Init(END_MODE_RESULTS);
    Show();
    auto texts = [&]
    {
        std::vector<std::string> out;
        for (const LogFont::Draw& d : DrawPass())
            out.push_back(d.mText);
        return out;
    };
    auto has = [](const std::vector<std::string>& v, const std::string& s)
    { return std::find(v.begin(), v.end(), s) != v.end(); };
    TickDialog(119);
    std::vector<std::string> t = texts();
    EXPECT_FALSE(has(t, "Bob Wins!"));
    EXPECT_FALSE(has(t, "Wins:"));
    EXPECT_TRUE(has(t, "2,975"));
    TickDialog(1);
    t = texts();
    EXPECT_TRUE(has(t, "Bob Wins!"));
    EXPECT_TRUE(has(t, "Wins:"));
    EXPECT_TRUE(has(t, "3,000"));
    TickDialog(80);
    EXPECT_TRUE(has(texts(), "5,000"));

    // A tie names no winner from the first tick.
    Logic().mScore[1] = 3000;
    Init(END_MODE_RESULTS);
    EXPECT_TRUE(has(texts(), "It's a Tie!"));
    EXPECT_FALSE(has(texts(), "Wins:"));

    // Scores past the 32-bit product still count up.
    Logic().mScore[0] = 20000000;
    Logic().mScore[1] = 10;
    Init(END_MODE_RESULTS);
    TickDialog(100);
    EXPECT_TRUE(has(texts(), "10,000,000"));
}

TEST_F(EndLevelDialogTest, HighScoreTableShowsAllTenRanks)
{
    SetGameMode(GAMEMODE_QUICKPLAY);
    std::list<HighScoreEntry> scores(7);
    int score = 7000;
    for (HighScoreEntry& e : scores)
    {
        e.mName = "P" + std::to_string(score);
        e.mScore = score;
        score -= 1000;
    }
    scores.front().mJustSubmitted = true;
    Init(END_MODE_RESULTS, &scores);
    std::vector<std::string> ranks;
    int named = 0;
    for (const LogFont::Draw& d : DrawPass())
    {
        if (!d.mText.empty() && d.mText.back() == '.' && d.mText.size() <= 3)
            ranks.push_back(d.mText);
        if (d.mText.rfind("P", 0) == 0)
            ++named;
    }
    EXPECT_EQ(named, 7);
    EXPECT_EQ(ranks, (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."}));
    mDialog->ButtonDepress(EndLevelDialog::kYesId);
    EXPECT_FALSE(scores.front().mJustSubmitted);
}

TEST_F(EndLevelDialogTest, ButtonActions)
{
    using S = EndLevelDialog::Screen;

    // Quick play: every button erases the quick-play saved game first.
    SetGameMode(GAMEMODE_QUICKPLAY);
    Init(END_MODE_RESULTS);
    mDialog->ButtonDepress(EndLevelDialog::kNewLevelId);
    EXPECT_EQ(mDialog->mShown.back(), std::make_pair(S::SCREEN_LEVEL_PICKER, 0));
    mDialog->ButtonDepress(EndLevelDialog::kYesId);
    EXPECT_EQ(mDialog->mShown.back(), std::make_pair(S::SCREEN_MAIN_MENU, 0));

    // "Continue" goes on after a cumulative level, replays after a lost life.
    Challenge(3, 1);
    mBoard->mChallengeLevel = 1;
    Init(END_MODE_LEVEL_DONE);
    mDialog->ButtonDepress(EndLevelDialog::kNoId);
    EXPECT_EQ(mBoard->mChallengeLevel, 2);
    Init(END_MODE_CONTINUE_CHALLENGE);
    mDialog->ButtonDepress(EndLevelDialog::kNoId);
    EXPECT_EQ(mBoard->mChallengeLevel, 2);
    // "Restart" asks first, at the dialog's y; the music stops even so.
    mDialog->Resize(0, 0, 816, SCREEN_HEIGHT);
    mApp.mMenuMusicOn = true;
    mDialog->ButtonDepress(EndLevelDialog::kYesId);
    EXPECT_FALSE(mApp.mMenuMusicOn);
    EXPECT_EQ(mDialog->mShown.back(), std::make_pair(S::SCREEN_CONFIRM_RESTART, 0));
}

// A failed challenge tried again starts over at its first level as a first attempt: the
// challenge's balls, lives and goal pegs, no score. So it does from the results' Retry, from the
// restart question, and from the options' Restart Challenge, which skips the question over the
// results and once the level is done and beaten.
TEST_F(EndLevelDialogTest, ARetriedChallengeStartsOverWithItsOwnValues)
{
    WriteFile("level", LevelBytes(PegField(2, 4)));
    enum class Path
    {
        Results,
        Question,
        OptionsOverResults,
        OptionsAtBeatenEnd,
    };
    const char* const pathNames[] = {"results", "question", "options over the results",
                                     "options at a beaten level's end"};
    const struct
    {
        int mBalls;
        bool mScoreReset;
        int mLives;
    } cases[] = {{5, false, 1}, {5, true, 3}, {0, false, 3}, {0, true, 1}};
    // The options take their button pictures from it, until the test ends.
    struct OrangeButton
    {
        Image* const mSaved = IMAGE_BUTTON_ORANGE;
        ~OrangeButton() { IMAGE_BUTTON_ORANGE = mSaved; }
    } orange;
    IMAGE_BUTTON_ORANGE = &mPlayButton;
    for (const auto& c : cases)
        for (const Path path :
             {Path::Results, Path::Question, Path::OptionsOverResults, Path::OptionsAtBeatenEnd})
        {
            SCOPED_TRACE(testing::Message()
                         << "balls " << c.mBalls << ", score reset " << c.mScoreReset << ", lives "
                         << c.mLives << ", " << pathNames[static_cast<int>(path)]);
            TrophyInfo& t = Challenge(3, c.mLives);
            t.mBalls = c.mBalls;
            t.mScoreReset = c.mScoreReset;
            t.mNumOrange = 12;
            // The run failed on its third level, on a later attempt, with nothing left.
            mBoard->mChallengeLevel = 2;
            mBoard->mLevelAttempts = 4;
            mBoard->mLevelPlays = 2;
            mBoard->mChallengeTriesLeft = 0;
            Logic().mBallsLeft[0] = 0;
            Logic().mScore[0] = 48210;
            Logic().mNumGoalPegs = 3;
            mApp.mBoard = mBoard.get();
            switch (path)
            {
            case Path::Results:
                Init(END_MODE_TRY_AGAIN);
                mDialog->ButtonDepress(EndLevelDialog::kNoId);
                break;
            case Path::Question:
                mApp.FinishConfirmRestartLevelDialog(true);
                break;
            case Path::OptionsOverResults:
            case Path::OptionsAtBeatenEnd:
            {
                mBoard->mEndLevelDialogShown = path == Path::OptionsOverResults;
                if (path == Path::OptionsAtBeatenEnd)
                {
                    Logic().mGoalPegs.clear();
                    Logic().SetState(LOGIC_LEVELDONE);
                    ASSERT_TRUE(mBoard->IsLevelDoneAndBeaten());
                }
                OptionsDialog options(mApp, mApp.Position(), mApp, mApp, mApp, true);
                ASSERT_EQ(options.mRestartButton->mLabel, L"Restart Challenge");
                options.ButtonDepress(OptionsDialog::kLevelId);
                break;
            }
            }
            mApp.mBoard = nullptr;
            EXPECT_EQ(mBoard->mChallengeLevel, 0);
            EXPECT_EQ(mBoard->mLevelAttempts, 1);
            EXPECT_EQ(Logic().mBallsLeft[0], c.mBalls > 0 ? c.mBalls : 10);
            EXPECT_EQ(Logic().mScore[0], 0);
            EXPECT_EQ(Logic().mScore[1], 0);
            EXPECT_EQ(mBoard->mChallengeTriesLeft, c.mLives);
            EXPECT_EQ(Logic().mNumGoalPegs, 12);
        }
}

// A level's list that the results make (nothing was submitted: a cheat was on) starts from the
// built-in defaults, not from the level's ace score.
TEST_F(EndLevelDialogTest, AListFirstMadeByTheResultsHasTheBuiltInDefaults)
{
    SetGameMode(GAMEMODE_QUICKPLAY);
    SmartPtr<LevelInfo> level = new LevelInfo();
    level->mLevelName = "meadow";
    level->mAceScore = 250000;
    mApp.Stages().mLevelMap["meadow"] = level;
    mBoard->mLevelName = (mDir / "levels" / "meadow.dat").string();
    ASSERT_EQ(mBoard->GetLevelAceScore(), 250000);
    mBoard->InitEndLevelDialog(END_MODE_RESULTS, false);
    const HighScoreList* list = mApp.HighScores().GetScores("meadow", false, 250000);
    ASSERT_NE(list, nullptr);
    std::vector<int> scores;
    for (const HighScoreEntry& e : *list)
        scores.push_back(e.mScore);
    EXPECT_EQ(scores, (std::vector<int>{300000, 290000, 280000, 270000, 260000, 250000, 240000, 230000, 220000,
                                        210000}));
}

// "Next Stage" in the first edition after the position moved past the stage just won: the trophy
// room after the first completion of a stage, the story after a later one, and after the last
// level the story (its ending) and never the trophy room.
TEST_F(EndLevelDialogTest, FirstEditionNextStageOpensTheTrophyRoomOrTheStory)
{
    using S = EndLevelDialog::Screen;
    ScopedHome home;
    std::vector<SmartPtr<StageInfo>> stages;
    for (int i = 0; i < kFirstEditionStages; ++i)
    {
        SmartPtr<StageInfo> stage = new StageInfo();
        for (int l = 0; l < 5; ++l)
            stage->mLevels.push_back(SmartPtr<LevelInfo>(new LevelInfo()));
        stages.push_back(stage);
    }
    mApp.Stages().mStages = stages;
    ASSERT_EQ(mPlayer.mLastStage, 10);
    const struct
    {
        const char* mName;
        int mStage;
        int mMaxStage;
        S mScreen;
    } cases[] = {
        {"stage 3 won the first time", 3, 3, S::SCREEN_TROPHY_ROOM},
        {"stage 3 won again", 3, 5, S::SCREEN_STORY},
        {"the last level", 10, 10, S::SCREEN_STORY},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mDialog->mShown.clear();
        mPlayer.SetmMaxStage(c.mMaxStage);
        mPlayer.SetmMaxLevel(4);
        mApp.mCurStage = c.mStage;
        mApp.mCurLevel = 4;
        // The board has moved the position on past the won level before the results open.
        mApp.IncLevel(1);
        ASSERT_EQ(mApp.mCurStage, c.mStage + 1);
        ASSERT_TRUE(mPlayer.GetmNeedShowStory());
        Init(END_MODE_ADVENTURE_WON);
        mDialog->ButtonDepress(EndLevelDialog::kNoId);
        ASSERT_EQ(mDialog->mShown.size(), 1u);
        EXPECT_EQ(mDialog->mShown.back().first, c.mScreen);
        if (c.mScreen == S::SCREEN_TROPHY_ROOM)
        {
            EXPECT_EQ(mDialog->mShown.back().second, 2);
        }
    }
}

TEST_F(EndLevelDialogTest, QuickPlayButtonsEraseTheQuickPlaySave)
{
    ScopedHome home;
    SetGameMode(GAMEMODE_QUICKPLAY);
    const std::filesystem::path save = mPlayer.GetSavedGameName(GAMEMODE_QUICKPLAY, -1);
    for (int id : {EndLevelDialog::kNewLevelId, EndLevelDialog::kYesId, EndLevelDialog::kNoId})
    {
        SCOPED_TRACE(id);
        Init(END_MODE_RESULTS);
        std::filesystem::create_directories(save.parent_path());
        std::ofstream(save) << "saved";
        mDialog->ButtonDepress(id);
        EXPECT_FALSE(std::filesystem::exists(save));
    }
}

TEST_F(EndLevelDialogTest, SecondEditionAfterTheLastStageClosesToTheMainMenu)
{
    using S = EndLevelDialog::Screen;
    SetGameMode(GAMEMODE_ADVENTURE_VOVOZE);
    mPlayer.SetmAdventureWinCount(0);
    mPlayer.SetmNeedShowStory(true);
    mApp.mCurStage = 23;
    mApp.mCurLevel = 0;
    Init(END_MODE_ADVENTURE_WON);
    ASSERT_EQ(mDialog->mStage, 22);
    mDialog->mNewTrophies = false;
    mDialog->ButtonDepress(EndLevelDialog::kNoId);
    ASSERT_EQ(mDialog->mShown.size(), 1u);
    EXPECT_EQ(mDialog->mShown.back(), std::make_pair(S::SCREEN_PROGRESS, 2));
}

// The board has moved the position on past the level just played, except in quick play and the
// duel: the results step back a level there, over a stage's start to its last level.
TEST_F(EndLevelDialogTest, TheResultsStepBackToTheLevelJustPlayedExceptInQuickPlayAndTheDuel)
{
    const struct
    {
        GameMode mMode;
        int mCurStage, mCurLevel, mStage, mLevel;
    } cases[] = {
        {GAMEMODE_ADVENTURE, 1, 2, 1, 1},        {GAMEMODE_ADVENTURE, 3, 0, 2, 4},
        {GAMEMODE_ADVENTURE_VOVOZE, 12, 3, 12, 2}, {GAMEMODE_QUICKPLAY, 1, 2, 1, 2},
        {GAMEMODE_DUEL, 3, 0, 3, 0},             {GAMEMODE_CHALLENGE, 1, 2, 1, 1},
    };
    for (const auto& c : cases)
    {
        SetGameMode(c.mMode);
        mApp.mCurStage = c.mCurStage;
        mApp.mCurLevel = c.mCurLevel;
        Init(END_MODE_RESULTS);
        EXPECT_EQ(std::make_pair(mDialog->mStage, mDialog->mLevel), std::make_pair(c.mStage, c.mLevel))
            << c.mMode << " at " << c.mCurStage << "/" << c.mCurLevel;
    }
}

TEST_F(EndLevelDialogTest, SavedModeRebuildsTheSameLabels)
{
    Challenge(4, 3);
    mBoard->mChallengeTriesLeft = 2;
    Init(END_MODE_CONTINUE_CHALLENGE);
    const std::vector<uint8_t> record = WriteBytes(87, [&](DataSync& sync) { mDialog->SyncState(sync); });
    const std::string message = Narrow(mDialog->mMessage);
    RecordingEndLevelDialog loaded(mBoard.get(), mApp, mApp.Position(), mApp, mApp, mApp, mApp);
    EXPECT_EQ(ReadBytes(record, 87, [&](DataSync& sync) { loaded.SyncState(sync); }), 0u);
    EXPECT_EQ(loaded.mMode, END_MODE_CONTINUE_CHALLENGE);
    EXPECT_EQ(Narrow(loaded.mMessage), message);
    EXPECT_EQ(Narrow(loaded.YesButton()->mLabel), "Restart");
    EXPECT_EQ(Narrow(loaded.NoButton()->mLabel), "Continue");
    // A damaged record falls back to the plain results.
    loaded.RestoreMode(42, nullptr);
    EXPECT_EQ(loaded.mMode, END_MODE_RESULTS);
}

} // namespace
} // namespace Veze::Test
