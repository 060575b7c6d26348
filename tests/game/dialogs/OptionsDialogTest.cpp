// The options dialog: its controls from the menus and in each game mode, the level button and
// the next-level check, the volume sliders, the demo lock, DONE, and the application's answer to it.
#include "game/dialogs/OptionsDialog.h"

#include "framework/widgets/HyperlinkWidget.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/ZidInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/AppBoard.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/kit/ZozuvaSlider.h"
#include "tests/game/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// Opens the options in the various game modes, works their controls and compares the calls that
// reach the roles and the board with the expected lists. The board fake answers questions about
// mode, win and level end from plain fields that a test sets beforehand. OptionsDialogTest runs on
// the recording application, where finishing the options is a logged call to a fake;
// OptionsOnTheAppTest runs on DaraduvovApp, which really closes the dialog and lets the board go
// on. A new dialog slides in first, and its controls do not act until that slide is finished.
class FakeOptionsBoard : public QuietAppBoard, public OptionsDialogBoard
{
public:
    // A balance and not a flag: a pause and its resume return it to 0, and a second pause without
    // a resume would show as 2.
    void Pause(bool pause) override { mPauses += pause ? 1 : -1; }

    int GetBoardGameMode() override { return mMode; }
    bool IsLevelWon() override { return mWon; }
    bool IsEndLevelDialogShown() override { return mEndLevelShown; }
    int GetEndLevelMode() override { return mEndLevelMode; }
    bool IsLevelDoneAndBeaten() override { return mDoneAndBeaten; }
    void RestartChallenge() override { mLog.push_back("restart challenge"); }
    void ResetLevel() override { mLog.push_back("reset"); }

    int mPauses = 0;
    int mMode = 1;
    bool mWon = false;
    bool mEndLevelShown = false;
    int mEndLevelMode = 1;
    bool mDoneAndBeaten = false;
    // Kept apart from the fixture's log of the same name, so the order of a board call relative to
    // a role's call is not recorded.
    std::vector<std::string> mLog;
};

// The options' pictures and fonts for as long as it lives; after it the colour-blind setting and
// the edition are back to their defaults.
struct OptionsPictures
{
    // The font globals keep the address of the font, which must therefore outlive this object. The
    // fixtures pass mFont of their base class, which is built before their own members and
    // destroyed after them.
    explicit OptionsPictures(FakeFont& font)
    {
        MakeTestImage(mOrange, 200, 120);
        IMAGE_BUTTON_ORANGE = &mOrange;
        FONT_SMALL = &font;
        // The message of the locked demo measures its text.
        FONT_PLAINOUTLINE = &font;
    }
    ~OptionsPictures()
    {
        IMAGE_BUTTON_ORANGE = nullptr;
        FONT_SMALL = nullptr;
        FONT_PLAINOUTLINE = nullptr;
        // These two are globals of the whole process; a test that left level pack 1 or the
        // colour-blind setting behind would change the tests that run after it.
        ZidInfo::mColorblind = false;
        gGameLevelPack = 0;
    }

    Image mOrange;
};

class OptionsDialogTest : public DialogFixture
{
protected:
    OptionsDialogTest()
    {
        // Both marks lie below those that open the demo, 2 in the first pack and 13 in the second,
        // so a test that needs it open has to raise one of them.
        mPlayer.mMaxStage[0] = 0;
        mPlayer.mMaxStage[1] = 11;
    }

    // The options opened in game mode MODE, on the board when IN_GAME.
    OptionsDialog* Open(int mode, bool inGame)
    {
        // The mode is held twice, by the position and by the board, and the two must agree. The
        // flow's board pointer is what tells a game from the menus.
        mPosition.mGameMode = static_cast<GameMode>(mode);
        mBoard.mMode = mode;
        mFlow.mBoard = inGame ? &mBoard : nullptr;
        OptionsDialog* dialog = Options();
        // FinishScroll alone does not end the slide-in: the Update after it does, and until then
        // the controls ignore clicks.
        dialog->FinishScroll();
        dialog->Update();
        EXPECT_FALSE(dialog->IsScrolling());
        return dialog;
    }

    // Leaves the dialog still sliding in, as EveryControlWaitsForTheSlideIn needs it; Open goes on
    // to finish the slide.
    OptionsDialog* Options() { return DoOptionsDialog(mApp, mPosition, mMusic, mFlow, mQuestions); }

