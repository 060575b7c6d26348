// The picture of a level (contentgen --level NAME --png FILE): every zid that stands still shows
// where the board's loader puts it, in the colour of what the rules made it on the draw the
// picture is taken on (the level check's first draw): goal pegs orange, the others blue, the
// green and purple pegs their own colours.
#include "framework/graphics/ImageLib.h"
#include "framework/util/MTRand.h"
#include "game/board/ZidInfo.h"
#include "tests/support/TempDir.h"
#include "tests/tools/levels/LevelFixture.h"
#include "tools/levels/LevelPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Veze::Test
{
namespace
{

// Which zid's colour a pixel of the picture shows (bytes red, green, blue, alpha): the pegs'
// colours are strong, the backgrounds' soft, so a pixel of little colour is no zid's.
ZidType PictureZidColour(uint32_t pixel)
{
    const int r = static_cast<int>(pixel & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
              b = static_cast<int>(pixel >> 16 & 0xFF);
    if (std::max({r, g, b}) - std::min({r, g, b}) < 90)
        return ZID_NONE;
    if (r > g && g > b)
        return ZID_GOAL;
    if (b > r && b > g)
        return r > g ? ZID_SCORE : ZID_NORMAL;
    if (r > g && b > g)
        return ZID_SCORE;
    if (g > r && g > b)
        return ZID_POWERUP;
    return ZID_NONE;
}

class LevelPictureTest : public PicturelessLevelFixture
{
protected:
    bool HasMovers() const
    {
        return std::any_of(mBoard->mObjects.begin(), mBoard->mObjects.end(),
                           [](const SmartPtr<PhysObj>& obj)
                           { return !obj->mBaseObj && obj->mMover != nullptr; });
    }
    // The file name of the catalogue's first level with movers (or with none); empty when none is.
    std::string FirstLevel(bool movers)
    {
        for (const Levels::LevelPlan& plan : Levels::AllLevelPlans())
            if (mBoard->LoadLevel(LevelFile(plan.mName)) && HasMovers() == movers)
                return plan.mName;
        return std::string();
    }
};

TEST_F(LevelPictureTest, ShowsEveryStillZidInTheColourOfItsDraw)
{
    // The catalogue's first level whose objects all stand still, and its first with movers (only
    // what stands still is read, as the picture is taken once the level has begun).
    for (const bool movers : {false, true})
    {
        const std::string level = FirstLevel(movers);
        SCOPED_TRACE(level);
        ASSERT_FALSE(level.empty()) << (movers ? "no level has movers" : "every level has movers");
        TempDir dir("level-picture");
        const std::string png = dir.File("level.png");
        const std::string command = std::string(DARADUVOV_CONTENTGEN) + " --level " + level + " --png " +
                                    png + " " + kGeneratedBundle;
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::unique_ptr<ImageLib::Image> picture(ImageLib::GetPNGImage(png));
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->mWidth, 1024);
        ASSERT_EQ(picture->mHeight, 768);

        // The same draw of the goal pegs as the picture's: the generator seeded with 1 before the
        // level loads; the board where the picture's board stands, the whole screen.
        gCommonMTRand.SRand(1);
        ASSERT_TRUE(mBoard->LoadLevel(LevelFile(level)));
        ASSERT_EQ(HasMovers(), movers);
        mBoard->Resize(0, 0, 1024, 768);
        const TRect<int> area = mBoard->PlayAreaOnScreen();
        const float scale = static_cast<float>(area.mWidth) / static_cast<float>(mBoard->mPlayRect.mWidth);
        const auto pixelAt = [&](float x, float y)
        {
            const int sx = area.mX + static_cast<int>(std::lround(x * scale));
            const int sy = area.mY + 1 + static_cast<int>(std::lround(y * scale));
            return picture->mBits[static_cast<size_t>(sy) * 1024 + static_cast<size_t>(sx)];
        };

        int goals = 0, others = 0;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        {
            if (obj->mZidInfo == nullptr || obj->mMover != nullptr)
                continue;
            const ZidType type = obj->mZidInfo->mType;
            (type == ZID_GOAL ? goals : others) += 1;
            EXPECT_EQ(PictureZidColour(pixelAt(obj->GetXPos(), obj->GetYPos())), type)
                << "the zid at " << obj->GetXPos() << ", " << obj->GetYPos() << " shows 0x" << std::hex
                << pixelAt(obj->GetXPos(), obj->GetYPos());
        }
        // Goal pegs and others both read: a board drawn in one colour everywhere cannot pass.
        EXPECT_GT(goals, 0);
        EXPECT_GT(others, 0);
    }
}

} // namespace
} // namespace Veze::Test
