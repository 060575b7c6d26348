// End to end on the headless host over the generated bundle: the character in play on a running
// board. A ball shot to the left and then one to the right: the pupils, read back from the frame,
// sit toward the ball and the portrait turns to face it. The launcher turned by the arrow keys
// turns the launcher head with it. The power banner and the count of uses left are drawn.
#include "tests/game/rules/BoardFixture.h"
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"
#include "game/board/Gun.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/CharacterMgr.h"
#include "tests/support/BaseLevelFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

constexpr float kDegrees = 3.14159265f / 180.0f;

class CharacterEndToEndTest : public GameOnBoardTest
{
protected:
    // A level with two rows of pegs low on the field, out of the way of balls shot sideways.
    Board* OpenLevel()
    {
        std::vector<PhysObj*> objects;
        for (int col = 0; col < 12; ++col)
        {
            objects.push_back(NewPeg(static_cast<float>(60 + col * 48), 470));
            objects.push_back(NewPeg(static_cast<float>(84 + col * 48), 520));
        }
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        const std::string path = mLevels.Path() + "/_faces.dat";
        EXPECT_TRUE(WriteLevelFile(path, LevelFileBytes(objects)));

        Board* board = StartWithLevel(path);
        if (board == nullptr)
            return nullptr;
        LogicMgr& logic = *board->mLogicMgr;
        logic.mBallsLeft[0] = 5;
        logic.SpeedTransition();
        logic.BeginTurn(false);
        return board;
    }

    CharacterMgr& Characters() { return mGame->App().Characters(); }