    // Asks by id. A dialog that is sliding off is no longer found, although the object lives until
    // the safe delete list is processed.
    bool IsOpen() { return mApp.GetDialog(OptionsDialog::kDialogId) != nullptr; }

    // Gone for good: killed when still open, else its slide off finished; then deleted.
    void Close(OptionsDialog* dialog)
    {
        if (IsOpen())
            mApp.KillDialog(OptionsDialog::kDialogId);
        else
        {
            // Finishing the options has already taken the dialog out of the application's list, so
            // it can no longer be killed by id; ending its slide is what hands it over for
            // deletion.
            dialog->FinishScroll();
            dialog->Update();
        }
        // Matters after a refused demo, which leaves its message open; the other tests make the
        // call with no message there.
        mApp.KillDialog(OptionsDialog::kLockedDialogId);
        // The dialog is deleted here, so the caller's pointer must not be used after Close.
        mApp.ProcessSafeDeleteList();
    }

    OptionsPictures mPictures{mFont};
    FakeOptionsBoard mBoard;
    PlayerInfo mPlayer;
};

TEST_F(OptionsDialogTest, FromTheMenus)
{
    mPosition.mCurPlayer = &mPlayer;
    OptionsDialog* dialog = Open(GAMEMODE_NONE, false);
    EXPECT_EQ(dialog->mHeader, L"OPTIONS");
    EXPECT_TRUE(dialog->mHelpButton->mVisible);
    EXPECT_TRUE(dialog->mDemoButton->mVisible);
    EXPECT_TRUE(dialog->mCreditsLink->mVisible);
    EXPECT_FALSE(dialog->mMainMenuButton->mVisible);
    EXPECT_FALSE(dialog->mRestartButton->mVisible);
    EXPECT_FALSE(dialog->mNewChallengeButton->mVisible);
    EXPECT_EQ(dialog->mDoneButton->mX, OPTIONS_DONE_BT_X);
    EXPECT_EQ(dialog->mDoneButton->mY, OPTIONS_DONE_BT_Y);
    EXPECT_EQ(dialog->mHeight, SCREEN_HEIGHT);
    // The left-handed box is not offered.
    EXPECT_FALSE(dialog->HasWidget(dialog->mLeftHandedCheckbox));

    // The first dialog has to go before the second opens under the same id. Without a current
    // player the demo button disappears and the colour-blind box starts unticked.
    Close(dialog);
    mPosition.mCurPlayer = nullptr;
    dialog = Open(GAMEMODE_NONE, false);
    EXPECT_FALSE(dialog->mDemoButton->mVisible);
    EXPECT_FALSE(dialog->IsColorblindChecked());
}

TEST_F(OptionsDialogTest, ControlsByGameMode)
{
    struct Case
    {
        int mode;
        bool won;
        const wchar_t* levelLabel;
        bool levelShown;
        bool helpShown;
        bool newChallengeShown;
    };
    // In an adventure the outcome picks the label: won gives Next Level, not won gives Restart
    // Level. For a replay and the screensaver the label still reads New Level, but the button is
    // hidden, so label and visibility are checked separately.
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, true, L"Next Level", true, true, false},
        {GAMEMODE_ADVENTURE_VOVOZE, false, L"Restart Level", true, true, false},
        {GAMEMODE_QUICKPLAY, false, L"New Level", true, true, false},
        {GAMEMODE_CHALLENGE, false, L"Restart Challenge", true, false, true},
        {GAMEMODE_REPLAY, false, L"New Level", false, false, false},
        {GAMEMODE_SCREENSAVER, false, L"New Level", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        mBoard.mWon = c.won;
        OptionsDialog* dialog = Open(c.mode, true);
        EXPECT_EQ(dialog->mHeader, L"MENU");
        EXPECT_EQ(dialog->mRestartButton->mLabel, c.levelLabel);
        EXPECT_EQ(dialog->mRestartButton->mVisible, c.levelShown);
        EXPECT_EQ(dialog->mHelpButton->mVisible, c.helpShown);
        EXPECT_EQ(dialog->mNewChallengeButton->mVisible, c.newChallengeShown);
        EXPECT_TRUE(dialog->mMainMenuButton->mVisible);
        EXPECT_FALSE(dialog->mDemoButton->mVisible);
        EXPECT_FALSE(dialog->mCreditsLink->mVisible);
        EXPECT_EQ(dialog->mDoneButton->mX, OPTIONS_INGAME_DONE_BT_X);
        if (c.mode == GAMEMODE_REPLAY || c.mode == GAMEMODE_SCREENSAVER)
        {
            EXPECT_EQ(dialog->mColorblindCheckbox->mX, dialog->mWidth / 2 - OPTIONS_CHECKBOX_W / 2);
        }
        // The whole log is compared, so one pause is expected and nothing more. This also shows
        // that closing the previous case's dialog logged nothing, since the log is cleared before
        // Close and not after it.
        EXPECT_EQ(mLog, std::vector<std::string>{"pause board 1"}) << "the board stands still under it";
        mLog.clear();
        Close(dialog);
    }
}

