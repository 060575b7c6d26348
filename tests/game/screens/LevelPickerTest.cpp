// The level picker: the grid's taps, locks, random row and ribbons, the details panel's scores and
// mode lines, and the screen's positions, edition buttons, titles and starts of play.
#include "framework/app/VezeAppBase.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/Edition.h"
#include "game/kit/GameButton.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/LevelDetailsDialog.h"
#include "game/screens/LevelScreen.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;
using VT::Quad;

// Counts the notices of a changed selection, so a test can tell a tap that selected something from
// one that was ignored.
class Listener : public LevelThumbnailsWidgetListener
{
public:
    void SelectionChanged() override { ++mCalls; }
    int mCalls = 0;
};

// Tests the grid without its screen. The grid is one wide widget: the random row on top, then one
// row per stage, with the first edition in the left column and the second edition in the right
// one.
class LevelGridTest : public VT::PickerFixture
{
protected:
    LevelThumbnailsWidget& Grid()
    {
        // Built on first use, so the stages and the player a test sets up beforehand are already
        // there. Resetting mGrid therefore gives a fresh grid with nothing selected.
        if (!mGrid)
        {
            mGrid = std::make_unique<LevelThumbnailsWidget>(&mApp, mApp.Position(), mApp, mApp, &mListener);
            // Thirteen rows of 112: the random row and the twelve stages of the longer, second
            // edition.
            mGrid->Resize(0, 0, LevelGrid::THUMB_STAGE_WIDTH + VT::kViewWidth, 13 * 112);
        }
        return *mGrid;
    }

    std::vector<Quad> DrawGrid()
    {
        // Reading the record also empties it, so this first call throws away earlier drawing and
        // the last one returns the grid's own quads.
        Drawn();
        Graphics g;
        Grid().Draw(&g);
        return Drawn();
    }

    // Declared before mGrid and so destroyed after it, because the grid keeps a pointer to it.
    Listener mListener;
    std::unique_ptr<LevelThumbnailsWidget> mGrid;
};

TEST_F(LevelGridTest, TapsFollowTheAuthoredLayout)
{
    WriteStages();
    EXPECT_EQ(LevelGrid::THUMB_STAGE_WIDTH, 607);
    EXPECT_EQ(LevelGrid::ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP, 112);
    const int right = VT::kViewWidth;
    // An index is stage * 5 + level, and stage s of the first edition sits in row s + 1. So y 250
    // is row 2, stage 1, index 5. The second edition starts at stage 11, so the same row there is
    // stage 12, index 60, and its last stage, 22, gives 110. The random row takes the index after
    // the 23 * 5 levels, 115. At y 1349 the row is 12, one more than the left column has.
    const struct
    {
        int mX;
        int mY;
        int mIndex; // -1: nothing selected
    } taps[] = {
        {100, 250, 5},           // stage 1, level 0
        {50, 50, 115},           // the random row
        {607, 250, -1},          // the column's edge
        {17, 250, -1},           // the inset
        {100, 1349, -1},         // the left column has no twelfth stage
        {right + 10, 250, -1},   // the dead band at the start of the right column
        {right + 11, 250, 60},   // second edition, its second stage
        {right + 11, 1349, 110}, // its twelfth stage
        {right + 590, 250, -1},  // the right inset
        {700, 250, -1},          // the label strip
    };
    for (const auto& tap : taps)
    {
        // A fresh grid for each tap; otherwise a tap that hits nothing would still show the
        // previous selection.
        mGrid.reset();
        mListener.mCalls = 0;
        Grid().MouseUp(tap.mX, tap.mY, 1);
        EXPECT_EQ(Grid().mSelectedIndex, tap.mIndex) << tap.mX << "," << tap.mY;
        EXPECT_EQ(mListener.mCalls, tap.mIndex < 0 ? 0 : 1) << tap.mX << "," << tap.mY;
    }
    EXPECT_EQ(Grid().GetRandomLevelIndex(), 115);
    Grid().MouseUp(50, 50, 1);
    EXPECT_STREQ(Grid().GetSelectedLevelName(), L"Random Level");
    Grid().MouseUp(100, 250, 1);
    EXPECT_STREQ(Grid().GetSelectedLevelName(), L"Level 1-0");
}