    bool Ready(const Board& board)
    {
        const LogicMgr& logic = *board.mLogicMgr;
        return mGame->RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 3000);
    }

    void Shoot(Board& board, float degrees)
    {
        board.mLogicMgr->SetGunAngle(degrees * kDegrees);
        board.mGun->SetAngle(degrees * kDegrees, true);
        mGame->Tap(Coords::Landscape, board.mX + BOARD_FIRE_BUTTON_X + 20, board.mY + BOARD_FIRE_BUTTON_Y + 20);
        ASSERT_TRUE(mGame->RunUntil([&] { return !board.mBalls.empty(); }, 30)) << "the ball is shot";
    }

    // The frame's pixels in the rectangle (x, y, w, h) of the board.
    std::vector<uint32_t> Pixels(const Board& board, int x, int y, int w, int h)
    {
        return mGame->LandscapePixels(board.mX + x, board.mY + y, w, h);
    }

    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    }

    // Where the current frame of the portrait is drawn: its top-left corner and size.
    TRect<int> PortraitRect()
    {
        CharacterMgr& characters = Characters();
        const CharacterInfo& info = *characters.GetCharacterInfo(characters.GetCurCharacter());
        const CharacterImage& frame = info.mImages[static_cast<size_t>(info.mCurImage)];
        const double h = gPhysicalDisplayHeight;
        const auto x = static_cast<float>(info.mPos[0] * h / 600 - frame.mSrcRect.mWidth / 2 + frame.mCharOffX +
                                          CHAR_MGR_CHAR_IMG_OFFSET_X);
        const auto y = static_cast<float>(info.mPos[1] * h / 600 - frame.mSrcRect.mHeight / 2 + frame.mCharOffY +
                                          CHAR_MGR_CHAR_IMG_OFFSET_Y);
        return TRect<int>(static_cast<int>(x), static_cast<int>(y), frame.mSrcRect.mWidth, frame.mSrcRect.mHeight);
    }

    // The portrait as drawn now, and the same frame without pupils; the pixels that differ are
    // the pupils where the sockets show them.
    struct Portrait
    {
        std::vector<uint32_t> mWith;
        std::vector<uint32_t> mWithout;
        int mFrame = 0;
    };
    Portrait ReadPortrait(const Board& board)
    {
        CharacterMgr& characters = Characters();
        CharacterInfo& info = *characters.GetCharacterInfo(characters.GetCurCharacter());
        const TRect<int> rect = PortraitRect();
        Portrait portrait;
        portrait.mFrame = info.mCurImage;
        mGame->Frame();
        portrait.mWith = Pixels(board, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
        Image* pupils[2] = {info.mEyeImage, info.mEyeImage2};
        info.mEyeImage = info.mEyeImage2 = nullptr;
        mGame->Frame();
        portrait.mWithout = Pixels(board, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
        info.mEyeImage = pupils[0];
        info.mEyeImage2 = pupils[1];
        return portrait;
    }

    // For each eye of the current frame: how far right of the eye's centre the visible part of
    // its pupil lies on average (negative: to the left), in pixels.
    std::vector<double> PupilOffsets(const Portrait& portrait)
    {
        CharacterMgr& characters = Characters();
        const CharacterInfo& info = *characters.GetCharacterInfo(characters.GetCurCharacter());
        const CharacterImage& frame = info.mImages[static_cast<size_t>(portrait.mFrame)];
        const TRect<int> rect = PortraitRect();
        std::vector<int> eyes;
        for (const VezeVector2& eye : frame.mEyePos)
            if (eye.x >= 0)
                eyes.push_back(static_cast<int>(eye.x));
        std::vector<double> sum(eyes.size(), 0);
        std::vector<int> count(eyes.size(), 0);
        for (size_t i = 0; i < portrait.mWith.size(); ++i)
        {
            if (portrait.mWith[i] == portrait.mWithout[i])
                continue;
            const int x = static_cast<int>(i % static_cast<size_t>(rect.mWidth));
            size_t nearest = 0;
            for (size_t k = 1; k < eyes.size(); ++k)
                if (std::abs(x - eyes[k]) < std::abs(x - eyes[nearest]))
                    nearest = k;
            sum[nearest] += x - eyes[nearest];
            ++count[nearest];
        }
        std::vector<double> offsets;
        for (size_t k = 0; k < eyes.size(); ++k)
        {
            EXPECT_GT(count[k], 4) << "the pupil of eye " << k << " shows";
            offsets.push_back(count[k] > 0 ? sum[k] / count[k] : 0.0);
        }
        return offsets;
    }
};

TEST_F(CharacterEndToEndTest, ThePortraitLooksAtABallOnTheLeftThenOnTheRight)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel());
    ASSERT_NE(board, nullptr);
    CharacterMgr& characters = Characters();
    ASSERT_GE(characters.mCharacters.size(), 11u) << "the generated catalogue";
    const CharacterInfo& info = *characters.GetCharacterInfo(characters.GetCurCharacter());
    const int last = static_cast<int>(info.mImages.size()) - 1;
    ASSERT_GE(last, 2);
    const float centre = info.mPos[0];

    ASSERT_TRUE(Ready(*board));
    ASSERT_NO_FATAL_FAILURE(Shoot(*board, 186));
    ASSERT_TRUE(mGame->RunUntil([&] { return board->mBalls.empty() || board->mBalls.front()->GetXPos() < 150; },
                                200));
    ASSERT_FALSE(board->mBalls.empty());
    mGame->Ticks(5);
    ASSERT_LT(characters.GetLastLookPos().x, centre - 100) << "the ball is on the left";
    const Portrait left = ReadPortrait(*board);
    for (double offset : PupilOffsets(left))
        EXPECT_LT(offset, -1.0) << "the pupils sit toward the ball on the left";
    EXPECT_TRUE(mGame->RunUntil([&] { return info.mCurImage == 0; }, 300)) << "the portrait faces left";
    const Portrait facingLeft = ReadPortrait(*board);

    ASSERT_TRUE(Ready(*board));
    ASSERT_NO_FATAL_FAILURE(Shoot(*board, 354));
    // The eyes weigh the look point in board units against their place in pixels (1.28 to a unit
    // here): a ball far right makes them look right.
    ASSERT_TRUE(mGame->RunUntil([&] { return board->mBalls.empty() || board->mBalls.front()->GetXPos() > 580; },
                                200));
    ASSERT_FALSE(board->mBalls.empty());
    mGame->Ticks(4);
    ASSERT_GT(characters.GetLastLookPos().x, centre + 200) << "the ball is on the right";
    const Portrait right = ReadPortrait(*board);
    const std::vector<double> leftOffsets = PupilOffsets(left);
    const std::vector<double> rightOffsets = PupilOffsets(right);
    ASSERT_EQ(leftOffsets.size(), rightOffsets.size());
    for (size_t k = 0; k < rightOffsets.size(); ++k)
    {
        EXPECT_GT(rightOffsets[k], 0.5) << "the pupils sit toward the ball on the right";
        EXPECT_GT(rightOffsets[k] - leftOffsets[k], 2.0) << "the pupils moved from left to right";
    }
    EXPECT_TRUE(mGame->RunUntil([&] { return info.mCurImage == last; }, 300)) << "the portrait turns right";
    const Portrait facingRight = ReadPortrait(*board);
    EXPECT_GT(Differing(facingLeft.mWithout, facingRight.mWithout), 200) << "the frame shows the face turned";
}