// The colour-blind box stands right of the button beside it: 5 past its right edge, at its top,
// as wide as it and as high as the box itself; alone in its row it is centred, a column wide.
TEST_F(OptionsDialogTest, TheColorblindBoxStandsRightOfTheButtonBesideIt)
{
    struct Case
    {
        int mode;
        bool inGame;
        // The button on its left: Help, the level button or none.
        int beside;
    };
    const Case cases[] = {
        {GAMEMODE_NONE, false, OptionsDialog::kHelpId},
        {GAMEMODE_ADVENTURE, true, OptionsDialog::kHelpId},
        {GAMEMODE_DUEL, true, OptionsDialog::kHelpId},
        {GAMEMODE_CHALLENGE, true, OptionsDialog::kLevelId},
        {GAMEMODE_REPLAY, true, -1},
    };
    // The height the box has by itself is a quarter of the button picture's height.
    const int ownHeight = IMAGE_DLG_BUTTON1->GetHeight() / 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        OptionsDialog* dialog = Open(c.mode, c.inGame);
        const Widget* box = dialog->mColorblindCheckbox;
        EXPECT_EQ(box->mHeight, ownHeight);
        if (c.beside >= 0)
        {
            const Widget* beside =
                c.beside == OptionsDialog::kHelpId ? dialog->mHelpButton : dialog->mRestartButton;
            ASSERT_TRUE(beside->mVisible);
            // The neighbour must differ in height, or a box that wrongly copied it would pass the
            // check above unnoticed.
            EXPECT_NE(beside->mHeight, ownHeight);
            EXPECT_EQ(box->mX, beside->mX + beside->mWidth + 5);
            EXPECT_EQ(box->mY, beside->mY);
            EXPECT_EQ(box->mWidth, beside->mWidth);
        }
        else
        {
            EXPECT_EQ(box->mX, dialog->mWidth / 2 - OPTIONS_CHECKBOX_W / 2);
            EXPECT_EQ(box->mWidth, OPTIONS_CHECKBOX_W);
        }
        Close(dialog);
    }
}

TEST_F(OptionsDialogTest, LevelButton)
{
    struct Case
    {
        int mode;
        bool won;
        bool doneAndBeaten;
        // The questions' calls, then the board's.
        std::vector<std::string> log;
    };
    // A won level, or one done and beaten, is left at once: the options finish and the board
    // resets. A level still in play asks for confirmation first and the board is not touched. A
    // challenge restarts itself before the reset.
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, true, false, {"finish options 11", "reset"}},
        {GAMEMODE_ADVENTURE, false, false, {"confirm restart -1"}},
        {GAMEMODE_ADVENTURE, false, true, {"finish options 11", "reset"}},
        {GAMEMODE_CHALLENGE, false, true, {"finish options 11", "restart challenge", "reset"}},
    };
    // Level 2 keeps clear of the places where the next-level check steps in; in the table of
    // NextLevelCheck these are at level 0.
    mPosition.mCurStage = 3;
    mPosition.mCurLevel = 2;
    for (const Case& c : cases)
    {
        // Names the case by its last expected call, so a case with an empty log cannot be added
        // here.
        SCOPED_TRACE(c.log.back());
        mBoard.mWon = c.won;
        mBoard.mDoneAndBeaten = c.doneAndBeaten;
        mBoard.mLog.clear();
        OptionsDialog* dialog = Open(c.mode, true);
        // Drops what opening the dialog logged, such as the pause of the board.
        mLog.clear();
        dialog->ButtonDepress(OptionsDialog::kLevelId);
        // The two logs are joined, roles first. The order inside each is checked, but not whether
        // a role's call came before a board's.
        std::vector<std::string> log = mLog;
        log.insert(log.end(), mBoard.mLog.begin(), mBoard.mLog.end());
        EXPECT_EQ(log, c.log);
        Close(dialog);
    }
}