TEST_F(LevelGridTest, ALockedThumbnailFlashesItsLockAndSelectsNothing)
{
    WriteStages();
    // The player has reached stage 1 with two levels open, so its levels 0 and 1 can be picked and
    // level 3 cannot.
    Player(1, 2, 11, 0);
    Grid().MouseUp(100, 250, 1);
    ASSERT_EQ(Grid().mSelectedIndex, 5);
    ASSERT_EQ(mListener.mCalls, 1);
    // Thumbnails start at 17 and follow each other every 118, so this is 10 inside the fourth one,
    // index 1 * 5 + 3 = 8.
    const int lockedX = 17 + 3 * 118 + 10; // stage 1, level 3
    Grid().MouseUp(lockedX, 250, 1);
    // A locked tap leaves the earlier selection alone and doesn't call the listener.
    EXPECT_EQ(Grid().mSelectedIndex, 5);
    EXPECT_EQ(mListener.mCalls, 1);
    EXPECT_EQ(Grid().mDisplayInfo[8].mLockFlash, 255);

    std::vector<Quad> locks = WithTexture(DrawGrid(), VT::kLockTexture);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].mColour >> 24, 255u) << "full opacity";
    // The lock is centred on its thumbnail: 17 + 354 + 56 - 15 = 412, where 56 is half of 113
    // rounded down.
    EXPECT_FLOAT_EQ(locks[0].mLeft, float(17 + 3 * 118 + 113 / 2 - 15));

    // The flash fades from 255 by a fixed step. Only a whole step of 8 fits both checks: 255 - 31
    // * 8 = 7 is still visible, and 255 - 32 * 8 = -1 is gone, which is why the end is tested as
    // zero or less.
    for (int i = 0; i < 31; ++i)
        Grid().Update();
    EXPECT_GT(Grid().mDisplayInfo[8].mLockFlash, 0);
    Grid().Update();
    EXPECT_LE(Grid().mDisplayInfo[8].mLockFlash, 0) << "gone after 32 ticks";
    EXPECT_TRUE(WithTexture(DrawGrid(), VT::kLockTexture).empty());

    // More updates after the flash has ended, to show that a tap restarts it from 255 whatever the
    // counter has come to.
    for (int i = 0; i < 10; ++i)
        Grid().Update();
    Grid().MouseUp(lockedX, 250, 1);
    EXPECT_EQ(Grid().mDisplayInfo[8].mLockFlash, 255) << "a second tap restarts it";
}

TEST_F(LevelGridTest, TheRandomRowWaitsForTheSecondLevelOfEitherEdition)
{
    WriteStages();
    // The random row spans both columns, so its darkening is one quad across the grid rather than
    // one per edition.
    const TRect<int> row(0, 0, LevelGrid::THUMB_STAGE_WIDTH + VT::kViewWidth,
                         LevelGrid::RANDOM_BUTTON_HEIGHT);
    // Looks for an untextured quad over the row with an opacity of 150, the sign that the row is
    // not available yet.
    const auto darkened = [&](const std::vector<Quad>& quads)
    {
        return std::any_of(quads.begin(), quads.end(),
                           [&](const Quad& q)
                           {
                               // The screen's edge cuts the row.
                               return q.mTexture == 0 && q.mLeft == row.mX && q.mTop == row.mY &&
                                      q.mRight == 1024 && q.mBottom == row.mHeight &&
                                      (q.mColour >> 24) == 150;
                           });
    };
    // The levels count those open in the first stage of each edition: 1 means just level 0. Two in
    // either edition are enough, since the random row then has something to choose from.
    const struct
    {
        int mLevel;
        int mLevel2;
        bool mAvailable;
    } cases[] = {{1, 1, false}, {2, 1, true}, {1, 2, true}};
    for (const auto& c : cases)
    {
        // The grid is dropped before the player changes, so the next one is built with the new
        // progress.
        mGrid.reset();
        mListener.mCalls = 0;
        Player(0, c.mLevel, 11, c.mLevel2);
        EXPECT_EQ(darkened(DrawGrid()), !c.mAvailable) << c.mLevel << " " << c.mLevel2;
        Grid().MouseUp(50, 50, 1);
        EXPECT_EQ(Grid().mSelectedIndex, c.mAvailable ? 115 : -1);
        EXPECT_EQ(mListener.mCalls, c.mAvailable ? 1 : 0);
    }
    mApp.mCurPlayer = nullptr;
    mGrid.reset();
    EXPECT_FALSE(darkened(DrawGrid())) << "without a player everything is open";
}

TEST_F(LevelGridTest, RibbonsSitInTheCornerTheAcedOneLeftOfTheBlue)
{
    WriteStages();
    // Both editions are fully open, so no lock gets in the way of the ribbons.
    PlayerInfo* player = Player(22, 5, 22, 5);
    player->mClearedLevelSet[0].insert("s0l0");
    // Written in capitals on purpose: the name must still match level s0l0, which then carries
    // both ribbons.
    player->mAcedLevelSet[0].insert("S0L0");
    player->mAcedLevelSet[0].insert("s0l1");
    // Marks count in the level's own edition only.
    player->mClearedLevelSet[0].insert("s11l0");
    // The counterpart of the line above: s11l1 is in the set of its own edition, so index 56
    // counts as aced, while s11l0 in the first edition's set leaves index 55 uncleared.
    player->mAcedLevelSet[1].insert("s11l1");
    const std::vector<Quad> quads = DrawGrid();
    const float y = 112 + 1;
    // Counts the ribbons of one texture whose lower right corner is at the given right edge and at
    // the bottom of stage 0's thumbnails, 113 + 100 = 213.
    const auto at = [&](unsigned texture, float right)
    {
        const std::vector<Quad> found = WithTexture(quads, texture);
        return std::count_if(found.begin(), found.end(),
                             [&](const Quad& q) { return q.mRight == right && q.mBottom == y + 100; });
    };
    // The right edges of the first two thumbnails: 17 + 113 = 130 and, one step of 118 further,
    // 248. The aced ribbon beside the blue one therefore ends at 130 - 16 = 114.
    const float level0 = 17 + 113;
    const float level1 = 17 + 118 + 113;
    EXPECT_EQ(at(VT::kBlueRibbonTexture, level0), 1);
    // Shifted by twice its own width: left of the blue one.
    EXPECT_EQ(at(VT::kAcedRibbonTexture, level0 - 16), 1) << "left of the blue ribbon";
    EXPECT_EQ(at(VT::kAcedRibbonTexture, level1), 1) << "alone in the corner";
    EXPECT_EQ(WithTexture(quads, VT::kBlueRibbonTexture).size(), 1u);
    EXPECT_EQ(WithTexture(quads, VT::kAcedRibbonTexture).size(), 2u) << "the right column lies off screen";
    EXPECT_TRUE(Grid().mDisplayInfo[55].mCleared == false && Grid().mDisplayInfo[56].mAced);
}

