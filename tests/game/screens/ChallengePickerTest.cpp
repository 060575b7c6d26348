// The challenge picker: the rows of each edition, random challenges, level counts and gold stars,
// the big picture, the details panel and what "PLAY" starts, and the saved scroll position.
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/TrophyDetailsDialog.h"
#include "game/screens/TrophyScreen.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;
using VT::Quad;

// Display indices: page p, slot c is 5 p + c; its challenge id is kIdBase more.
constexpr int kIdBase = 100;
constexpr int kPick = 1;     // page 0: "pick" alone
constexpr int kTwo = 2;      // page 0: two levels
constexpr int kTen = 3;      // page 0: ten levels
constexpr int kUnknown = 4;  // page 0: a level the stage catalogue lacks
constexpr int kRandom = 5;   // page 1: "Random3" first
constexpr int kPickMore = 6; // page 1: "pick" among others

// Gives the "Levels" value of the challenge with this display index. The named indices cover the
// special cases; the others get one ordinary level, such as index 47, where 47 % 23 = 1 and 47 % 5
// = 2 give "s1l2".
std::wstring Levels(int id)
{
    switch (id)
    {
    case kPick:
        return L"pick";
    case kTwo:
        return L"s0l1, s0l2";
    case kTen:
        return L"s0l0, s0l1, s0l2, s0l3, s0l4, s1l0, s1l1, s1l2, s1l3, s1l4";
    case kUnknown:
        return L"nowhere";
    case kRandom:
        return L"Random3, s0l1";
    case kPickMore:
        // In capitals and followed by a second level, to show that the word is recognised in
        // either case but opens the level picker only when it stands alone.
        return L"PICK, s0l1";
    default:
        return L"s" + std::to_wstring(id % 23) + L"l" + std::to_wstring(id % 5);
    }
}

// Twenty pages of five challenges: the first edition's eight, then the second edition's twelve.
std::wstring Catalogue()
{
    std::wstring text;
    for (int page = 0; page < 20; ++page)
    {
        text += L"Page \"Page " + std::to_wstring(page) + L"\" {\n Desc: About page " +
                std::to_wstring(page) + L"\n";
        for (int slot = 0; slot < 5; ++slot)
        {
            const int id = page * 5 + slot;
            text += L" Trophy \"Challenge " + std::to_wstring(id) + L"\" {\n  Id: " +
                    std::to_wstring(kIdBase + id) + L"\n  Levels: " + Levels(id) + L"\n";
            // Only the first slot has a description of its own; the other four have to show their
            // page's.
            if (slot == 0)
                text += L"  Desc: Own words\n";
            text += L" }\n";
        }
        text += L"}\n";
    }
    return text;
}

// Tests write the catalogues through the constructor, open a picker with Open, drive it with Tap
// and read back either its state or what was drawn: texts from mTexts, textured quads from mGL.
class ChallengePickerTest : public VT::PickerFixture
{
protected:
    ChallengePickerTest()
    {
        WriteStages();
        WriteTrophies(Catalogue());
        mApp.mGameMode = GAMEMODE_CHALLENGE;
    }
    ~ChallengePickerTest() override { Close(); }

    // Replaces the screen opened before, so a reference returned by an earlier call is dead after
    // the next one. The widget manager gets a plain pointer while mScreen keeps ownership.
    TrophyScreen& Open(bool fromMainMenu)
    {
        Close();
        mScreen = std::make_unique<TrophyScreen>(mApp, mApp, mApp, mApp, mApp.Position(), fromMainMenu);
        mScreen->Resize(0, 0, 1024, 768);
        mApp.mWidgetManager->AddWidget(mScreen.get());
        return *mScreen;
    }

    // Takes the screen out of the widget manager before destroying it, so the manager is not left
    // with a pointer to a dead widget. Does nothing when no screen is open.
    void Close()
    {
        if (mScreen)
            mApp.mWidgetManager->RemoveWidget(mScreen.get());
        mScreen.reset();
    }

    // Draws the thumbnail grid by itself and returns its quads. The GL record is emptied after
    // they are copied, so the next reader does not see them again.
    std::vector<Quad> DrawGrid()
    {
        Drawn();
        Graphics g;
        mScreen->mThumbnails->Draw(&g);
        std::vector<Quad> quads = VT::DrawnQuads(mGL);
        mGL.ClearRecord();
        return quads;
    }