TEST_F(OptionsDialogTest, NextLevelCheck)
{
    struct Case
    {
        int mode;
        int stage;
        int level;
        bool won;
        bool player;
        int maxStage;
        bool needStory;
        int endLevelMode;
        bool result;
        // What the check asked for.
        std::vector<std::string> log;
    };
    // True means the game may go on to the next level, and then nothing is asked for; false means
    // the check has shown something else instead. At 4-0 the trophy room comes up, but not with
    // end-level mode 2, without a player or at 4-1. At 15-0 the needed story leads to the progress
    // screen only if the level is won. Quick play goes on even at a won 4-0 with a story due.
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, 11, 0, true, true, 11, false, 0, false, {"stop music", "story"}},
        {GAMEMODE_ADVENTURE, 4, 0, true, true, 4, false, 0, false, {"trophy room 2"}},
        {GAMEMODE_ADVENTURE, 4, 0, true, true, 4, false, 2, true, {}},
        {GAMEMODE_ADVENTURE, 4, 0, true, false, 4, false, 0, true, {}},
        {GAMEMODE_ADVENTURE, 4, 1, true, true, 4, false, 0, true, {}},
        {GAMEMODE_ADVENTURE_VOVOZE, 23, 0, true, true, 23, false, 0, false, {"story ending"}},
        {GAMEMODE_ADVENTURE_VOVOZE, 15, 0, true, true, 15, true, 0, false, {"progress 1"}},
        {GAMEMODE_ADVENTURE_VOVOZE, 15, 0, false, true, 15, true, 0, true, {}},
        {GAMEMODE_QUICKPLAY, 4, 0, true, true, 4, true, 0, true, {}},
    };
    mFlow.mBoard = &mBoard;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.stage << "-" << c.level);
        mLog.clear();
        mPosition.mGameMode = static_cast<GameMode>(c.mode);
        // The pack is also the index into mMaxStage below, so it must be set before the player's
        // stage is written.
        gGameLevelPack = c.mode == GAMEMODE_ADVENTURE_VOVOZE ? 1 : 0;
        mPosition.mCurStage = c.stage;
        mPosition.mCurLevel = c.level;
        mBoard.mWon = c.won;
        mBoard.mEndLevelMode = c.endLevelMode;
        // With 10 as the last stage, 11-0 is one past the end of the first pack; with 22, 23-0 is
        // one past the end of the second. Those are the two cases that expect a story at the end.
        mPlayer.mLastStage = c.mode == GAMEMODE_ADVENTURE_VOVOZE ? 22 : 10;
        mPlayer.mMaxStage[gGameLevelPack] = c.maxStage;
        mPlayer.SetmNeedShowStory(c.needStory);
        mPosition.mCurPlayer = c.player ? &mPlayer : nullptr;
        EXPECT_EQ(OptionsDialog::NextLevelSafteyCheck(mPosition, mMusic, mFlow), c.result);
        EXPECT_EQ(mLog, c.log);
    }
}

TEST_F(OptionsDialogTest, MusicSlider)
{
    OptionsDialog* dialog = Open(GAMEMODE_NONE, false);
    // The music starts switched on, so that the first step, 0.005, is a real change to off.
    mApp.EnableMusic(true);
    mLog.clear();
    struct Step
    {
        double value;
        bool musicOn;
        const wchar_t* label;
    };
    // The order matters, because 0.01 comes twice with different results: after 0.005 it leaves
    // the music off, after 0.02 it leaves it on. Switching on takes more than 0.01 and switching
    // off takes less, so a thumb resting there does not flip the music back and forth.
    const Step steps[] = {{0.005, false, L"Music Volume (off)"},
                          {0.01, false, L"Music Volume (off)"},
                          {0.02, true, L"Music Volume"},
                          {0.01, true, L"Music Volume"}};
    for (const Step& s : steps)
    {
        dialog->SliderVal(OptionsDialog::kMusicId, s.value);
        EXPECT_EQ(mApp.mMusicEnabled, s.musicOn) << s.value;
        EXPECT_EQ(dialog->mMusicSlider->mLabel, s.label) << s.value;
        // The volume follows the slider even while the music counts as off.
        EXPECT_DOUBLE_EQ(mApp.GetMusicVolume(), s.value);
    }
    EXPECT_EQ(mLog, std::vector<std::string>{"resume sounds"}) << "once, as the music comes back on";
    // Music switched off elsewhere sets the slider to 0.
    mApp.EnableMusic(false);
    // The dialog learns of the outside change in its own Update, so the slider is not expected at
    // 0 before this call.
    dialog->Update();
    EXPECT_EQ(dialog->mMusicSlider->mValue, 0.0);
    EXPECT_FALSE(dialog->mMusicOn);
}

