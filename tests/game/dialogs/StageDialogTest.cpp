// The stage dialog: its pages and pictures by edition and level, "Next" and its slide, "Ok" and
// what it hands back to the board, the clip line, and its opening by the board.
#include "game/dialogs/StageDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "tests/game/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace Veze::Test
{
namespace
{

// Opens the stage dialog against a stub board that records what it is told, and recognises each
// page by the texture numbers of the quads drawn. A test sets the position with At, opens the
// dialog through DoStageDialog, directly or with Open, and turns pages with PressButton. Close
// gives the final answer and carries the dialog through to deletion, so its pointer is dead
// afterwards. The fixture points global images, a font and the edition at its own values, and its
// destructor puts them back to null and 0.
class FakeStageBoard : public StageDialogBoard
{
public:
    // A value other than 0, so the check of the dialog's x later proves that the board's position
    // is added.
    int GetBoardX() override { return 3; }
    void SetStageDialogOpen(bool open) override { mOpen = open; }
    void SetCharacterOverlayTicks(int ticks) override { mOverlayTicks = ticks; }
    void DoCharMove(int, int) override { ++mCharMoves; }
    Widget* GetFocusWidget() override { return &mFocus; }

    bool mOpen = false;
    int mOverlayTicks = 0;
    int mCharMoves = 0;
    Widget mFocus;
};

// Texture numbers of the pictures, to tell them apart in the drawing.
constexpr unsigned kInstructionsTexture = 100; // + picture number 0..3
// These numbers must stay between kInstructionsTexture and kVovozePortraitTexture, because
// DrawnPictures ignores any texture outside that range.
constexpr unsigned kWheelTexture = 110;
constexpr unsigned kZoomTexture = 111;
constexpr unsigned kPortraitTexture = 120;
constexpr unsigned kVovozePortraitTexture = 121;

class StageDialogTest : public DialogFixture
{
protected:
    StageDialogTest()
    {
        mPosition.mCurPlayer = &mPlayer;
        for (int i = 0; i < 4; ++i)
        {
            MakeTestImage(mInstructions[i], 200 + i, 150);
            mInstructions[i].mTexture = kInstructionsTexture + unsigned(i);
            SetImage(IMAGE_DLG_INSTRUCTIONS_ID + i, &mInstructions[i]);
        }
        MakeTestImage(mWheel, 60, 60);
        mWheel.mTexture = kWheelTexture;
        MakeTestImage(mZoom, 60, 60);
        mZoom.mTexture = kZoomTexture;
        MakeTestImage(mPortrait, 180, 220);
        mPortrait.mTexture = kPortraitTexture;
        MakeTestImage(mVovozePortrait, 180, 220);
        mVovozePortrait.mTexture = kVovozePortraitTexture;
        IMAGE_DLG_INSTRUCTIONS_WHEEL = &mWheel;
        IMAGE_DLG_INSTRUCTIONS_ZOOM = &mZoom;
        // All the character slots of an edition share one picture, so a test sees which edition's
        // portrait is drawn, whichever character the dialog picks.
        for (int i = 0; i < 10; ++i)
            SetImage(IMAGE_CHR_CHARACTER01_ID + i, &mPortrait);
        for (int i = 0; i < 11; ++i)
            SetImage(IMAGE_CHR_VOVOZE_CHARACTER01_ID + i, &mVovozePortrait);
        FONT_PLAINOUTLINE = &mFont;
        // Every level gets a text because the dialog does not open without one. That makes 23
        // stages of 5 levels, numbered from 0 across both editions.
        for (int stage = 0; stage < 23; ++stage)
        {
            SmartPtr<StageInfo> info(new StageInfo);
            for (int level = 0; level < 5; ++level)
            {
                SmartPtr<LevelInfo> record(new LevelInfo);
                record->mStageNum = stage;
                record->mLevelNum = level;
                record->mDialogText = L"A line of story.";
                info->mLevels.push_back(record);
            }
            mManagers.Stages().mStages.push_back(info);
        }
    }
    // The pictures and the font are members of the fixture, so the globals must be cleared here or
    // they would point at destroyed objects in the next test.
    ~StageDialogTest() override
    {
        for (int id = IMAGE_DLG_INSTRUCTIONS_ID; id < IMAGE_DLG_INSTRUCTIONS_ID + 4; ++id)
            SetImage(id, nullptr);
        for (int i = 0; i < 10; ++i)
            SetImage(IMAGE_CHR_CHARACTER01_ID + i, nullptr);
        for (int i = 0; i < 11; ++i)
            SetImage(IMAGE_CHR_VOVOZE_CHARACTER01_ID + i, nullptr);
        IMAGE_DLG_INSTRUCTIONS_WHEEL = nullptr;
        IMAGE_DLG_INSTRUCTIONS_ZOOM = nullptr;
        FONT_PLAINOUTLINE = nullptr;
        gGameLevelPack = 0;
    }

    // A gResources entry holds the address of a global image pointer, so writing through it
    // changes the picture that drawing code gets for that id.
    static void SetImage(int id, Image* image) { *static_cast<Image**>(gResources[id]) = image; }

    // The current level: (stage, level) in the edition.
    void At(int pack, int stage, int level)
    {
        gGameLevelPack = pack;
        // Stage numbers run on across the editions: the second one begins at 11, so its stage 11
        // is the counterpart of stage 0 in the first.
        mPlayer.mFirstStage = pack == 0 ? 0 : 11;
        mPosition.mCurStage = stage;
        mPosition.mCurLevel = level;
    }

    std::set<unsigned> DrawnPictures(StageDialog& dialog)
    {
        mGL.ClearRecord();
        Graphics g;
        // The dialog draws in its own coordinates, so the graphics is moved to its position first,
        // which makes the recorded quads screen positions.
        g.Translate(dialog.mX, dialog.mY);
        dialog.Draw(&g);
        std::set<unsigned> pictures;
        for (const Quad& q : DrawnQuads(mGL))
        {
            // Leaves out quads of other textures. As the result is a set, a picture drawn in
            // several pieces counts once.
            if (q.mTexture >= kInstructionsTexture && q.mTexture <= kVovozePortraitTexture)
                pictures.insert(q.mTexture);
        }
        return pictures;
    }

    StageDialog* Open()
    {
        // The last argument asks for the slide in. Without it the dialog is at rest at once and
        // its button works straight away.
        StageDialog* dialog = DoStageDialog(&mBoard, mApp, mPosition, mManagers, false);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    void PressButton(StageDialog* dialog) { dialog->ButtonDepress(Dialog::ID_YES); }

    // "Ok": the answer goes to the application, which slides the dialog off; then it is deleted.
    void Close(StageDialog* dialog)
    {
        // Earlier answers are dropped so that the comparison below proves that this press gave
        // exactly one.
        mApp.mAnswers.clear();
        PressButton(dialog);
        EXPECT_EQ(mApp.mAnswers,
                  (std::vector<std::pair<int, int>>{{StageDialog::kDialogId, Dialog::ID_YES}}));
        // The order matters: the slide off is started, jumped to its end, noticed by the update,
        // and only then can the delete list free the dialog.
        dialog->DoScrollOff(true);
        dialog->FinishScroll();
        dialog->Update();
        mApp.ProcessSafeDeleteList();
    }

    FakeStageBoard mBoard;
    PlayerInfo mPlayer;
    Image mInstructions[4];
    Image mWheel;
    Image mZoom;
    Image mPortrait;
    Image mVovozePortrait;
};

TEST_F(StageDialogTest, HelpPageThenSlideToTheStoryPage)
{
    At(0, 0, 0);
    StageDialog* dialog = Open();
    EXPECT_TRUE(mBoard.mOpen);
    EXPECT_EQ(mApp.GetDialog(StageDialog::kDialogId), dialog);
    EXPECT_EQ(dialog->mYesButton->mLabel, L"Next");
    EXPECT_EQ(dialog->mHelpPagesLeft, 1);
    // The help page is in view; the story page lies one dialog height above, clipped away.
    EXPECT_TRUE(DrawnPictures(*dialog).count(kWheelTexture));

    PressButton(dialog);
    EXPECT_TRUE(mBoard.mOpen) << "Next does not close";
    EXPECT_FALSE(dialog->mYesButton->mVisible);
    EXPECT_EQ(dialog->mYesButton->mLabel, L"Ok");
    // The loop stops one tick short of the full slide, so the button must stay hidden through it
    // and return on the single update that follows.
    for (int tick = 1; tick < StageDialog::kSlideTicks; ++tick)
    {
        dialog->Update();
        EXPECT_FALSE(dialog->mYesButton->mVisible) << tick;
    }
    dialog->Update();
    EXPECT_TRUE(dialog->mYesButton->mVisible);
    // The comparison is exact, so it also shows that the help page's wheel picture is no longer
    // drawn.
    EXPECT_EQ(DrawnPictures(*dialog), std::set<unsigned>{kInstructionsTexture});

    Close(dialog);
    EXPECT_FALSE(mBoard.mOpen);
    // The board gets its overlay time and its character move from "Ok", and exactly one move
    // although the button was pressed twice.
    EXPECT_EQ(mBoard.mOverlayTicks, StageDialog::kCharacterOverlayTicks);
    EXPECT_EQ(mBoard.mCharMoves, 1);
    EXPECT_EQ(mApp.GetDialog(StageDialog::kDialogId), nullptr) << "slid off";
}

// While the dialog slides in its button does nothing: neither "Next" on a level with a help page
// nor "Ok" on one without, though it clicks. The button is heard at its release: pressed during
// the slide and released once the dialog rests, each does what it says.
TEST_F(StageDialogTest, ItsButtonWaitsForTheSlideIn)
{
    // Level 0 of the first stage has a help page and level 2 has none, so the button starts as
    // "Next" in one case and as "Ok" in the other.
    const struct
    {
        int mLevel;
        const wchar_t* mLabel;
    } cases[] = {{0, L"Next"}, {2, L"Ok"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mLabel);
        At(0, 0, c.mLevel);
        StageDialog* dialog = DoStageDialog(&mBoard, mApp, mPosition, mManagers, true);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->IsScrolling());
        DialogButton& button = *dialog->mYesButton;
        EXPECT_EQ(button.mLabel, c.mLabel);
        const int pages = dialog->mHelpPagesLeft;
        button.mIsOver = true;
        mApp.mAnswers.clear();
        mApp.mSamples.clear();
        button.MouseDown(5, 5, 1);
        button.MouseUp(5, 5, 1);
        // The click sounds although the press has no effect, so the sound alone says nothing about
        // whether the dialog acted.
        EXPECT_EQ(mApp.mSamples, std::vector<int>{kButtonClick});
        EXPECT_EQ(dialog->mHelpPagesLeft, pages);
        EXPECT_TRUE(button.mVisible) << "no page slide";
        EXPECT_TRUE(mApp.mAnswers.empty());
        EXPECT_TRUE(mBoard.mOpen);

        // The second press also falls within the slide, but its release comes after the dialog has
        // come to rest, and that is what makes it count.
        button.MouseDown(5, 5, 1);
        dialog->FinishScroll();
        dialog->Update();
        ASSERT_FALSE(dialog->IsScrolling());
        button.MouseUp(5, 5, 1);
        if (pages > 0)
        {
            EXPECT_EQ(dialog->mHelpPagesLeft, pages - 1) << "Next";
            EXPECT_FALSE(button.mVisible) << "the page slides";
            // The page slide has to run out first, because the button that Close presses is hidden
            // until then.
            for (int tick = 0; tick < StageDialog::kSlideTicks; ++tick)
                dialog->Update();
            Close(dialog);
        }
        else
        {
            EXPECT_EQ(mApp.mAnswers,
                      (std::vector<std::pair<int, int>>{{StageDialog::kDialogId, Dialog::ID_YES}}));
            EXPECT_FALSE(mBoard.mOpen) << "Ok";
            // The release has already given the answer, so Close would press a second time. Only
            // its closing steps are repeated here.
            dialog->DoScrollOff(true);
            dialog->FinishScroll();
            dialog->Update();
            mApp.ProcessSafeDeleteList();
        }
    }
}

TEST_F(StageDialogTest, PicturesByEditionAndLevel)
{
    // helpPicture is 0 and unread where help is false. For pack 1, stage 11, level 1 the dialog
    // shows the zoom picture first and instruction picture 2 after "Next".
    struct Case
    {
        int pack;
        int stage;
        int level;
        bool help;
        unsigned helpPicture;
        unsigned storyPicture;
    };
    const Case cases[] = {
        {0, 0, 1, true, kZoomTexture, kInstructionsTexture + 1},
        {1, 11, 0, true, kWheelTexture, kInstructionsTexture},
        {1, 11, 1, true, kZoomTexture, kInstructionsTexture + 2},
        {0, 0, 2, false, 0, kInstructionsTexture + 2},
        {1, 11, 2, false, 0, kInstructionsTexture + 3},
        {0, 0, 3, false, 0, kInstructionsTexture + 3},
        {1, 11, 3, false, 0, kVovozePortraitTexture},
        {0, 0, 4, false, 0, kPortraitTexture},
        {0, 4, 0, false, 0, kPortraitTexture},
        {1, 15, 1, false, 0, kVovozePortraitTexture},
    };
    for (const Case& c : cases)
    {
        At(c.pack, c.stage, c.level);
        StageDialog* dialog = Open();
        SCOPED_TRACE(testing::Message() << c.pack << " " << c.stage << " " << c.level);
        EXPECT_EQ(dialog->mHelpPagesLeft, c.help ? 1 : 0);
        if (c.help)
        {
            EXPECT_EQ(DrawnPictures(*dialog), std::set<unsigned>{c.helpPicture});
            PressButton(dialog);
            for (int tick = 0; tick < StageDialog::kSlideTicks; ++tick)
                dialog->Update();
        }
        // With a help page this is the view after the full slide, and without one it is the view
        // on opening.
        EXPECT_EQ(DrawnPictures(*dialog), std::set<unsigned>{c.storyPicture});
        EXPECT_EQ(dialog->mYesButton->mLabel, L"Ok");
        Close(dialog);
        EXPECT_FALSE(mBoard.mOpen);
    }
}

TEST_F(StageDialogTest, NothingDrawnAboveTheClipLine)
{
    At(0, 0, 0);
    StageDialog* dialog = Open();
    // Sliding in from above: the dialog's top is far above the clip line.
    dialog->DoScroll(1);
    dialog->Move(dialog->mX, -300);
    size_t drawn = 0;
    // The dialog is drawn at y -300, -100 and 100, so the clip line is tested with differing parts
    // of it above the line.
    for (int step = 0; step < 3; ++step)
    {
        mGL.ClearRecord();
        Graphics g;
        g.Translate(dialog->mX, dialog->mY);
        dialog->Draw(&g);
        for (const Quad& q : DrawnQuads(mGL))
        {
            EXPECT_GE(q.mTop, float(STAGE_DIALOG_CLIP_Y));
            ++drawn;
        }
        dialog->Move(dialog->mX, dialog->mY + 200);
    }
    // Without this the test would pass even if nothing had been drawn, as the loop would have no
    // quads to check.
    EXPECT_GT(drawn, 0u);
}

TEST_F(StageDialogTest, TouchesAndKeysChangeNothing)
{
    At(0, 0, 0);
    StageDialog* dialog = Open();
    dialog->MouseDown(50, 50, 1);
    dialog->KeyChar(L'x');
    // 1001 is not the id of the dialog's button, so the press must neither turn the page nor close
    // the dialog.
    dialog->ButtonDepress(1001);
    EXPECT_EQ(dialog->mHelpPagesLeft, 1);
    EXPECT_TRUE(mBoard.mOpen);
}

TEST_F(StageDialogTest, OpensOnlyWithADialogText)
{
    At(0, 3, 2);
    mManagers.Stages().GetStageInfo(3)->GetLevelInfo(2)->mDialogText.clear();
    EXPECT_EQ(DoStageDialog(&mBoard, mApp, mPosition, mManagers, true), nullptr);
    EXPECT_FALSE(mBoard.mOpen);
    // Only stages 0 to 22 exist here, so stage 40 has no record at all. Opening must then give
    // null just as it does for an empty text.
    mPosition.mCurStage = 40;
    EXPECT_EQ(DoStageDialog(&mBoard, mApp, mPosition, mManagers, true), nullptr);

    At(0, 3, 1);
    StageDialog* dialog = DoStageDialog(&mBoard, mApp, mPosition, mManagers, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mX, 3 + BOARD_STAGE_DIALOG_X);
    EXPECT_EQ(dialog->mWidth, BOARD_STAGE_DIALOG_W);
    // The height is fixed: even a width of 10 does not change it.
    EXPECT_EQ(dialog->GetPreferredHeight(10), STAGE_DIALOG_H);
    EXPECT_TRUE(dialog->IsScrolling());
}

} // namespace
} // namespace Veze::Test
