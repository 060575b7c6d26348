// Game helpers: the character of each adventure stage.
#include "game/app/ZozuvaCommon.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(ZozuvaCommonTest, CharacterForStageFollowsThePack)
{
    struct Case
    {
        int mStage;
        int mPack;
        int mCharacter;
    };
    for (const Case& c : {Case{10, 0, 11}, Case{10, 1, 10}, Case{15, 1, 11}, Case{2, 1, 5}, Case{11, 0, 0},
                          Case{-1, 0, 0}, Case{-1, 1, 0}, Case{3, 2, 0}})
        EXPECT_EQ(GetCharacterForStage(c.mStage, c.mPack), c.mCharacter) << c.mStage << "/" << c.mPack;
}

} // namespace
} // namespace Veze