TEST_F(LevelGridTest, MissingCatalogueEntriesAreEmptyLockedCells)
{
    // Two stages of five levels make ten thumbnails. Index 10 would be the first level of stage 2,
    // which the catalogue does not have; its cell stays in the grid with a null level.
    WriteStages(2);
    const std::vector<Quad> quads = DrawGrid();
    EXPECT_EQ(WithTexture(quads, VT::kThumbnailsTexture).size(), 10u) << "only the levels that exist";
    EXPECT_TRUE(Grid().mDisplayInfo[10].mLocked);
    EXPECT_EQ(Grid().mDisplayInfo[10].mLevel, nullptr);
    // Row 3 is stage 2, the first missing one. The tap must be refused before the null level is
    // used.
    Grid().MouseUp(100, 3 * 112 + 50, 1);
    EXPECT_EQ(Grid().mSelectedIndex, -1);
    EXPECT_EQ(mListener.mCalls, 0);
}

TEST_F(LevelGridTest, OnlyTheRowsInsideTheScrollAreaAreDrawn)
{
    WriteStages();
    ZozuvaScrollWidget area;
    auto* grid = new LevelThumbnailsWidget(&mApp, mApp.Position(), mApp, mApp, &mListener);
    area.AddWidget(grid);
    area.Resize(0, 0, VT::kViewWidth, 200);
    grid->Resize(0, 0, LevelGrid::THUMB_STAGE_WIDTH + VT::kViewWidth, 13 * 112);
    // The grid was resized after it was added, so the area is told about the new size before it is
    // scrolled.
    area.ClientSizeChanged();
    // Rows 5 and 6 of each column fill the band; rows 4 and 7 only touch its edges.
    area.SetScrollOffset(CGPointMake(0.0f, -5.0f * 112.0f), false);
    Drawn();
    Graphics g;
    grid->Draw(&g);
    const std::vector<Quad> thumbs = WithTexture(Drawn(), VT::kThumbnailsTexture);
    // A set, so the thumbnails of a row, which share one top, count as a single entry. The
    // graphics are not translated, so the tops are in the grid's own coordinates: 561 and 673.
    std::set<float> tops;
    for (const Quad& q : thumbs)
        tops.insert(q.mTop);
    EXPECT_EQ(tops, (std::set<float>{5 * 112 + 1, 6 * 112 + 1})) << "the rows of the band only";
}

TEST_F(LevelGridTest, TheSelectedPictureIsRedrawnOnlyOnAChange)
{
    WriteStages();
    Grid().MouseUp(100, 250, 1);
    Image* picture = Grid().GetSelectedThumbnail();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 120);
    EXPECT_EQ(picture->GetHeight(), 90);
    // Empties the record, so that anything drawn from here on comes from the repeated tap.
    mGL.ClearRecord();
    Grid().MouseUp(100, 250, 1);
    EXPECT_EQ(Grid().GetSelectedThumbnail(), picture);
    EXPECT_TRUE(Drawn().empty()) << "the same thumbnail again draws nothing";
    // x 250 falls on the second thumbnail, which reaches from 135 to 248 with its gap up to 253.
    // The picture object stays the same and only its contents are drawn again, so a pointer to it
    // stays good across selections.
    Grid().MouseUp(250, 250, 1);
    EXPECT_EQ(Grid().GetSelectedThumbnail(), picture) << "one picture, reused";
    EXPECT_FALSE(WithTexture(Drawn(), VT::kThumbnailsTexture).empty());
    TRect<int> rect;
    // The rectangle covers the thumbnail itself: x 17 + 118 = 135 and y 2 * 112 + 1 = 225.
    Grid().GetSelectedRect(&rect);
    EXPECT_EQ(VT::Fields(rect), (std::vector<int>{17 + 118, 225, 113, 100}));
    Grid().MouseUp(VT::kViewWidth + 11, 250, 1);
    // For a level of the second edition 607 is taken off the x, because the grid is slid that far
    // to the left when that column is shown.
    Grid().GetSelectedRect(&rect);
    EXPECT_EQ(VT::Fields(rect), (std::vector<int>{VT::kViewWidth - 607, 225, 113, 100}))
        << "inside the scroll area showing the second edition";
}

// The details panel.

class LevelDetailsTest : public VT::PickerFixture
{
protected:
    // Fills in by hand what the screen would set when it opens the panel. Both ribbon flags are
    // on, so a test that misses a ribbon knows the panel left it out.
    LevelDetailsTest()
    {
        mPanel.Resize(0, 0, 1024, 768);
        mPanel.mAceLabel = L"Ace Score: ";
        mPanel.mAceValue = L"300,000";
        mPanel.mCleared = true;
        mPanel.mAced = true;
    }