TEST_F(OptionsDialogTest, SoundSliderPlaysItsSampleOnRelease)
{
    OptionsDialog* dialog = Open(GAMEMODE_NONE, false);
    mApp.mSamples.clear();
    // SliderVal is called without a mouse, so the drag flag is set by hand. While it is set, new
    // values change the label but play nothing, which keeps a drag from sounding at each movement.
    dialog->mSfxSlider->mDragging = true;
    dialog->SliderVal(OptionsDialog::kSfxId, 0.3);
    dialog->SliderVal(OptionsDialog::kSfxId, 0.0);
    EXPECT_TRUE(mApp.mSamples.empty());
    EXPECT_EQ(dialog->mSfxSlider->mLabel, L"Sound Effects (off)");
    // With the flag down the next value counts as the release: 0.4 plays the sample once, at a
    // volume already set to 0.4.
    dialog->mSfxSlider->mDragging = false;
    dialog->SliderVal(OptionsDialog::kSfxId, 0.4);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{SOUND_BUTTON1});
    EXPECT_EQ(dialog->mSfxSlider->mLabel, L"Sound Effects");
    EXPECT_DOUBLE_EQ(mApp.GetSfxVolume(), 0.4);
}

TEST_F(OptionsDialogTest, DemoLock)
{
    struct Case
    {
        int first;
        int second;
        bool open;
    };
    // Either pack's mark is enough. 1/12 misses both by one and stays locked; 2/11 opens through
    // the first pack alone and 0/13 through the second alone.
    for (const Case& c : {Case{1, 12, false}, Case{2, 11, true}, Case{0, 13, true}})
    {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
        mPlayer.mMaxStage[0] = c.first;
        mPlayer.mMaxStage[1] = c.second;
        mPosition.mCurPlayer = &mPlayer;
        OptionsDialog* dialog = Open(GAMEMODE_NONE, false);
        mLog.clear();
        dialog->ButtonDepress(OptionsDialog::kDemoId);
        const std::vector<std::string> opened = {"finish options 11", "demo"};
        EXPECT_EQ(mLog, c.open ? opened : std::vector<std::string>{});
        // A locked demo finishes nothing and logs nothing: the options stay, the message opens
        // over them and the game mode is unchanged.
        EXPECT_EQ(mApp.GetDialog(OptionsDialog::kLockedDialogId) != nullptr, !c.open);
        EXPECT_EQ(mPosition.mGameMode == GAMEMODE_SCREENSAVER, c.open);
        Close(dialog);
    }
}

