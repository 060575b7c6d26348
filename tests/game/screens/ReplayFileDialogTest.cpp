// The list of saved replays: the rows read from the files, their order and texts, selecting,
// deleting, changing a caption, playing, and the cut of long captions.
#include "game/screens/ReplayFileDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/FileWriter.h"
#include "framework/widgets/DialogButton.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/EditDialog.h"
#include "game/kit/LayoutConstants.h"
#include "tests/game/dialogs/CaptionLayout.h"
#include "tests/game/dialogs/DialogFixture.h"
#include "tests/game/dialogs/ReplayFolder.h"
#include "tests/game/rules/ReplayFileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Veze::Test
{
namespace
{

// Runs the real list dialog over replay files written to the user's folder. A test puts files
// there with Write() and then calls Open(), which reads the rows, so files must exist before the
// dialog does. Buttons are pressed directly; Answer() plays the part of the application for the
// questions the list asks, and mLog holds the calls the dialog made on its surroundings. Levels
// and the challenge are registered beforehand, because rows take their titles from the managers.
class ReplayFileDialogTest : public DialogFixture
{
protected:
    ReplayFileDialogTest()
    {
        mFolder = GetDocumentsDir() + "userdata/replays/";
        // Clears leftovers that would show up as extra rows. The folder is not made again here:
        // Write() creates it when needed, and one test relies on its absence.
        std::filesystem::remove_all(mFolder);
        // Stage and level count from 0 and are shown otherwise: 0, 0 reads "Stage 1-1" and 12, 2
        // reads "Stage 2-3".
        AddLevel(0, 0, "first", L"First Steps");
        AddLevel(12, 2, "twelve", L"Deep Water");
        SmartPtr<TrophyInfo> challenge(new TrophyInfo);
        challenge->mId = 5;
        challenge->mName = L"No Misses";
        // Replays refer to a challenge by number, so the key has to match the mChallengeId of 5
        // that a test writes.
        mManagers.Trophies().mTrophyMap[5] = challenge;
    }
    ~ReplayFileDialogTest() override { RemoveReplayFolder(); }

    // The map is keyed by the name, which is what a replay stores; stage, level and title are then
    // found through it.
    void AddLevel(int stage, int level, const std::string& name, const std::wstring& title)
    {
        SmartPtr<LevelInfo> info(new LevelInfo);
        info->mStageNum = stage;
        info->mLevelNum = level;
        info->mLevelName = name;
        info->mDisplayName = title;
        mManagers.Stages().mLevelMap[name] = info;
    }

    void Write(const std::string& name, const ReplayBytes& replay)
    {
        std::filesystem::create_directories(mFolder);
        const std::vector<uint8_t> bytes = replay.Bytes();
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on the disk before the dialog reads it.
        std::ofstream(mFolder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A file that is missing or cannot be opened gives an empty vector and no error, so compare
    // the result with bytes known not to be empty.
    std::vector<uint8_t> ReadBack(const std::string& name)
    {
        std::ifstream in(mFolder + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    ReplayFileDialog* Open()
    {
        auto* dialog = new ReplayFileDialog(mApp, mFlow, mQuestions, mResources, mManagers, mReplays);
        // From here on the application holds the dialog under its id, and the returned pointer is
        // valid only until the dialog is closed and freed.
        mApp.AddDialog(ReplayFileDialog::kDialogId, dialog);
        return dialog;
    }

    std::vector<VezeString> Captions(ReplayFileDialog* dialog)
    {
        std::vector<VezeString> captions;
        for (const auto& row : dialog->mThumbnails->mFiles)
            captions.push_back(row.mCaption);
        return captions;
    }

    // Answers the list's question with the id, which asks for the question's slide off; then the
    // slide off is done as the application does it.
    void Answer(int dialogId, int button)
    {
        auto* dialog = dynamic_cast<ZozuvaDialog*>(mApp.GetDialog(dialogId));
        ASSERT_NE(dialog, nullptr) << dialogId;
        // Clears earlier entries, so the check below sees only what this answer caused: exactly
        // one request to slide off. A question that refuses the answer fails here, and tests that
        // expect a refusal press the button themselves.
        mLog.clear();
        dialog->ButtonDepress(button);
        ASSERT_EQ(mLog, std::vector<std::string>{"scroll off " + std::to_string(dialogId)});
        dialog->DoScrollOff(true);
        dialog->FinishScroll();
        dialog->Update();
        // Closed dialogs are only queued for deletion, so this is the point where the question is
        // really freed.
        mApp.ProcessSafeDeleteList();
    }

    std::string mFolder;
};

TEST_F(ReplayFileDialogTest, NoFolderGivesAnEmptyList)
{
    ReplayFileDialog* dialog = Open();
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), dialog);
    EXPECT_TRUE(dialog->mThumbnails->mFiles.empty());
    EXPECT_EQ(dialog->mThumbnails->mSelIndex, -1);
    EXPECT_EQ(dialog->mThumbnails->GetPreferredHeight(), 0);
    EXPECT_EQ(dialog->GetPreferredHeight(1), SCREEN_HEIGHT);
    // With no row selected, changing a caption and deleting must do nothing. The checks below
    // confirm that no question was opened.
    for (int id : {ReplayFileDialog::kEditId, ReplayFileDialog::kDeleteId})
        dialog->ButtonDepress(id);
    EXPECT_FALSE(dialog->HandleYes(false));
    for (int id : {ReplayFileDialog::kCaptionDialogId, ReplayFileDialog::kDeleteDialogId,
                   ReplayFileDialog::kOpenErrorDialogId})
        EXPECT_EQ(mApp.GetDialog(id), nullptr) << id;
}

TEST_F(ReplayFileDialogTest, RowsNewestFirstWithTheirTexts)
{
    // Times are in seconds: 36000 is ten hours, and 36300 five minutes later, as the captions say.
    // The files are numbered in a different order from their times, so a list sorted by name would
    // fail.
    ReplayBytes level;
    level.mCaption = L"Ten o'clock";
    level.mTime = 36000;
    level.mLevelName = "twelve";
    Write("Replay0.gvr", level);

    ReplayBytes duel;
    duel.mCaption = L"Five past";
    duel.mTime = 36300;
    duel.mLevelName = "first";
    duel.mDuel = true;
    Write("Replay1.gvr", duel);

    ReplayBytes challenge;
    challenge.mCaption = L"Earliest";
    challenge.mTime = 100;
    challenge.mChallengeId = 5;
    challenge.mLevelName = "first";
    Write("Replay2.gvr", challenge);

    // An old version, for which the row takes its caption from the file name and its time from the
    // file itself. That time is set to now, far after the small times of the others.
    ReplayBytes old;
    old.mVersion = 70;
    old.mLevelName = "first";
    Write("Replay3.gvr", old);
    std::filesystem::last_write_time(mFolder + "Replay3.gvr", std::filesystem::file_time_type::clock::now());

    std::ofstream(mFolder + "Replay4.gvr") << "not a replay";
    // The temporary file of a write that never ended is no row.
    std::ofstream(mFolder + "Replay5.gvr.Xy12Ab") << "half";

    ReplayFileDialog* dialog = Open();
    const auto& rows = dialog->mThumbnails->mFiles;
    ASSERT_EQ(rows.size(), 5u);
    // The old file's modification time is now, the newest; the unreadable one has no time.
    EXPECT_EQ(Captions(dialog),
              (std::vector<VezeString>{L"Replay3", L"Five past", L"Ten o'clock", L"Earliest", L"Replay4"}));
    EXPECT_EQ(dialog->mThumbnails->mSelIndex, 0);
    EXPECT_EQ(rows[0].mDetails, L"Stage 1-1: First Steps");
    EXPECT_FALSE(rows[0].mDate.empty());
    EXPECT_EQ(rows[1].mDetails, L"Duel: Stage 1-1: First Steps");
    // The split comes after the last colon and space, so both "Duel: " and the stage number stay
    // on the first line.
    EXPECT_EQ(SplitDetails(rows[1].mDetails),
              std::make_pair(VezeString(L"Duel: Stage 1-1: "), VezeString(L"First Steps")));
    EXPECT_EQ(rows[2].mDetails, L"Stage 2-3: Deep Water");
    EXPECT_EQ(rows[2].mStage, 12);
    EXPECT_EQ(rows[2].mLevel, 2);
    EXPECT_EQ(SplitDetails(rows[2].mDetails),
              std::make_pair(VezeString(L"Stage 2-3: "), VezeString(L"Deep Water")));
    EXPECT_EQ(rows[3].mDetails, L"Challenge: No Misses");
    EXPECT_EQ(SplitDetails(rows[3].mDetails),
              std::make_pair(VezeString(L"Challenge: "), VezeString(L"No Misses")));
    EXPECT_TRUE(rows[4].mDetails.empty());
    // Row 1 starts one stride down, so five strides minus the gap that would follow the last row
    // give the height.
    EXPECT_EQ(dialog->mThumbnails->GetPreferredHeight(),
              5 * (dialog->mThumbnails->GetRowRect(1).mY) - REPLAY_FILE_ROW_GAP_W);

    // Every row draws, the unreadable one too.
    Graphics g;
    dialog->Draw(&g);
    dialog->mThumbnails->Draw(&g);
}

TEST_F(ReplayFileDialogTest, LongCaptionsEndInDots)
{
    FakeFont font{10, 16}; // 10 pixels a character
    // 55 letters of 10 pixels are exactly 550 and stay whole. With 56 the text is cut to 52
    // letters plus three dots, again 55 characters. The dots alone need 30 pixels and are still
    // returned when only 20 are free.
    EXPECT_EQ(FitCaption(&font, std::wstring(55, L'a'), 550), std::wstring(55, L'a'));
    EXPECT_EQ(FitCaption(&font, std::wstring(56, L'b'), 550), std::wstring(52, L'b') + L"...");
    EXPECT_EQ(FitCaption(&font, L"abcd", 20), L"...");

    // Only a colon followed by a space splits the text, and the last one counts. "a:" therefore
    // stays in one piece.
    const std::pair<const wchar_t*, std::pair<const wchar_t*, const wchar_t*>> splits[] = {
        {L"no colon", {L"no colon", L""}},
        {L"a:", {L"a:", L""}},
        {L"a: b: c", {L"a: b: ", L"c"}},
        {L"a: b", {L"a: ", L"b"}},
    };
    for (const auto& [details, lines] : splits)
        EXPECT_EQ(SplitDetails(details), std::make_pair(VezeString(lines.first), VezeString(lines.second)));
}

TEST_F(ReplayFileDialogTest, SelectingByTouch)
{
    for (int i = 0; i < 3; ++i)
    {
        ReplayBytes replay;
        // Falling times put file 0 in row 0, file 1 in row 1 and so on, as the newest comes first.
        replay.mTime = 1000 - i;
        Write("Replay" + std::to_string(i) + ".gvr", replay);
    }
    ReplayFileDialog* dialog = Open();
    ReplayThumbnailsWidget* list = dialog->mThumbnails;
    const int stride = list->GetRowRect(1).mY;
    // One pixel right of the inset is the first column that counts, and 5 pixels into the second
    // stride is row 1.
    list->MouseUp(REPLAY_FILE_THUMB_INSET_W + 1, stride + 5, 1);
    EXPECT_EQ(list->mSelIndex, 1);
    list->MouseUp(REPLAY_FILE_THUMB_INSET_W, 2 * stride + 5, 1);
    EXPECT_EQ(list->mSelIndex, 1) << "touches at the left inset are ignored";
    list->MouseUp(50, 3 * stride + 5, 1);
    EXPECT_EQ(list->mSelIndex, 1) << "below the last row";
    // Two pixels above row 2 is the gap below row 1. The selection must stay at 1 and not jump to
    // the row underneath.
    list->MouseUp(50, 2 * stride - 2, 1);
    EXPECT_EQ(list->mSelIndex, 1) << "the gap under a row belongs to it";
}

TEST_F(ReplayFileDialogTest, DeletingSelectsTheNewLast)
{
    for (int i = 0; i < 3; ++i)
    {
        ReplayBytes replay;
        replay.mCaption = L"R" + std::to_wstring(i);
        replay.mTime = 1000 - i;
        Write("Replay" + std::to_string(i) + ".gvr", replay);
    }
    ReplayFileDialog* dialog = Open();
    dialog->mThumbnails->mSelIndex = 2;
    dialog->ButtonDepress(ReplayFileDialog::kDeleteId);
    Answer(ReplayFileDialog::kDeleteDialogId, Dialog::ID_NO);
    EXPECT_EQ(dialog->mThumbnails->mFiles.size(), 3u);

    dialog->ButtonDepress(ReplayFileDialog::kDeleteId);
    Answer(ReplayFileDialog::kDeleteDialogId, Dialog::ID_YES);
    EXPECT_EQ(Captions(dialog), (std::vector<VezeString>{L"R0", L"R1"}));
    // Row 2 was the last and is gone, so the selection moves up to the new last row, keeping the
    // index inside the list.
    EXPECT_EQ(dialog->mThumbnails->mSelIndex, 1);
    EXPECT_FALSE(std::filesystem::exists(mFolder + "Replay2.gvr"));

    // Cuts the list to one row and calls the final step of a deletion directly. With no row left
    // the selection must become -1, the value for none.
    dialog->mThumbnails->mFiles.resize(1);
    dialog->mThumbnails->mSelIndex = 0;
    dialog->FinishDeleteFile();
    EXPECT_EQ(dialog->mThumbnails->mSelIndex, -1);
}

TEST_F(ReplayFileDialogTest, CaptionChanges)
{
    ReplayBytes replay;
    replay.mCaption = L"Good Shot";
    Write("Replay0.gvr", replay);
    const std::vector<uint8_t> original = ReadBack("Replay0.gvr");
    ReplayFileDialog* dialog = Open();

    // Neither a change of case alone nor an empty text counts as a new caption. The question
    // closes as usual, but the file keeps its exact bytes.
    for (const wchar_t* unchanged : {L"GOOD SHOT", L""})
    {
        dialog->ButtonDepress(ReplayFileDialog::kEditId);
        auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId));
        ASSERT_NE(edit, nullptr);
        ExpectCaptionLayout(*edit, EDIT_DIALOG_H);
        EXPECT_EQ(edit->GetString(), L"Good Shot");
        edit->SetString(unchanged);
        Answer(ReplayFileDialog::kCaptionDialogId, Dialog::ID_YES);
        EXPECT_EQ(ReadBack("Replay0.gvr"), original);
        EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId), nullptr);
    }

    dialog->ButtonDepress(ReplayFileDialog::kEditId);
    dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId))->SetString(L"Great Shot");
    Answer(ReplayFileDialog::kCaptionDialogId, Dialog::ID_YES);
    // The expected file is built from the same replay with only the caption replaced, so the
    // comparison also catches damage to other parts of the file.
    replay.mCaption = L"Great Shot";
    EXPECT_EQ(ReadBack("Replay0.gvr"), replay.Bytes());
    EXPECT_EQ(Captions(dialog), std::vector<VezeString>{L"Great Shot"});

    // A file that cannot be rewritten keeps the caption dialog open.
    std::filesystem::remove(mFolder + "Replay0.gvr");
    dialog->ButtonDepress(ReplayFileDialog::kEditId);
    auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId));
    edit->SetString(L"Gone");
    mLog.clear();
    // Pressed directly, because Answer() expects the dialog to slide off and here it has to stay.
    edit->ButtonDepress(Dialog::ID_YES);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId), edit);
    Answer(ReplayFileDialog::kCaptionDialogId, Dialog::ID_NO);
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId), nullptr);
}