    // Draws the panel's content and returns its quads. The texts drawn along the way are looked up
    // in mTexts through Drew.
    std::vector<Quad> DrawPanel()
    {
        Drawn();
        Graphics g;
        mPanel.DrawContent(&g);
        std::vector<Quad> quads = VT::DrawnQuads(mGL);
        mGL.ClearRecord();
        return quads;
    }

    // True if a recorded text starts with the prefix. The position follows the words after a
    // space, so a prefix with a space at its end, such as "Eve ", matches the whole text and not
    // the start of a longer one.
    bool Drew(const std::string& prefix) const
    {
        return std::any_of(mTexts.begin(), mTexts.end(),
                           [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    }

    // Supplies no picture: both outputs are left as the panel passed them in, so the panel has to
    // draw without a thumbnail.
    class NoThumbnails : public ThumbnailDialogListener
    {
        void GetThumbnailInfo(Image**, TRect<int>*) override {}
    } mListener;
    // Declared after mListener, whose address it takes here.
    LevelDetailsDialog mPanel{&mApp, mApp.Position(), &mListener};
};

TEST_F(LevelDetailsTest, QuickPlayShowsTheAceScoreAndTheTopFiveInTheirHues)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    // Stored names such as "Computer" and "Player1" are defaults and are shown through these two
    // strings, while names that players typed are shown as they are.
    mApp.mLocalizedStrings.SetString(471, L"Ordi", true);
    mApp.mLocalizedStrings.SetString(474, L"Joueur1", true);
    // Six entries, one more than the panel shows, with one name long enough to need clipping. The
    // panel is given a pointer to this list, so the list has to outlive the drawing.
    HighScoreList scores;
    for (const char* name :
         {"Computer", "Player1", "Player2", "Abigail-Bartholomew-Constance", "Eve", "Sixth"})
        scores.push_back(HighScoreEntry{name, 1000, false});
    mPanel.mScoreList = &scores;
    const std::vector<Quad> quads = DrawPanel();
    EXPECT_TRUE(Drew("Ace Score: ") && Drew("300,000") && Drew("Top Five Scores"));
    EXPECT_TRUE(Drew("Ordi ") && Drew("Joueur1 ") && Drew("Player2 ")) << "default names by their texts";
    EXPECT_FALSE(Drew("Computer "));
    EXPECT_FALSE(Drew("6.")) << "five lines at most";
    for (int rank = 1; rank <= 5; ++rank)
    {
        // Rank 1 has hue 10 and each rank adds 10, up to 50 for rank 5. The opacity is masked off
        // because only the colour is compared.
        const Color colour = TopFiveColour(rank);
        EXPECT_EQ(colour.ToInt() & 0xFFFFFF,
                  static_cast<int>(VezeAppBase::HSLToRGB(10 * rank, 255, 128) & 0xFFFFFF))
            << rank;
        EXPECT_TRUE(Drew(std::to_string(rank) + ". " + std::to_string(mPanel.mContentRect.mX) + ",")) << rank;
        EXPECT_TRUE(Drew(std::to_string(rank) + ". ") &&
                    std::any_of(mTexts.begin(), mTexts.end(),
                                [&](const std::string& t)
                                {
                                    // Rank and colour must be found in the same text; searching
                                    // for them separately could match two different lines.
                                    return t.rfind(std::to_string(rank) + ". ", 0) == 0 &&
                                           t.find("#" + std::to_string(colour.mRed)) != std::string::npos;
                                }))
            << "rank " << rank << " in its hue";
    }
    // Every name is clipped before the score column.
    const int clip = mPanel.mContentRect.mX + LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X +
                     LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_SCORE_OFFSET_X -
                     LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_RIGHT_CLIP_X;
    // Counts how often exactly this right edge was set as a clip: once for each of the five names.
    const long clippedNames = std::count(mClipRights.begin(), mClipRights.end(), clip);
    EXPECT_EQ(clippedNames, 5);
    EXPECT_EQ(WithTexture(quads, VT::kBlueRibbonTexture).size(), 1u);
    EXPECT_EQ(WithTexture(quads, VT::kAcedRibbonTexture).size(), 1u);
}

TEST_F(LevelDetailsTest, DuelAndChallengeShowTheModeLineInsteadOfScores)
{
    HighScoreList scores{HighScoreEntry{"Eve", 5000, false}};
    const struct
    {
        GameMode mMode;
        const char* mLine;
    } modes[] = {{GAMEMODE_DUEL, "Face off"}, {GAMEMODE_CHALLENGE, "Pick a level"}};
    // The ace value and the scores are supplied for both modes, so their absence from the drawing
    // is the mode's doing and not due to missing data.
    for (const auto& m : modes)
    {
        mApp.mGameMode = m.mMode;
        mPanel.mAceValue = L"300,000";
        mPanel.mScoreList = &scores;
        const std::vector<Quad> quads = DrawPanel();
        EXPECT_TRUE(Drew(m.mLine)) << m.mLine;
        EXPECT_FALSE(Drew("Ace Score") || Drew("300,000") || Drew("Top Five") || Drew("Eve"));
        EXPECT_EQ(WithTexture(quads, VT::kAcedRibbonTexture).size(), 1u) << "ribbons stay";
    }
    // Back in the mode that does show scores, so only the null list can keep the heading and the
    // lines away.
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    mPanel.mScoreList = nullptr;
    DrawPanel();
    EXPECT_FALSE(Drew("Top Five") || Drew("1.")) << "a null list leaves the area empty";
}

// The screen.

class LevelScreenTest : public VT::PickerFixture
{
protected:
    // Writes the full catalogue before any screen is opened, since a screen builds its grid from
    // it.
    LevelScreenTest() { WriteStages(); }
    ~LevelScreenTest() override
    {
        // The widget manager holds a plain pointer, so the screen is taken out before mScreen
        // destroys it.
        if (mScreen)
            mApp.mWidgetManager->RemoveWidget(mScreen.get());
    }