// Every control the options show waits for the slide-in, in and out of a game: a click during
// it does nothing (a box keeps its state, a slider its volume) but sounds as at rest. A press made
// during it and released at rest acts where the control is heard at its release (the buttons and
// sliders), not where it is heard at its press (the box). At rest each does what it says.
TEST_F(OptionsDialogTest, EveryControlWaitsForTheSlideIn)
{
    mPlayer.mMaxStage[0] = 2; // the demo is open
    mPosition.mCurPlayer = &mPlayer;
    // The control of an id.
    auto control = [](OptionsDialog& d, int id) -> Widget&
    {
        switch (id)
        {
        case OptionsDialog::kMusicId:
            return *d.mMusicSlider;
        case OptionsDialog::kSfxId:
            return *d.mSfxSlider;
        case OptionsDialog::kColorblindId:
            return *d.mColorblindCheckbox;
        case OptionsDialog::kHelpId:
            return *d.mHelpButton;
        case OptionsDialog::kMainMenuId:
            return *d.mMainMenuButton;
        case OptionsDialog::kLevelId:
            return *d.mRestartButton;
        case OptionsDialog::kDemoId:
            return *d.mDemoButton;
        case OptionsDialog::kCreditsId:
            return *d.mCreditsLink;
        default:
            return *d.mDoneButton;
        }
    };
    // The sliders are pressed at x 1, near their left end, so that a press that counts moves the
    // volume away from its starting value. A click sound of -1 stands for silence. The effects
    // music, sound and box are not logged calls: the loop below adds them when the matching state
    // has changed.
    const struct
    {
        bool mInGame;
        int mId;
        int mX;
        int mClickSound;
        std::vector<std::string> mEffect;
    } cases[] = {
        {false, OptionsDialog::kHelpId, 5, kButtonClick, {"help 00", "finish options 11"}},
        {false, OptionsDialog::kDemoId, 5, kButtonClick, {"finish options 11", "demo"}},
        {false, OptionsDialog::kCreditsId, 5, -1, {"credits", "finish options 11"}},
        {false, Dialog::ID_YES, 5, -1, {"finish options 11"}},
        {false, OptionsDialog::kMusicId, 1, -1, {"music"}},
        {false, OptionsDialog::kSfxId, 1, -1, {"sound"}},
        {false, OptionsDialog::kColorblindId, 5, kCheckboxClick, {"box"}},
        {true, OptionsDialog::kHelpId, 5, kButtonClick, {"help 00"}},
        {true, OptionsDialog::kMainMenuId, 5, -1, {"confirm main menu"}},
        {true, OptionsDialog::kLevelId, 5, kButtonClick, {"confirm restart -1"}},
        {true, Dialog::ID_YES, 5, -1, {"finish options 11"}},
        {true, OptionsDialog::kMusicId, 1, -1, {"music"}},
        {true, OptionsDialog::kSfxId, 1, -1, {"sound"}},
        {true, OptionsDialog::kColorblindId, 5, kCheckboxClick, {"box"}},
    };
    enum class Touch
    {
        Sliding,
        ReleasedAtRest,
        AtRest
    };
    // The 14 cases with three touches each open 42 dialogs, so each pass starts from a fresh
    // slide-in.
    for (const auto& c : cases)
        for (const Touch touch : {Touch::Sliding, Touch::ReleasedAtRest, Touch::AtRest})
        {
            SCOPED_TRACE(testing::Message()
                         << "control " << c.mId << (c.mInGame ? " in a game" : " from the menus")
                         << ", touch " << static_cast<int>(touch));
            mPosition.mGameMode = c.mInGame ? GAMEMODE_ADVENTURE : GAMEMODE_NONE;
            mBoard.mMode = mPosition.mGameMode;
            mFlow.mBoard = c.mInGame ? &mBoard : nullptr;
            // Set anew each time, as an earlier pass may have moved them. The comparisons below
            // use the same two numbers to tell whether a volume was touched.
            mApp.SetMusicVolume(0.6);
            mApp.SetSfxVolume(0.85);
            // Options and not Open, which would finish the slide before the press.
            OptionsDialog* dialog = Options();
            ASSERT_TRUE(dialog->IsScrolling());
            Widget& pressed = control(*dialog, c.mId);
            ASSERT_TRUE(pressed.mVisible);
            auto* const bar = dynamic_cast<Slider*>(&pressed);
            const double thumb = bar != nullptr ? bar->mValue : 0.0;
            // The state before the touch is remembered, because a tick from an earlier pass may
            // carry over; the effect is a change, not a particular state.
            const bool box = dialog->IsColorblindChecked();
            // An assertion that fails in here leaves only the lambda; the test itself carries on
            // with the failure noted.
            auto rest = [dialog]
            {
                dialog->FinishScroll();
                dialog->Update();
                ASSERT_FALSE(dialog->IsScrolling());
            };
            if (touch == Touch::AtRest)
                rest();
            mLog.clear();
            mApp.mSamples.clear();
            // The control gets its press and release directly, with no mouse move before them, so
            // the hover flag is set by hand.
            pressed.mIsOver = true;
            pressed.MouseDown(c.mX, 5, 1);
            // Copied before the release, so that sounds made by the release, such as the sample of
            // the sound slider, are not taken for the click.
            const std::vector<int> pressSounds = mApp.mSamples;
            if (touch == Touch::ReleasedAtRest)
                rest();
            pressed.MouseUp(c.mX, 5, 1);

            std::vector<std::string> effect = mLog;
            if (mApp.GetMusicVolume() != 0.6)
                effect.push_back("music");
            if (mApp.GetSfxVolume() != 0.85)
                effect.push_back("sound");
            if (dialog->IsColorblindChecked() != box)
                effect.push_back("box");
            const bool heardAtPress = c.mId == OptionsDialog::kColorblindId;
            // Only the mixed touch tells the controls apart: the box has already ignored its press
            // during the slide, while a button or slider acts on a release that comes at rest.
            const bool acts = touch == Touch::AtRest || (touch == Touch::ReleasedAtRest && !heardAtPress);
            EXPECT_EQ(effect, acts ? c.mEffect : std::vector<std::string>{});
            EXPECT_EQ(pressSounds, c.mClickSound < 0 ? std::vector<int>{} : std::vector<int>{c.mClickSound})
                << "the click sounds either way";
            // Checked for the sliding touch alone, since in the other two the thumb is meant to
            // move.
            if (bar != nullptr && touch == Touch::Sliding)
                EXPECT_DOUBLE_EQ(bar->mValue, thumb) << "the thumb back at the volume";
            Close(dialog);
        }
}

