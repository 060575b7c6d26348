// The replay bar: its modes, its three buttons and the saving of a replay under a caption.
#include "game/dialogs/ReplayDialog.h"

#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/EditDialog.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/rules/ReplayFile.h"
#include "tests/game/dialogs/CaptionLayout.h"
#include "tests/game/dialogs/DialogFixture.h"
#include "tests/game/dialogs/ReplayFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// Runs the replay bar against a fake board: plain fields answer what the bar asks, while counters
// and vectors record what it orders. The Save() helper plays one whole round through the caption
// dialog, from the save button to the dialog's removal, checking the pause on the way. The tests
// then compare the fake's record with the settings and the stored counter. Replay files are really
// written, because the number a save takes depends on which files exist, so the fixture removes
// the replay folder before and after each test.
class FakeReplayBoard : public ReplayBarBoard
{
public:
    int GetReplayCount() override { return mCount; }
    bool IsPlayingReplayFile() override { return mPlayingFile; }
    bool IsStartupReplay() override { return mStartup; }
    int GetMagnification() override { return mMagnification; }
    bool IsPointerOverBoard() override { return true; }
    bool IsFeverOn() override { return mFever; }
    void PlayMusic() override { ++mMusicStarts; }
    // Keeps a balance instead of a flag: a pause and its release must come back to 0, so a doubled
    // pause would show as 2 and a doubled release as -1.
    void Pause(bool pause) override { mPauseCount += pause ? 1 : -1; }
    void ShowReplay(int index, bool) override { mShown.push_back(index); }
    void StopInstantReplay() override { ++mStops; }
    bool SaveReplayFile(int n, const VezeString& caption) override
    {
        // A failed save leaves neither a file nor an entry in mSaved, so an empty mSaved alone
        // does not tell a refusal from a cancel.
        if (!mSaveWorks)
            return false;
        // An ofstream does not create missing folders, and the fixture has removed this one.
        std::filesystem::create_directories(GetReplayFolder());
        std::ofstream(GetReplayFilePath(n)) << "replay";
        mSaved.emplace_back(n, caption);
        return true;
    }
    void ShowReplayBrowser() override { ++mBrowserShown; }

    int mCount = 1;
    bool mPlayingFile = false;
    bool mStartup = false;
    int mMagnification = 0;
    bool mFever = false;
    bool mSaveWorks = true;
    int mMusicStarts = 0;
    int mPauseCount = 0;
    std::vector<int> mShown;
    int mStops = 0;
    int mBrowserShown = 0;
    std::vector<std::pair<int, VezeString>> mSaved;
};

class ReplayDialogTest : public DialogFixture
{
protected:
    ReplayDialogTest()
    {
        // Numbering starts at 0 in an empty folder, so the tests can expect exact numbers.
        mSettings.mNextReplayId = 0;
        RemoveReplayFolder();
    }
    ~ReplayDialogTest() override { RemoveReplayFolder(); }

    // Presses save, types the caption and answers the caption dialog with BUTTON.
    void Save(ReplayDialog& bar, const VezeString& caption, int button)
    {
        bar.ButtonDepress(ReplayDialog::kSaveId);
        auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayDialog::kSaveDialogId));
        // A failed ASSERT leaves only this helper; the calling test still goes on with its own
        // checks.
        ASSERT_NE(edit, nullptr);
        ExpectCaptionLayout(*edit, EDIT_DIALOG_H + 50);
        EXPECT_EQ(mBoard.mPauseCount, 1);
        edit->SetString(caption);
        // Cleared last, so that the log compared below holds only what the answer causes.
        mLog.clear();
        edit->ButtonDepress(button);
        EXPECT_EQ(mLog,
                  std::vector<std::string>{"scroll off " + std::to_string(ReplayDialog::kSaveDialogId)});
        // The pause must end with the answer itself, while the caption dialog has yet to slide
        // off.
        EXPECT_EQ(mBoard.mPauseCount, 0);
        // What the application does with that: the caption dialog slides off and goes.
        edit->DoScrollOff(true);
        EXPECT_EQ(mApp.GetDialog(ReplayDialog::kSaveDialogId), nullptr);
        // The slide is completed before the delete list is processed; from there on edit must not
        // be used.
        edit->FinishScroll();
        edit->Update();
        mApp.ProcessSafeDeleteList();
    }

    int StoredNextId()
    {
        // The -1 survives when nothing is stored under the key, which is how a test sees that the
        // counter was never written.
        int value = -1;
        mApp.RegistryReadInteger("NextReplayId", &value);
        return value;
    }

    FakeReplayBoard mBoard;
};

