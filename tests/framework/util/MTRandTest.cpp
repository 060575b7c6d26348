#include "framework/util/MTRand.h"

#include <gtest/gtest.h>

#include <random>

namespace Veze
{
namespace
{

TEST(MTRandTest, FollowsTheReferenceGeneratorWithoutTheTopBit)
{
    MTRand rand;
    std::mt19937 reference(4357);
    for (int i = 0; i < 2000; ++i) // crosses several regenerations of the state
        ASSERT_EQ(rand.Next(), static_cast<int>(reference() & 0x7FFFFFFF)) << i;
}

TEST(MTRandTest, KnownFirstValuesAndReseeding)
{
    MTRand rand;
    const int first[] = {rand.Next(), rand.Next(), rand.Next()};
    EXPECT_EQ(first[0], 2146374468);
    EXPECT_EQ(first[1], 699692587);
    EXPECT_EQ(first[2], 1213834231);

    rand.SRand(0);
    EXPECT_EQ(rand.NextNoAssert(), first[0]);
    rand.SRand(4357);
    EXPECT_EQ(rand.Next(), first[0]);
    rand.SRand(1);
    std::mt19937 one(1);
    EXPECT_EQ(rand.Next(), static_cast<int>(one() & 0x7FFFFFFF));
}

TEST(MTRandTest, GlobalSequenceIsTheSeededOne)
{
    // No other test of this program draws from the global generator.
    MTRand fresh;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Rand(), fresh.Next());
}

} // namespace
} // namespace Veze