// The application's answer to the options' finish (closing them, committing the choices, the
// board going on) is its own operation: these run on the whole application.
class OptionsOnTheAppTest : public DialogGround
{
protected:
    ~OptionsOnTheAppTest() override
    {
        // The application borrows the board and the player, and both are declared after it, so as
        // members they would be destroyed first. Letting go of them and deleting the application
        // here, in the destructor's body, happens while they, the pictures and the preferences
        // still exist.
        mApp->mBoard = nullptr;
        mApp->mCurPlayer = nullptr;
        mApp.reset();
    }

    // The base class is built first, so the host's preferences and the pictures are in place
    // before the application is made.
    std::unique_ptr<DaraduvovApp> mApp = std::make_unique<DaraduvovApp>();

    OptionsPictures mPictures{mFont};
    FakeOptionsBoard mBoard;
    PlayerInfo mPlayer;
    RoleLog mLog;
    RecordingScreenFlow mScreens{mLog};
    RecordingPlayerQuestions mQuestions{mLog};
};

TEST_F(OptionsOnTheAppTest, TheFinishClosesTheOptionsAndCommitsOnlyWhenAsked)
{
    for (bool commit : {false, true})
    {
        SCOPED_TRACE(commit);
        // Both passes start from an unticked setting, so a true afterwards can only come from this
        // pass's commit.
        mPlayer.mColorblind = false;
        mApp->mCurPlayer = &mPlayer;
        mApp->mGameMode = GAMEMODE_QUICKPLAY;
        mApp->mBoard = &mBoard;
        mScreens.mBoard = &mBoard;
        // The application itself supplies the position and the music here, while the screens and
        // questions are still recorders.
        OptionsDialog* dialog = DoOptionsDialog(*mApp, mApp->Position(), *mApp, mScreens, mQuestions);
        EXPECT_EQ(mBoard.mPauses, 1);
        dialog->FinishScroll();
        dialog->Update();
        // Ticks the box as a player's choice that is still pending: the player and ZidInfo must
        // show it after a finish that commits and not after one that does not.
        dialog->mColorblindCheckbox->SetChecked(true, true);
        mApp->FinishOptionsDialog(commit, commit);
        EXPECT_EQ(mApp->GetDialog(OptionsDialog::kDialogId), nullptr);
        EXPECT_EQ(mPlayer.mColorblind, commit);
        EXPECT_EQ(ZidInfo::mColorblind, commit);
        // The board goes on in both cases, whether or not the choices were kept.
        EXPECT_EQ(mBoard.mPauses, 0);
        // A committed finish lets the dialog slide off, and that slide has to end before the list
        // can delete it. Without a commit there is no slide to finish, and the pointer is not used
        // again.
        if (commit)
        {
            dialog->FinishScroll();
            dialog->Update();
        }
        mApp->ProcessSafeDeleteList();
    }
}

} // namespace
} // namespace Veze::Test
