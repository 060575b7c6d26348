// Style-shot points: the single-play and duel columns and values outside the table.
#include "game/data/StyleShot.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(StyleShotTest, PointsComeFromTheColumnOfThePlay)
{
    struct Case
    {
        int mShot;
        bool mDuel;
        int mPoints;
    };
    for (const Case& c :
         {Case{0, false, 25000}, Case{8, true, 10000}, Case{9, false, 5000}, Case{17, false, 0},
          Case{17, true, 2500}, Case{23, false, 25000}, Case{24, true, 0}, Case{-1, false, 0}})
        EXPECT_EQ(GetStyleShotScore(static_cast<StyleShot>(c.mShot), c.mDuel, 0), c.mPoints) << c.mShot;
}

} // namespace
} // namespace Veze