TEST_F(ReplayDialogTest, SetModeIndexBrowseAndSaveButton)
{
    struct Case
    {
        int count;
        int index;
        bool playingFile;
        bool browse;
        bool reset;
        bool startup;
        int wantIndex;
        bool wantBrowse;
        bool wantSave;
    };
    // An index past the end is cut to the last shot (5 of 3 gives 2) and a valid one is kept. A
    // reset drops the old index: to the last shot when browsing (1 becomes 2), otherwise to -1.
    // Browsing is refused for a single shot even when asked for. Save is hidden only in the fifth
    // row, where a replay file plays without browsing and is not the startup replay.
    const Case cases[] = {
        {1, 0, false, true, false, false, 0, false, true},  {3, 5, false, true, false, false, 2, true, true},
        {3, 1, false, true, false, false, 1, true, true},   {3, 1, true, true, true, false, 2, true, true},
        {1, 0, true, false, true, false, -1, false, false}, {1, 0, true, false, true, true, -1, false, true},
        {3, 1, false, false, false, false, 1, false, true},
    };
    for (const Case& c : cases)
    {
        mBoard.mCount = c.count;
        mBoard.mStartup = c.startup;
        ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
        // Set before SetMode, which works from the old index.
        bar.mCurReplayIndex = c.index;
        bar.SetMode(c.playingFile, c.browse, c.reset);
        SCOPED_TRACE(testing::Message() << c.count << " shots, index " << c.index);
        EXPECT_EQ(bar.mCurReplayIndex, c.wantIndex);
        EXPECT_EQ(bar.mBrowse, c.wantBrowse);
        EXPECT_EQ(bar.mButtons[ReplayDialog::kSaveId]->mVisible, c.wantSave);
        EXPECT_TRUE(bar.mButtons[ReplayDialog::kPlayId]->mVisible);
    }
}

TEST_F(ReplayDialogTest, SavesTakeTheNextNumbersAndStoreTheCounter)
{
    ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
    Save(bar, L"First", Dialog::ID_YES);
    // The counter holds the next number to use, so saving replay 0 stores 1.
    EXPECT_EQ(StoredNextId(), 1);
    EXPECT_TRUE(std::filesystem::exists(GetReplayFilePath(0)));
    // An empty caption is no cancel: the replay is saved as number 1 with the empty text.
    Save(bar, L"", Dialog::ID_YES);
    ASSERT_EQ(mBoard.mSaved.size(), 2u);
    EXPECT_EQ(mBoard.mSaved[0], std::make_pair(0, VezeString(L"First")));
    EXPECT_EQ(mBoard.mSaved[1], std::make_pair(1, VezeString()));
    EXPECT_EQ(mSettings.mNextReplayId, 2);
    EXPECT_EQ(StoredNextId(), 2);
}

TEST_F(ReplayDialogTest, ASaveNeverOverwritesAReplay)
{
    // The counter still says 0 while files 0 and 1 exist, so the save has to step over both, take
    // 2 and store 3.
    std::filesystem::create_directories(GetReplayFolder());
    std::ofstream(GetReplayFilePath(0)) << "kept";
    std::ofstream(GetReplayFilePath(1)) << "kept";
    ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
    Save(bar, L"Third", Dialog::ID_YES);
    ASSERT_EQ(mBoard.mSaved.size(), 1u);
    EXPECT_EQ(mBoard.mSaved[0].first, 2);
    EXPECT_EQ(StoredNextId(), 3);
}

TEST_F(ReplayDialogTest, CancelOrAFailedSaveLeaveTheCounter)
{
    ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
    Save(bar, L"Not wanted", Dialog::ID_NO);
    EXPECT_TRUE(mBoard.mSaved.empty());
    // A cancel is not an error and brings up no message.
    EXPECT_EQ(mApp.GetDialog(ReplayDialog::kSaveErrorDialogId), nullptr);

    mBoard.mSaveWorks = false;
    Save(bar, L"Lost", Dialog::ID_YES);
    // The counter moves only after a save that worked, both in the settings and in the registry,
    // so no number is used up by a failure.
    EXPECT_EQ(mSettings.mNextReplayId, 0);
    EXPECT_EQ(StoredNextId(), -1);
    EXPECT_NE(mApp.GetDialog(ReplayDialog::kSaveErrorDialogId), nullptr);
}

// The replay browser's message of a file it cannot open shares the id of a failed save's message:
// the bar takes down only the message it opened, and that message's Ok is the bar's to answer.
TEST_F(ReplayDialogTest, TheBarTakesDownOnlyTheMessageOfItsOwnFailedSave)
{
    ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
    const int id = ReplayDialog::kSaveErrorDialogId;
    // Opened through the application and not by the bar, so the shared id is all that links it to
    // the bar.
    Dialog* browsers = mApp.DoDialog(id, true, L"File Error", L"Unable to open replay file.", L"Ok", 3);
    ASSERT_NE(browsers, nullptr);
    bar.CloseSaveError();
    EXPECT_EQ(mApp.GetDialog(id), browsers) << "the browser's own message stays";
    // Frees the id, so that the message found further down can only be the bar's own.
    mApp.KillDialog(id);

    mBoard.mSaveWorks = false;
    Save(bar, L"Lost", Dialog::ID_YES);
    Dialog* own = mApp.GetDialog(id);
    ASSERT_NE(own, nullptr);
    mLog.clear();
    own->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(mLog, std::vector<std::string>{"scroll off " + std::to_string(id)}) << "its Ok takes it away";

    // As in Save(), the press only logs the slide-off, so the message is removed by hand before
    // the next failure opens another under the same id.
    mApp.KillDialog(id);
    Save(bar, L"Lost again", Dialog::ID_YES);
    ASSERT_NE(mApp.GetDialog(id), nullptr);
    bar.CloseSaveError();
    EXPECT_EQ(mApp.GetDialog(id), nullptr) << "the bar's own message goes";
}