    // Opens a new screen in place of the previous one. The returned reference, and any taken from
    // it, is good only until the next call.
    LevelScreen& Open(bool fromMainMenu, bool pick)
    {
        if (mScreen)
            mApp.mWidgetManager->RemoveWidget(mScreen.get());
        // The new screen is built before the assignment destroys the old one, which must already
        // be out of the widget manager by then.
        mScreen =
            std::make_unique<LevelScreen>(mApp, mApp, mApp, mApp, mApp, mApp.Position(), fromMainMenu, pick);
        mScreen->Resize(0, 0, 1024, 768);
        mApp.mWidgetManager->AddWidget(mScreen.get());
        return *mScreen;
    }

    std::unique_ptr<LevelScreen> mScreen;
};

TEST_F(LevelScreenTest, ThePositionComesBackAfterAGameButNotFromTheMenu)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    LevelScreen& first = Open(true, false);
    EXPECT_EQ(first.mThumbnails->mX, 0);
    EXPECT_EQ(first.mThumbnails->mY, 0);
    EXPECT_FALSE(first.mGorvelButton->mVisible);
    EXPECT_TRUE(first.mVovozeButton->mVisible);
    EXPECT_EQ(first.mScrollWidget->mWidth, VT::kViewWidth);
    EXPECT_EQ(first.mThumbnails->mWidth, 607 + VT::kViewWidth);
    EXPECT_EQ(first.mThumbnails->mHeight, 13 * 112);
    EXPECT_STREQ(first.mHeader.c_str(), L"Quick Play");

    // Moves to the second edition and 300 down, so that both coordinates differ from the start.
    // The tap below is in the grid's own coordinates, so the scrolling doesn't change which level
    // it hits.
    first.mScrollWidget->SetScrollOffset(CGPointMake(-607.0f, -300.0f), false);
    first.mThumbnails->MouseUp(VT::kViewWidth + 11, 250, 1);
    // Starting play records the board and also stores the grid's position in the application,
    // which is how it survives this screen.
    first.PlayPressed();
    ASSERT_EQ(mApp.mBoards.size(), 1u);
    EXPECT_EQ(mApp.mBoards[0].mStage, 12);
    EXPECT_EQ(mApp.mBoards[0].mLevel, 0);
    EXPECT_EQ(mApp.mLevelScreenPosX, -607);
    EXPECT_EQ(mApp.mLevelScreenPosY, -300);

    LevelScreen& after = Open(false, false);
    EXPECT_EQ(after.mThumbnails->mX, -607);
    EXPECT_EQ(after.mThumbnails->mY, -300);
    EXPECT_TRUE(after.mGorvelButton->mVisible) << "the way back to the first edition";
    EXPECT_FALSE(after.mVovozeButton->mVisible);

    // The stored position is still -607, -300 here; opening from the main menu ignores it.
    LevelScreen& menu = Open(true, false);
    EXPECT_EQ(menu.mThumbnails->mX, 0);
    EXPECT_EQ(menu.mThumbnails->mY, 0);
}

TEST_F(LevelScreenTest, EditionButtonsSlideSidewaysAtTheSameHeight)
{
    LevelScreen& screen = Open(true, false);
    // Three rows down, 3 * 112 = 336, so a slide that also reset the height would be noticed.
    screen.mScrollWidget->SetScrollOffset(CGPointMake(0.0f, -336.0f), false);
    screen.ButtonDepress(LevelScreen::kSecondEditionButtonId);
    // The button only starts a slide. 200 updates are enough for it to come to rest.
    for (int i = 0; i < 200; ++i)
        screen.mScrollWidget->Update();
    EXPECT_EQ(screen.mThumbnails->mX, -607);
    EXPECT_EQ(screen.mThumbnails->mY, -336);
    EXPECT_TRUE(screen.mGorvelButton->mVisible);
    EXPECT_FALSE(screen.mVovozeButton->mVisible);
    screen.ButtonDepress(LevelScreen::kFirstEditionButtonId);
    for (int i = 0; i < 200; ++i)
        screen.mScrollWidget->Update();
    EXPECT_EQ(screen.mThumbnails->mX, 0);
    EXPECT_EQ(screen.mThumbnails->mY, -336);
    EXPECT_FALSE(screen.mGorvelButton->mVisible);
    // No button of the screen uses this id, so nothing may happen, least of all a return to the
    // main menu.
    screen.ButtonDepress(7);
    EXPECT_EQ(mApp.mMainMenu, nullptr) << "other ids are ignored";
}