    // Compares the whole recorded entry: text, x, y and the number after the hash sign.
    bool Drew(const std::string& text) const
    {
        return std::find(mTexts.begin(), mTexts.end(), text) != mTexts.end();
    }

    // Taps the thumbnail of display row ROW and column COLUMN.
    void Tap(int row, int column)
    {
        // Aims 20 pixels inside the thumbnail in the grid's own coordinates. The tap goes straight
        // to the grid, so the scroll offset plays no part.
        const int x = TROPHY_SCR_THUMB_INSET_W + column * (TROPHY_SCR_THUMB_W + TROPHY_SCR_THUMB_GAP_W) + 20;
        const int y = row * (ChallengeGrid::ROW_HEIGHT + TROPHY_SCR_ROW_GAP_W) + TROPHY_SCR_CAPTION_H + 20;
        mScreen->mThumbnails->MouseUp(x, y, 1);
    }

    std::unique_ptr<TrophyScreen> mScreen;
};

TEST_F(ChallengePickerTest, EachEditionShowsItsOwnPages)
{
    EXPECT_EQ(ChallengeGrid::ROW_HEIGHT, 175);
    EXPECT_EQ(ChallengeGrid::ROW_WIDTH, 845);
    const struct
    {
        int mPack;
        int mRows;
        // The second edition's pages follow the first's eight, so its first display index is 8 * 5
        // = 40.
        int mFirstId;
    } editions[] = {{0, 8, 0}, {1, 12, 40}};
    for (const auto& e : editions)
    {
        // The edition is a static member and is set before Open, so the new screen is built for
        // it.
        DaraduvovApp::mGameLevelPack = e.mPack;
        TrophyScreen& screen = Open(true);
        // A row is 175 high with a gap of 10 to the next and none after the last: 8 * 185 - 10 =
        // 1470, and 12 * 185 - 10 = 2210.
        EXPECT_EQ(screen.mThumbnails->mHeight, e.mRows * 185 - 10);
        EXPECT_EQ(screen.mScrollWidget->mWidth, 845);
        DrawGrid();
        // The caption is centred: six characters of 10 pixels are 60 wide, and (845 - 60) / 2 is
        // 392 in whole numbers.
        EXPECT_TRUE(Drew("Page " + std::to_string(e.mFirstId / 5) + " " + std::to_string((845 - 60) / 2) +
                         ",28 #255"))
            << e.mPack;
        // Page 7 for the first edition and 8 + 12 - 1 = 19 for the second. The closing space keeps
        // one page number from matching the start of a longer one.
        const std::string lastRow = "Page " + std::to_string(e.mFirstId / 5 + e.mRows - 1) + " ";
        EXPECT_TRUE(std::none_of(mTexts.begin(), mTexts.end(),
                                 [&](const std::string& t) { return t.rfind(lastRow, 0) == 0; }))
            << "rows out of view are not drawn";
        Tap(0, 0);
        EXPECT_EQ(screen.mThumbnails->mSelectedIndex, e.mFirstId);
        EXPECT_EQ(screen.mDetailsDialog->mCaption, L"Challenge " + std::to_wstring(e.mFirstId));
        EXPECT_EQ(screen.mDetailsDialog->mDescription, L"Own words");
        screen.Closed();
        Tap(0, 4);
        EXPECT_EQ(screen.mDetailsDialog->mDescription, L"About page " + std::to_wstring(e.mFirstId / 5))
            << "the page's words when the challenge has none";
        screen.Closed();
    }
}

