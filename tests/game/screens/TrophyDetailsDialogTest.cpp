// The challenge details panel: what its picture shows for each kind of challenge, and when a won
// challenge's master badge fades in.
#include "game/screens/TrophyDetailsDialog.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Veze
{
namespace
{

// Draws the details panel and judges it by the quads left behind, picked out by texture number.
// The fixture binds the thumbnail frame and the master badge to test images with textures of their
// own, so each can be counted apart from the thumbnails. The tests set the dialog's fields
// directly, draw or update, then count and measure. One dialog serves a whole test, so each case
// has to set again whatever the case before it changed.
constexpr unsigned kThumbFrameTexture = 40;
constexpr unsigned kMasterBadgeTexture = 41;

class NoThumbnail : public ThumbnailDialogListener
{
public:
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override
    {
        *image = nullptr;
        *rect = TRect<int>(10, 10, 20, 20);
    }
};

class TrophyDetailsDialogTest : public Veze::Test::PickerGround
{
protected:
    TrophyDetailsDialogTest()
    {
        // The tuples hold addresses, so the copies the loop makes still reach the fixture's own
        // images and the global handles.
        for (auto [image, handle, texture] : {std::tuple{&mFrame, &IMAGE_DLG_THUMBFRAME, kThumbFrameTexture},
                                              std::tuple{&mBadge, &IMAGE_MASTERBADGE, kMasterBadgeTexture}})
        {
            Veze::Test::MakeTestImage(*image, 40, 40);
            image->mTexture = texture;
            *handle = image;
            mHandles.push_back(handle);
        }
        WriteStages(mStages, 2);
        mDialog.Resize(100, 100, 800, 500);
    }

    // Slots from the count up are set to null, so a smaller count leaves no level of an earlier
    // case behind. A count of 2 fills the first two slots with s0l0 and s0l1.
    void Levels(int count)
    {
        mDialog.mNumLevels = count;
        for (int i = 0; i < TrophyDetailsDialog::kMaxLevels; ++i)
            mDialog.mLevels[i] = i < count ? mStages.GetLevelInfoByName("s0l" + std::to_string(i)) : nullptr;
    }

    std::vector<Veze::Test::Quad> DrawContent()
    {
        // The first result is dropped so that the quads returned come from this DrawContent alone.
        Drawn();
        Graphics g;
        mDialog.DrawContent(&g);
        return Drawn();
    }

    StageMgr mStages;
    Image mFrame;
    Image mBadge;
    NoThumbnail mListener;
    // Declared after mListener, whose address it takes: members are destroyed in reverse order, so
    // the listener outlives the dialog.
    TrophyDetailsDialog mDialog{nullptr, &mListener};
};

TEST_F(TrophyDetailsDialogTest, ThreeLevelsShowThreeThumbnailsFewerOnlyTheFirstInTheFrame)
{
    const struct
    {
        int mLevels;
        size_t mThumbnails;
        size_t mFrames;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLevels);
        Levels(c.mLevels);
        const std::vector<Veze::Test::Quad> quads = DrawContent();
        const std::vector<Veze::Test::Quad> thumbs = WithTexture(quads, Veze::Test::kThumbnailsTexture);
        EXPECT_EQ(thumbs.size(), c.mThumbnails);
        EXPECT_EQ(WithTexture(quads, kThumbFrameTexture).size(), c.mFrames);
        if (c.mLevels == 3 && thumbs.size() == 3)
        {
            // Drawn level 2, 1, 0: the first level last, centred at the top, 161 x 141.
            const TRect<int>& p = mDialog.mPictureRect;
            // The halves are whole numbers: 161 / 2 is 80, so in a picture 300 wide the left edge
            // lies 150 - 80 = 70 in.
            EXPECT_FLOAT_EQ(thumbs[2].mLeft, float(p.mX + p.mWidth / 2 - 161 / 2));
            EXPECT_FLOAT_EQ(thumbs[2].mTop, float(p.mY + 2));
            EXPECT_FLOAT_EQ(thumbs[2].mRight - thumbs[2].mLeft, 161.0f);
            EXPECT_FLOAT_EQ(thumbs[1].mLeft, float(p.mX + 2));
            EXPECT_FLOAT_EQ(thumbs[0].mBottom, float(p.mY + p.mHeight - 4));
        }
        else if (!thumbs.empty())
        {
            EXPECT_FLOAT_EQ(thumbs[0].mRight - thumbs[0].mLeft, float(mDialog.mPictureRect.mWidth));
        }
    }
}

TEST_F(TrophyDetailsDialogTest, TheQuestionMarkCountsLevelsWithTheOffsetOfItsDigits)
{
    mDialog.mRandom = true;
    const TRect<int>& p = mDialog.mPictureRect;
    const struct
    {
        int mCount;
        std::string mText;
        int mOffset;
    } cases[] = {{0, "0", 53}, {9, "9", 53}, {10, "10", 65}, {11, "", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCount);
        mDialog.mNumLevels = c.mCount;
        mDialog.mDescription.clear();
        mTexts.clear();
        Graphics g;
        mDialog.DrawContent(&g);
        std::string number;
        // A recorded text begins with its string and a space. Matching the space too keeps a
        // longer number with the same first digits from passing.
        for (const std::string& t : mTexts)
            if (t.rfind(c.mText + " ", 0) == 0)
                number = t;
        if (c.mText.empty())
        {
            EXPECT_EQ(number, "") << "no text for a count above ten";
            continue;
        }
        const int x = p.mX + p.mWidth - c.mOffset;
        // Cutting at the comma leaves the string and its x. With the picture's right edge at 400,
        // a count of 9 must give "9 347" and a count of 10 "10 335".
        EXPECT_EQ(number.substr(0, number.find(',')), c.mText + " " + std::to_string(x));
    }
}

TEST_F(TrophyDetailsDialogTest, AWonChallengesBadgeFadesInFiftyTicksAfterTheFlip)
{
    Levels(1);
    for (bool won : {true, false})
    {
        SCOPED_TRACE(won);
        mDialog.mCompleted = won;
        mDialog.mBadgeDelay = 50;
        mDialog.mBadgeFade = 0;
        for (int tick = 0; tick < 49; ++tick)
            mDialog.Update();
        EXPECT_TRUE(WithTexture(DrawContent(), kMasterBadgeTexture).empty());
        // The delay runs out on the 50th tick with the badge still clear; it shows from the next.
        mDialog.Update();
        EXPECT_EQ(mDialog.mBadgeFade, 0);
        mDialog.Update();
        const std::vector<Veze::Test::Quad> start = WithTexture(DrawContent(), kMasterBadgeTexture);
        ASSERT_EQ(start.size(), won ? 1u : 0u);
        if (won)
        {
            // The top byte is the alpha. The 51st update takes the first of 40 fade steps, and 255
            // / 40 is 6 in whole numbers.
            EXPECT_EQ(start[0].mColour >> 24, 255u / 40);
        }
        for (int tick = 0; tick < 60; ++tick)
            mDialog.Update();
        const std::vector<Veze::Test::Quad> end = WithTexture(DrawContent(), kMasterBadgeTexture);
        ASSERT_EQ(end.size(), won ? 1u : 0u);
        if (won)
        {
            // One step was already taken, so 39 more complete the fade. The 60 updates run past
            // that and show that it stops at 40.
            EXPECT_EQ(end[0].mColour >> 24, 255u);
            EXPECT_EQ(mDialog.mBadgeFade, 40);
        }
    }
}

} // namespace
} // namespace Veze