// With the file writer on its own thread, as while the game runs, a deletion or a caption change
// counts only once it is on the disk: one that fails leaves the row, its caption and its file
// as they were, and the caption dialog open. (Neither a folder in the file's place nor a name
// too long for the writer's temporary file can be got round, not even by the super-user.)
TEST_F(ReplayFileDialogTest, ADeletionOrCaptionChangeThatFailsChangesNothing)
{
    FileWriter::Shared().SetBackground(true);
    // The writer is shared by the whole program. The destructor puts it back in the foreground
    // even when an ASSERT leaves the test early, so later tests are not affected.
    struct Foreground
    {
        ~Foreground() { FileWriter::Shared().SetBackground(false); }
    } foreground;
    // A folder with something inside it sits where the file should be. It is listed like an
    // unreadable replay, and removing it as a single file fails.
    std::filesystem::create_directories(mFolder + "Replay0.gvr/inside");
    ReplayBytes replay;
    replay.mCaption = L"Long Name";
    replay.mTime = 2000;
    // The name has 254 characters, just inside the usual limit of 255 for a file name. A suffix
    // such as ".Xy12Ab" for the temporary file adds 7 and goes over it, so the file can be read
    // but not rewritten.
    const std::string longName = std::string(250, 'r') + ".gvr";
    Write(longName, replay);
    const std::vector<uint8_t> original = ReadBack(longName);
    ReplayFileDialog* dialog = Open();
    ASSERT_EQ(Captions(dialog), (std::vector<VezeString>{L"Long Name", L"Replay0"}));

    dialog->mThumbnails->mSelIndex = 1;
    dialog->ButtonDepress(ReplayFileDialog::kDeleteId);
    // The question itself slides off normally; only the deletion behind it fails. The row and its
    // selection must then still be there.
    Answer(ReplayFileDialog::kDeleteDialogId, Dialog::ID_YES);
    EXPECT_EQ(Captions(dialog), (std::vector<VezeString>{L"Long Name", L"Replay0"}));
    EXPECT_EQ(dialog->mThumbnails->mSelIndex, 1);
    EXPECT_TRUE(std::filesystem::exists(mFolder + "Replay0.gvr/inside"));

    dialog->mThumbnails->mSelIndex = 0;
    dialog->ButtonDepress(ReplayFileDialog::kEditId);
    auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId));
    ASSERT_NE(edit, nullptr);
    edit->SetString(L"Renamed");
    mLog.clear();
    edit->ButtonDepress(Dialog::ID_YES);
    EXPECT_TRUE(mLog.empty()) << "no slide off";
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kCaptionDialogId), edit);
    EXPECT_EQ(Captions(dialog), (std::vector<VezeString>{L"Long Name", L"Replay0"}));
    // Waits until the writer's thread has finished, so that a late write cannot slip in after the
    // comparison.
    FileWriter::Shared().Flush();
    EXPECT_EQ(ReadBack(longName), original);
    Answer(ReplayFileDialog::kCaptionDialogId, Dialog::ID_NO);

    // Once the file can go, it goes with its row.
    std::filesystem::remove(mFolder + "Replay0.gvr/inside");
    dialog->mThumbnails->mSelIndex = 1;
    dialog->ButtonDepress(ReplayFileDialog::kDeleteId);
    Answer(ReplayFileDialog::kDeleteDialogId, Dialog::ID_YES);
    EXPECT_EQ(Captions(dialog), std::vector<VezeString>{L"Long Name"});
    EXPECT_FALSE(std::filesystem::exists(mFolder + "Replay0.gvr"));
}