// The row boxes belong to the grid and slide with it between the editions: the random row and
// the first edition's rows each span the whole grid, the twelfth row runs from the middle strip to
// the grid's end. The scroll area cuts a row where it runs on past it, so a box's rounded corners
// show exactly where its rectangle ends inside the area: at the outer side of the column shown,
// at neither end mid-slide, and at the twelfth row's start in the middle strip.
TEST_F(LevelScreenTest, RowBoxesStandAtTheirRowsAndSlideWithTheGrid)
{
    LevelScreen& screen = Open(true, false);
    ZozuvaScrollWidget& area = *screen.mScrollWidget;
    const LevelThumbnailsWidget& grid = *screen.mThumbnails;
    const int tsw = LevelGrid::THUMB_STAGE_WIDTH;
    const int pitch = LevelGrid::ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP;
    // The box is drawn from a picture cut into three by three pieces, so a corner is a third of
    // the picture's width.
    const int corner = IMAGE_DLG_GROUPRECT->GetWidth() / 3;
    // Draws the area and compares the box pieces found with the ones worked out from the layout,
    // for each row that is shown whole.
    const auto check = [&](const std::string& when)
    {
        // The scroll area and the grid in it, drawn as the screen draws them.
        const TRect<int> shown(screen.mX + area.mX, screen.mY + area.mY, area.mWidth, area.mHeight);
        Drawn();
        // DrawAll is what clips the grid to the area, so the area is drawn with the manager's
        // modal flags and moved to its place, instead of calling the grid's Draw directly.
        ModalFlags flags;
        mApp.mWidgetManager->InitModalFlags(&flags);
        Graphics g;
        g.Translate(shown.mX, shown.mY);
        area.DrawAll(&flags, &g);
        const std::vector<Quad> pieces = WithTexture(Drawn(), VT::kGroupRectTexture);
        const int gx = shown.mX + grid.mX;
        const int gy = shown.mY + grid.mY;
        using Corner = std::pair<int, int>;
        std::map<int, std::pair<int, int>> spans; // row: the left and right of its box's pieces
        std::map<int, std::set<Corner>> corners;  // row: its box's whole corners
        // A stretched piece cut by the clip ends a hair off the whole pixel.
        const auto pixel = [](float v) { return static_cast<int>(std::lround(v)); };
        for (const Quad& q : pieces)
        {
            const int top = pixel(q.mTop);
            // A box is lower than the pitch of 112, so dividing a piece's distance from the grid's
            // top gives its row for lower pieces as well.
            const int row = (top - gy) / pitch;
            const int left = pixel(q.mLeft);
            const int right = pixel(q.mRight);
            // The first piece of a row starts its span; for later pieces try_emplace returns the
            // existing one, which the next line widens.
            auto& span = spans.try_emplace(row, left, right).first->second;
            span = {std::min(span.first, left), std::max(span.second, right)};
            // A corner cut by the area's edge is narrower than a full one and is not counted,
            // which is how a cut row is told from one that ends.
            if (right - left == corner && pixel(q.mBottom) - top == corner)
                corners[row].insert({left, top});
        }
        // Counts the rows actually compared. Without it a view that showed no whole row would skip
        // them all and pass.
        int rowsSeen = 0;
        for (int r = 0; r <= 12; ++r)
        {
            const TRect<int> box =
                r == 12 ? TRect<int>(gx + tsw, gy + r * pitch, VT::kViewWidth, LevelGrid::ROW_HEIGHT)
                        : TRect<int>(gx, gy + r * pitch, tsw + VT::kViewWidth, LevelGrid::ROW_HEIGHT);
            // Rows the area shows whole; the band's culling has a test of its own.
            if (box.mY < shown.mY || box.mY + box.mHeight > shown.mY + shown.mHeight)
                continue;
            ++rowsSeen;
            const std::string where = when + ", row " + std::to_string(r);
            // A failure here leaves the lambda and not the test, so the later positions are still
            // checked.
            ASSERT_TRUE(spans.count(r)) << where;
            // The pieces must reach from the box's own edge or the area's edge, whichever is
            // further in; the right side works the same way.
            EXPECT_EQ(spans[r].first, std::max(box.mX, shown.mX)) << where;
            EXPECT_EQ(spans[r].second, std::min(box.mX + box.mWidth, shown.mX + shown.mWidth)) << where;
            // The corners to expect: those of the box that lie fully between the area's sides. Top
            // and bottom need no check, as the row is known to be shown whole.
            std::set<Corner> inside;
            for (const int x : {box.mX, box.mX + box.mWidth - corner})
                for (const int y : {box.mY, box.mY + box.mHeight - corner})
                    if (x >= shown.mX && x + corner <= shown.mX + shown.mWidth)
                        inside.insert({x, y});
            EXPECT_EQ(corners[r], inside) << where;
        }
        EXPECT_GE(rowsSeen, 3) << when;
    };
    // Presses an edition button and checks the boxes twice, once on the way and once at rest.
    const auto slide = [&](int button, const std::string& when)
    {
        const int from = grid.mX;
        const int to = button == LevelScreen::kSecondEditionButtonId ? -tsw : 0;
        screen.ButtonDepress(button);
        // Into the slide, until both ends of the long rows lie past the area's sides.
        for (int i = 0; i < 200 && std::abs(grid.mX - from) < tsw / 4; ++i)
            area.Update();
        // Guards for the loop above, which ends after a quarter of 607, about 151, or after 200
        // updates: the grid must have left its start and not yet have reached its end, or the
        // check would not be a mid-slide one.
        ASSERT_GT(std::abs(grid.mX - from), 0) << when;
        ASSERT_GT(std::abs(grid.mX - to), 0) << when << ": still sliding";
        check(when + ", mid-slide at x " + std::to_string(grid.mX));
        for (int i = 0; i < 200; ++i)
            area.Update();
        ASSERT_EQ(grid.mX, to) << when;
        check(when + ", at rest");
    };
    check("the first edition at the top");
    slide(LevelScreen::kSecondEditionButtonId, "to the second edition at the top");
    // The offset is negative: the area's height less the grid's brings the grid's last row to the
    // bottom of the area.
    area.SetScrollOffset(
        CGPointMake(static_cast<float>(-tsw), static_cast<float>(area.mHeight - grid.mHeight)), false);
    area.Update();
    check("the second edition at the bottom");
    slide(LevelScreen::kFirstEditionButtonId, "to the first edition at the bottom");
}