TEST_F(ChallengePickerTest, ThumbnailsShowQuestionMarksCountsAndStars)
{
    mApp.mCurPlayer = mApp.Profiles().AddProfile("Ann");
    // Trophy sets hold catalogue ids, so kIdBase is added, while mDisplayInfo below is indexed by
    // the bare display index.
    mApp.mCurPlayer->mTrophySet[0].insert(kIdBase + kTwo);
    mApp.mCurPlayer->mTrophySet[1].insert(kIdBase + kTen);
    TrophyScreen& screen = Open(true);
    const auto& info = screen.mThumbnails->mDisplayInfo;
    // The list covers both editions, 20 pages of 5, although the grid shows one edition's rows.
    ASSERT_EQ(info.size(), 100u);
    const struct
    {
        int mId;
        bool mRandom;
    } randoms[] = {{0, false},        {kPick, true},   {kTwo, false},
                   {kUnknown, false}, {kRandom, true}, {kPickMore, true}};
    for (const auto& r : randoms)
        EXPECT_EQ(info[size_t(r.mId)].mRandom, r.mRandom) << r.mId;
    EXPECT_TRUE(info[kTwo].mCompleted);
    EXPECT_FALSE(info[kTen].mCompleted) << "won in the other edition";

    const std::vector<Quad> quads = DrawGrid();
    const int step = TROPHY_SCR_THUMB_W + TROPHY_SCR_THUMB_GAP_W;
    const int y = TROPHY_SCR_CAPTION_H;
    const auto thumbX = [&](int column) { return TROPHY_SCR_THUMB_INSET_W + column * step; };
    // Question marks: the random challenges and the level the catalogue lacks.
    std::vector<float> marks;
    for (const Quad& q : WithTexture(quads, VT::kQuestionMarkTexture))
        marks.push_back(q.mLeft);
    // Only left edges are compared, whatever the drawing order. Column 1 appears twice, for kPick
    // on page 0 and for kPickMore, index 6, one row below.
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<float>{float(thumbX(0)), float(thumbX(1)), float(thumbX(kPick)),
                                         float(thumbX(kUnknown))}))
        << "pick, the unknown level, then on page 1 the random and the pick among others";
    const int baseline = y + TROPHY_SCR_THUMB_H - mFont.GetDecorationOffset();
    // The count moves left as it grows: one digit starts at 132 and two digits at 120 from the
    // thumbnail's left edge. A challenge of one level shows no count.
    EXPECT_TRUE(Drew("2 " + std::to_string(thumbX(kTwo) + 132) + "," + std::to_string(baseline) + " #255"));
    EXPECT_TRUE(Drew("10 " + std::to_string(thumbX(kTen) + 120) + "," + std::to_string(baseline) + " #255"));
    EXPECT_FALSE(Drew("1 " + std::to_string(thumbX(0) + 132) + "," + std::to_string(baseline) + " #255"));
    const std::vector<Quad> stars = WithTexture(quads, VT::kGoldStarTexture);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].mLeft, float(thumbX(kTwo) + 4));
    EXPECT_EQ(stars[0].mTop, float(y + 4));
}