TEST_F(ReplayDialogTest, PlayAndStop)
{
    ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
    // A fresh bar has index -1 and passes it on as it is. Of the two presses, one without fever
    // and one with it, only one may start the music.
    bar.ButtonDepress(ReplayDialog::kPlayId);
    mBoard.mFever = true;
    bar.mCurReplayIndex = 1;
    bar.ButtonDepress(ReplayDialog::kPlayId);
    EXPECT_EQ(mBoard.mShown, (std::vector<int>{-1, 1}));
    EXPECT_EQ(mBoard.mMusicStarts, 1);

    bar.ButtonDepress(ReplayDialog::kStopId);
    EXPECT_EQ(mBoard.mStops, 1);
    // While a replay file plays, stop leads back to the browser and leaves the instant replay
    // alone, hence the stop count staying at 1.
    mBoard.mPlayingFile = true;
    bar.ButtonDepress(ReplayDialog::kStopId);
    EXPECT_EQ(mBoard.mBrowserShown, 1);
    EXPECT_EQ(mBoard.mStops, 1);
}

// The bar's buttons are heard at their release: while it slides in or zooms, a click does
// nothing but sound; a press made during the slide and released once the bar rests acts.
TEST_F(ReplayDialogTest, ButtonsIgnoredWhileZoomedOrScrolling)
{
    ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
    mBoard.mMagnification = 1;
    // Nothing is checked until after the slide below, so the same expectations cover both the zoom
    // and the slide.
    for (int id : {ReplayDialog::kPlayId, ReplayDialog::kSaveId, ReplayDialog::kStopId})
        bar.ButtonDepress(id);
    mBoard.mMagnification = 0;
    bar.DoScroll(-1);
    // Drops earlier sounds, so that the three clicks counted are those of the loop below.
    mApp.mSamples.clear();
    for (int id : {ReplayDialog::kPlayId, ReplayDialog::kSaveId, ReplayDialog::kStopId})
    {
        ZozuvaButton& button = *bar.mButtons[size_t(id)];
        button.mIsOver = true;
        // Goes through the mouse handlers, not ButtonDepress, since the click sound belongs to the
        // button and must be heard even when the bar ignores the press.
        button.MouseDown(5, 5, 1);
        button.MouseUp(5, 5, 1);
    }
    EXPECT_TRUE(mBoard.mShown.empty());
    EXPECT_EQ(mBoard.mStops, 0);
    EXPECT_EQ(mApp.GetDialog(ReplayDialog::kSaveDialogId), nullptr);
    EXPECT_EQ(mApp.mSamples, std::vector<int>(3, kButtonClick)) << "each clicks";

    ZozuvaButton& stop = *bar.mButtons[size_t(ReplayDialog::kStopId)];
    stop.MouseDown(5, 5, 1);
    bar.FinishScroll();
    // The bar counts as resting only once this update has followed the finished slide.
    bar.Update();
    ASSERT_FALSE(bar.IsScrolling());
    stop.MouseUp(5, 5, 1);
    EXPECT_EQ(mBoard.mStops, 1) << "released at rest";
}

TEST_F(ReplayDialogTest, LayoutBlinkAndTouchesOffWhilePaused)
{
    ReplayDialog bar(&mBoard, mApp, mQuestions, mSettings);
    // The height comes from the bar's own preference, so the check below covers that value as well
    // as the resize.
    bar.Resize(900, 240, REPLAY_FRAME_W, bar.GetPreferredHeight(0));
    EXPECT_EQ(bar.mHeight, REPLAY_DIALOG_H);
    EXPECT_EQ(bar.mButtons[ReplayDialog::kStopId]->mY, REPLAY_BUTTON3_Y);
    EXPECT_EQ(bar.mButtons[ReplayDialog::kSaveId]->mX, REPLAY_BUTTON_X);
    bar.BlinkDoneButton();
    EXPECT_GT(bar.mButtons[ReplayDialog::kStopId]->mBlinkCount, 0);
    bar.StopBlinkingButtons();
    EXPECT_EQ(bar.mButtons[ReplayDialog::kStopId]->mBlinkCount, 0);
    bar.SetMouseVisibility(false);
    for (ZozuvaButton* button : bar.mButtons)
        EXPECT_FALSE(button->mMouseVisible);
    EXPECT_FALSE(bar.IsFast()) << "touches never hold the right button";
}

} // namespace
} // namespace Veze::Test