// A damaged file leaves the list up, with its selection, under "File Error"; a good one is
// read on the board made for the list, played from its first shot and shown.
TEST_F(ReplayFileDialogTest, PlayingReadsTheFileOnItsBoardOrShowsTheError)
{
    Write("Replay0.gvr", ReplayBytes());
    std::ofstream(mFolder + "Replay1.gvr") << "bad";
    mReplays.mBoard.mPlayable = "Replay0";
    ReplayFileDialog* dialog = Open();
    ASSERT_EQ(dialog->mThumbnails->mFiles.size(), 2u);
    // The order of the two rows is not taken for granted, so the damaged one is found by its path.
    // The good one is then 1 - bad.
    const int bad = dialog->mThumbnails->mFiles[0].mPath.find("Replay1") != std::string::npos ? 0 : 1;

    dialog->mThumbnails->mSelIndex = bad;
    mLog.clear();
    dialog->ButtonDepress(Dialog::ID_YES);
    // The board is added first and only then asked to load the file, so it is already there when
    // the load fails.
    EXPECT_EQ(mLog, (std::vector<std::string>{"add board", "load " + dialog->mThumbnails->mFiles[size_t(bad)].mPath}));
    Dialog* error = mApp.GetDialog(ReplayFileDialog::kOpenErrorDialogId);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mHeader, L"File Error");
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), dialog);
    EXPECT_EQ(dialog->mThumbnails->mSelIndex, bad);
    // The board made for playing let the thumbnails' pictures go: the list draws them back.
    mLog.clear();
    Graphics g;
    dialog->mThumbnails->Draw(&g);
    EXPECT_EQ(mLog, std::vector<std::string>{"load quickplay"});
    // The error is a plain message: its answer goes to the application.
    error->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(mApp.mAnswers,
              (std::vector<std::pair<int, int>>{{ReplayFileDialog::kOpenErrorDialogId, Dialog::ID_YES}}));
    // The application here only notes the answer and does not close the message, so the test
    // removes it.
    mApp.KillDialog(ReplayFileDialog::kOpenErrorDialogId);

    // The board made for the first try is used again.
    dialog->mThumbnails->mSelIndex = 1 - bad;
    mLog.clear();
    dialog->ButtonDepress(Dialog::ID_YES);
    // There is no "add board" this time. The list slides away only on success: the replay is
    // loaded, played, its board shown, and the thumbnails' pictures are let go.
    EXPECT_EQ(mLog, (std::vector<std::string>{"load " + mFolder + "Replay0.gvr", "play from list",
                                              "show replay board", "unload quickplay"}));
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), nullptr);
    mApp.ProcessSafeDeleteList();
}

} // namespace
} // namespace Veze::Test