TEST_F(ChallengePickerTest, TheBigPictureIsDrawnOncePerSelection)
{
    mApp.mCurPlayer = mApp.Profiles().AddProfile("Ann");
    // Winning this challenge puts a gold star on its big picture, so a star in the GL record shows
    // that the picture was drawn.
    mApp.mCurPlayer->mTrophySet[0].insert(kIdBase + kTwo);
    TrophyScreen& screen = Open(true);
    Tap(0, kTwo);
    ASSERT_TRUE(screen.IsPanelShown());
    EXPECT_EQ(screen.mScrollWidget->mScrollMode, ScrollWidget::SCROLL_DISABLED);
    EXPECT_EQ(screen.mDetailsDialog->mNumLevels, 2);
    EXPECT_EQ(screen.mDetailsDialog->mLevels[0], mApp.Stages().GetLevelInfoByName("s0l1"));
    EXPECT_EQ(screen.mDetailsDialog->mBadgeDelay, 50);
    EXPECT_TRUE(screen.mDetailsDialog->mCompleted);
    Image* picture = screen.mThumbnails->GetSelectedThumbnail();
    screen.Closed();
    EXPECT_FALSE(screen.IsPanelShown());

    // Emptied after the first selection, so that any star found below could come only from the
    // second tap.
    mGL.ClearRecord();
    Tap(0, kTwo);
    EXPECT_TRUE(screen.IsPanelShown()) << "the same thumbnail again reopens the panel";
    EXPECT_EQ(screen.mThumbnails->GetSelectedThumbnail(), picture);
    EXPECT_TRUE(WithTexture(VT::DrawnQuads(mGL), VT::kGoldStarTexture).empty())
        << "without redrawing the picture";
    screen.Closed();

    // The picture itself, drawn by a grid of its own.
    TrophyThumbnailsWidget grid(mApp.Position(), mApp, mApp, nullptr);
    // Selects a thumbnail and returns the quads of its big picture alone. The record is cleared
    // between the tap and GetSelectedThumbnail, because the picture is drawn in that second call.
    const auto picture_of = [&](int index)
    {
        grid.MouseUp(TROPHY_SCR_THUMB_INSET_W + (index % 5) * (TROPHY_SCR_THUMB_W + TROPHY_SCR_THUMB_GAP_W) +
                         20,
                     (index / 5) * (ChallengeGrid::ROW_HEIGHT + TROPHY_SCR_ROW_GAP_W) + 60, 1);
        mGL.ClearRecord();
        grid.GetSelectedThumbnail();
        return VT::DrawnQuads(mGL);
    };
    std::vector<Quad> quads = picture_of(kTwo);
    EXPECT_EQ(WithTexture(quads, VT::kThumbnailsTexture).size(), 1u);
    const std::vector<Quad> stars = WithTexture(quads, VT::kGoldStarTexture);
    ASSERT_EQ(stars.size(), 1u);
    // The star keeps the 4 pixel inset it has on the thumbnail, but is 28 pixels wide and high
    // here.
    EXPECT_EQ(std::vector<float>({stars[0].mLeft, stars[0].mTop, stars[0].mRight, stars[0].mBottom}),
              std::vector<float>({4, 4, 4 + 28, 4 + 28}))
        << "twice its size";
    quads = picture_of(kRandom);
    EXPECT_EQ(WithTexture(quads, VT::kQuestionMarkTexture).size(), 1u);
    EXPECT_TRUE(WithTexture(quads, VT::kGoldStarTexture).empty());
    EXPECT_EQ(WithTexture(picture_of(kUnknown), VT::kQuestionMarkTexture).size(), 1u)
        << "a level the catalogue lacks";
    // Row 1, column 0 is display index 5, the random challenge.
    Tap(1, 0);
    EXPECT_EQ(screen.mDetailsDialog->mLevels[0], nullptr) << "a random challenge names no level";
}

TEST_F(ChallengePickerTest, PlayStartsTheBoardOrTheLevelPickerForAPick)
{
    const struct
    {
        int mId;
        bool mLevelPicker;
    } cases[] = {{0, false}, {kTwo, false}, {kRandom, false}, {kPickMore, false}, {kPick, true}};
    for (const auto& c : cases)
    {
        // Emptied for each case, so the count below is of boards started by this press alone.
        mApp.mBoards.clear();
        TrophyScreen& screen = Open(true);
        Tap(c.mId / 5, c.mId % 5);
        screen.PlayPressed();
        EXPECT_FALSE(screen.IsPanelShown());
        // The app remembers the catalogue id, not the display index: kPick, index 1, becomes 101.
        EXPECT_EQ(mApp.mCurTrophyId, kIdBase + c.mId);
        // Each case ends in exactly one of two ways: a board is made, or the level picker opens
        // and no board exists yet.
        EXPECT_EQ(mApp.mBoards.size(), c.mLevelPicker ? 0u : 1u) << c.mId;
        EXPECT_EQ(mApp.mLevelScreen != nullptr, c.mLevelPicker) << c.mId;
        mApp.CleanupScreens(true, true);
    }
}

TEST_F(ChallengePickerTest, TheScrollPositionReturnsAfterAChallengeOnly)
{
    TrophyScreen& screen = Open(true);
    // Two rows of 185 pixels, which brings row 2 to the top. The tap on row 2, column 1 then
    // selects 2 * 5 + 1 = 11.
    screen.mScrollWidget->SetScrollOffset(CGPointMake(0.0f, -370.0f), false);
    Tap(2, 1);
    EXPECT_EQ(screen.mThumbnails->mSelectedIndex, 11);
    screen.PlayPressed();
    // PlayPressed stores the offset in the app, which outlives the screen. Open then destroys that
    // screen, and the new one starts from the stored offset unless it was opened from the main
    // menu.
    EXPECT_EQ(mApp.mTrophyScreenPosY, -370);
    EXPECT_EQ(Open(false).mThumbnails->mY, -370);
    EXPECT_EQ(Open(true).mThumbnails->mY, 0);
}

} // namespace
} // namespace Veze