TEST_F(LevelScreenTest, ChallengePickModeKeepsToTheEditionInPlay)
{
    mApp.mGameMode = GAMEMODE_CHALLENGE;
    WriteTrophies(L"Page P {\n Trophy \"Choose Wisely\" {\n  Id: 7\n  Levels: pick\n }\n}\n");
    const struct
    {
        // The first edition needs the random row and eleven stages, 12 * 112 = 1344; the second
        // has twelve stages, 13 * 112 = 1456. Both edition buttons stay hidden, because the
        // challenge belongs to one edition.
        int mPack;
        int mX;
        int mRows;
    } cases[] = {{0, 0, 12}, {1, -607, 13}};
    for (const auto& c : cases)
    {
        DaraduvovApp::mGameLevelPack = c.mPack;
        mApp.mCurTrophyId = 7;
        // The stored position deliberately points at the other edition, to show that the edition
        // in play decides and not the memory of an earlier visit.
        mApp.mLevelScreenPosX = c.mPack == 0 ? -607 : 0;
        LevelScreen& screen = Open(false, true);
        EXPECT_EQ(screen.mThumbnails->mX, c.mX);
        EXPECT_FALSE(screen.mGorvelButton->mVisible || screen.mVovozeButton->mVisible);
        EXPECT_EQ(screen.mThumbnails->mHeight, c.mRows * 112);
        EXPECT_STREQ(screen.mHeader.c_str(), L"Choose Wisely");
    }
    // An id that the trophy page doesn't define falls back to the general title.
    mApp.mCurTrophyId = 99;
    EXPECT_STREQ(Open(false, true).mHeader.c_str(), L"Pick a Level");
    mApp.mGameMode = GAMEMODE_DUEL;
    EXPECT_STREQ(Open(true, false).mHeader.c_str(), L"Two Player Duel");
}

TEST_F(LevelScreenTest, OpeningASecondEditionLevelSwitchesThePackBeforeTheScores)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    // Submitted while pack 0 is in play, so the entry goes to the first edition's table although
    // the level's name is one of the second edition.
    mApp.HighScores().Submit("s12l0", "Vovo", 777, false, false, 100000);
    LevelScreen& screen = Open(true, false);
    screen.mThumbnails->MouseUp(VT::kViewWidth + 11, 250, 1);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 1);
    // Must hold before the list is searched below.
    ASSERT_NE(screen.mDetailsDialog->mScoreList, nullptr);
    const bool secondEditionList =
        std::any_of(screen.mDetailsDialog->mScoreList->begin(), screen.mDetailsDialog->mScoreList->end(),
                    [](const HighScoreEntry& e) { return e.mName == "Vovo"; });
    EXPECT_FALSE(secondEditionList) << "submitted while the first edition was in play";
    // Compares addresses: the panel shows the second edition's own list, so the pack was switched
    // before the scores were looked up. In the other order it would show Vovo's entry.
    EXPECT_EQ(screen.mDetailsDialog->mScoreList, &mApp.HighScores().mScoreMaps[1]["s12l0"]);
    EXPECT_TRUE(screen.IsPanelShown());
    // The grid may not scroll under the open panel; closing the panel switches vertical scrolling
    // back on.
    EXPECT_EQ(screen.mScrollWidget->mScrollMode, ScrollWidget::SCROLL_DISABLED);
    EXPECT_EQ(screen.mDetailsDialog->mAceValue, L"112,000");
    EXPECT_EQ(screen.mDetailsDialog->mAceLabel, L"Ace Score: ");
    EXPECT_EQ(std::wstring(screen.mDetailsDialog->mCaption), L"Level 12-0");

    // The tap hits level 1-0 of the first edition. If the panel acted on it, the pack would go
    // back to 0.
    screen.mThumbnails->MouseUp(100, 250, 1);
    EXPECT_EQ(screen.mThumbnails->mSelectedIndex, 5) << "the grid still takes the tap";
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 1) << "but the open panel ignores it";
    screen.Closed();
    EXPECT_FALSE(screen.IsPanelShown());
    EXPECT_EQ(screen.mScrollWidget->mScrollMode, ScrollWidget::SCROLL_VERTICAL);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 1) << "the edition follows the last opened level";
}

