// Levels can be won: the shot search plays a still level and a moving one through the real
// board and rules and clears every goal peg within the balls given.
#include "tests/tools/levels/LevelFixture.h"

#include "tools/levels/LevelShotSearch.h"

namespace Veze::Test
{
namespace
{

using LevelWinTest = GeneratedLevelFixture;

TEST_F(LevelWinTest, TheShotSearchClearsAStillAndAMovingLevel)
{
    Levels::AngleSweepSearch search(&mApp, mDir.string() + "/", 15);
    for (const char* name : {"firstlight", "turningtide"})
    {
        const Levels::PlayResult result = Levels::PlayLevel(&mApp, LevelFile(name), search);
        EXPECT_TRUE(result.mLoaded) << name;
        EXPECT_TRUE(result.mWon) << name << " after " << result.mShots << " shots";
        EXPECT_GT(result.mScore, 0) << name;
    }
}

} // namespace
} // namespace Veze::Test