TEST_F(CharacterEndToEndTest, TheLauncherHeadTurnsWithTheLauncherAndTheBannerShowsTheCount)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Ready(*board));
    ASSERT_NE(IMAGE_IP_SHOOTER, nullptr);
    const TRect<int> play = board->GetScreenPlayRect();
    const int w = play.mWidth;
    const int h = play.mY + play.mHeight;

    // The head's pixels: the frame with the head against the same frame without it.
    const auto headCentre = [&]
    {
        mGame->Frame();
        const std::vector<uint32_t> with = Pixels(*board, 0, 0, w + play.mX, h);
        Image* head = IMAGE_IP_SHOOTER;
        IMAGE_IP_SHOOTER = nullptr;
        mGame->Frame();
        const std::vector<uint32_t> without = Pixels(*board, 0, 0, w + play.mX, h);
        IMAGE_IP_SHOOTER = head;
        double sx = 0;
        double sy = 0;
        int n = 0;
        for (size_t i = 0; i < with.size(); ++i)
        {
            if (with[i] == without[i])
                continue;
            sx += static_cast<double>(i % static_cast<size_t>(w + play.mX));
            sy += static_cast<double>(i / static_cast<size_t>(w + play.mX));
            ++n;
        }
        EXPECT_GT(n, 400) << "the head is drawn";
        return VezeVector2(static_cast<float>(sx / std::max(n, 1)), static_cast<float>(sy / std::max(n, 1)));
    };
    const Gun& gun = *board->mGun.get();
    const float pivotX = static_cast<float>(BoardToScreen(gun.GetXPos())) + static_cast<float>(play.mX);
    const float pivotY = static_cast<float>(BoardToScreen(gun.GetYPos())) + static_cast<float>(play.mY);
    // The head's cel is drawn along the launcher, its middle 101 (scaled) units from the pivot; its
    // pixels' centre lies on the launcher's line, as far from the pivot at every angle (the art
    // need not be centred in its cel: the launcher head keeps clear of what is drawn below it).
    const float reach = static_cast<float>(CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1);
    std::vector<VezeVector2> centres;
    std::vector<float> reaches;
    for (int key : {KEYCODE_LEFT, KEYCODE_RIGHT})
    {
        mGame->HoldKey(key, 25);
        const VezeVector2 seen = headCentre();
        const float dx = seen.x - pivotX;
        const float dy = seen.y - pivotY;
        const float along = dx * std::cos(gun.mAngle) - dy * std::sin(gun.mAngle);
        const float across = dx * std::sin(gun.mAngle) + dy * std::cos(gun.mAngle);
        EXPECT_NEAR(across, 0, 6) << "off the launcher's line at angle " << gun.mAngle;
        EXPECT_NEAR(along, reach, static_cast<float>(IMAGE_IP_SHOOTER->GetCelHeight()) / 4)
            << "angle " << gun.mAngle;
        centres.push_back(seen);
        reaches.push_back(along);
    }
    EXPECT_NEAR(reaches[0], reaches[1], 3) << "the head keeps its reach as it turns";
    EXPECT_GT(std::fabs(centres[1].x - centres[0].x), 10) << "the head turned with the launcher";

    // The banner lit with the count 3, lit without a number at 99, dim without uses.
    ASSERT_NE(IMAGE_IP_BANNERS, nullptr);
    Image& banners = *IMAGE_IP_BANNERS;
    // The count is drawn at 0.8 scale about a point near the origin, so its place shrinks with
    // it: onto the banner's middle. Its line y is the baseline: the digits stand above it.
    const int countX = static_cast<int>(gPhysicalDisplayHeight * 499 / 600 * 0.8);
    const int countY = static_cast<int>(gPhysicalDisplayHeight * 47 / 600 * 0.8);
    const TRect<int> countRect(countX - 20, countY - 20, 40, 26);
    // The banner left of the count, which may lie on it.
    const int celW = banners.GetWidth() / banners.mNumCols;
    const TRect<int> bannerRect(438, 1, countRect.mX > 438 ? std::min(celW, countRect.mX - 438) : celW,
                                banners.GetHeight() / banners.mNumRows - 1);
    LogicMgr& logic = *board->mLogicMgr;
    CharacterMgr& characters = Characters();
    logic.mPowerType[0] = POWERUP_GUIDE;
    const auto show = [&](int uses, int countBlink)
    {
        logic.mPowerCount[POWERUP_GUIDE][0] = uses;
        characters.CalcPowerupActive(board);
        characters.mCountBlinkTime = countBlink;
        characters.mPowerBlinkTime = 0;
        mGame->Frame();
    };
    const auto bannerPixels = [&]
    { return Pixels(*board, bannerRect.mX, bannerRect.mY, bannerRect.mWidth, bannerRect.mHeight); };
    const auto countPixels = [&]
    { return Pixels(*board, countRect.mX, countRect.mY, countRect.mWidth, countRect.mHeight); };
    show(3, 0);
    const std::vector<uint32_t> litBanner = bannerPixels();
    const std::vector<uint32_t> three = countPixels();
    show(3, 200); // a dark phase of the count's blink
    const std::vector<uint32_t> noNumber = countPixels();
    show(99, 0);
    const std::vector<uint32_t> ninetyNine = countPixels();
    EXPECT_EQ(bannerPixels(), litBanner) << "lit at 99 too";
    show(0, 0);
    const std::vector<uint32_t> dimBanner = bannerPixels();
    EXPECT_GT(Differing(three, noNumber), 10) << "the count 3 is written";
    EXPECT_EQ(ninetyNine, noNumber) << "no number at 99";
    EXPECT_GT(Differing(litBanner, dimBanner), bannerRect.mWidth) << "lit and dim banners";
}

} // namespace
} // namespace Veze::Test