TEST_F(LevelScreenTest, TheAceLabelIsATranslationOnlyWithoutConversions)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    // The first text has no conversion and is used as it is. The other two contain %s, %n or %d
    // and are replaced by the built-in label, so a translation can't bring in conversions that
    // have no arguments.
    const struct
    {
        const wchar_t* mText;
        const wchar_t* mLabel;
    } cases[] = {
        {L"Meilleur : ", L"Meilleur : "}, {L"Ace %s%n", L"Ace Score: "}, {L"Ace %d", L"Ace Score: "}};
    for (const auto& c : cases)
    {
        mApp.mLocalizedStrings.SetString(705, c.mText, true);
        LevelScreen& screen = Open(true, false);
        screen.mThumbnails->MouseUp(100, 250, 1);
        // The message gives the text's length, which tells the rows apart: 11, 8 and 6.
        EXPECT_EQ(screen.mDetailsDialog->mAceLabel, c.mLabel) << std::wstring(c.mText).size();
    }
}

TEST_F(LevelScreenTest, TheRandomRowInDuelNeverPicksAnExcludedLevel)
{
    // Only two levels are unlocked; one of them is excluded from random play.
    WriteStages(23, L"ExcludeRandLevels: s0l1\n");
    // Two open levels in the first stage, s0l0 and s0l1, and none in the second edition, so a duel
    // is left with s0l0 alone.
    Player(0, 2, 11, 0);
    const struct
    {
        GameMode mMode;
        bool mExcludedSeen;
    } modes[] = {{GAMEMODE_DUEL, false}, {GAMEMODE_QUICKPLAY, true}};
    for (const auto& m : modes)
    {
        mApp.mGameMode = m.mMode;
        mApp.mBoards.clear();
        // The same seed for both modes makes the draws repeatable, so whether the excluded level
        // turns up within 40 taps does not vary from run to run.
        gCommonMTRand.SRand(5);
        for (int i = 0; i < 40; ++i)
        {
            LevelScreen& screen = Open(true, false);
            // A tap on the random row starts play directly, without the details panel, so each tap
            // adds one board.
            screen.mThumbnails->MouseUp(50, 50, 1);
        }
        ASSERT_EQ(mApp.mBoards.size(), 40u);
        const bool excludedSeen = std::any_of(mApp.mBoards.begin(), mApp.mBoards.end(),
                                              [](const auto& b) { return b.mStage == 0 && b.mLevel == 1; });
        EXPECT_EQ(excludedSeen, m.mExcludedSeen) << m.mMode;
        // The exclusion is not the only limit: in both modes a locked level must not be drawn
        // either.
        EXPECT_TRUE(std::all_of(mApp.mBoards.begin(), mApp.mBoards.end(),
                                [](const auto& b) { return b.mStage == 0 && b.mLevel <= 1; }));
    }
}

TEST_F(LevelScreenTest, TheRandomRowOfAChallengePickKeepsToTheChallengesEdition)
{
    mApp.mGameMode = GAMEMODE_CHALLENGE;
    WriteTrophies(L"Page P {\n Trophy \"Choose Wisely\" {\n  Id: 7\n  Levels: pick\n }\n}\n");
    mApp.mCurTrophyId = 7;
    // Both editions have levels open right up to their last stage, so only the challenge's edition
    // can keep the draw to one of them.
    Player(10, 4, 22, 4);
    for (int pack : {0, 1})
    {
        SCOPED_TRACE(pack);
        mApp.SetLevelPack(pack);
        mApp.mBoards.clear();
        gCommonMTRand.SRand(5);
        // A new screen for each draw, because the previous one has already started a game.
        for (int i = 0; i < 20; ++i)
            Open(false, true).mThumbnails->MouseUp(50, 50, 1);
        ASSERT_EQ(mApp.mBoards.size(), 20u);
        EXPECT_TRUE(std::all_of(mApp.mBoards.begin(), mApp.mBoards.end(),
                                [pack](const auto& b) { return PackOfStage(b.mStage) == pack; }));
        // Playing a level sets the pack to the level's edition, so an unchanged pack also shows
        // that no draw crossed over.
        EXPECT_EQ(DaraduvovApp::mGameLevelPack, pack);
    }
}

TEST_F(LevelScreenTest, WithoutAPlayerTheRandomRowDrawsFromEveryLevel)
{
    // Without a player there is no progress to lock levels by, so the draw covers the stages of
    // both editions.
    mApp.mCurPlayer = nullptr;
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    gCommonMTRand.SRand(3);
    bool secondEdition = false;
    for (int i = 0; i < 20; ++i)
    {
        Open(true, false).mThumbnails->MouseUp(50, 50, 1);
        // One more board after each tap; this also makes sure that back() below has something to
        // return.
        ASSERT_EQ(mApp.mBoards.size(), size_t(i + 1));
        secondEdition = secondEdition || mApp.mBoards.back().mStage >= 11;
        // Checked after each draw and not just at the end, so that switches in both directions are
        // covered: stages 0 to 10 need pack 0, and stages from 11 on need pack 1.
        EXPECT_EQ(DaraduvovApp::mGameLevelPack, mApp.mBoards.back().mStage >= 11 ? 1 : 0)
            << "the pack follows";
    }
    EXPECT_TRUE(secondEdition);
}

} // namespace
} // namespace Veze
