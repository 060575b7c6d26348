// The ending picture where the story screen lays its credits box and its Continue link over it:
// the characters stand whole on the screen, apart, under the box and above the link, so that
// neither the box, its lines nor the link covers a face; and every character stays within the
// reach that placing them counts on.
#include "game/kit/LayoutConstants.h"
#include "tests/tools/content/CreatureCanvas.h"
#include "tools/content/Creature.h"
#include "tools/content/FrontEndArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Veze::Content
{
namespace
{

TEST(EndingPicture, TheCharactersStandBetweenTheCreditsBoxAndTheContinueLink)
{
    const int boxBottom = STORY_CONTENTS_Y + STORY_CONTENTS_H;
    for (const bool second : {false, true})
    {
        SCOPED_TRACE(second ? "second edition" : "first edition");
        const std::vector<CastPlace> cast = EndingCast(second, SCREEN_WIDTH);
        ASSERT_EQ(cast.size(), 5u);
        double lastRight = 0;
        for (const CastPlace& place : cast)
        {
            SCOPED_TRACE(place.mCharacter);
            const double left = place.mX - kCreatureHalfWidth * place.mSize;
            const double right = place.mX + kCreatureHalfWidth * place.mSize;
            EXPECT_GE(place.mY - kCreatureTop * place.mSize, boxBottom);
            EXPECT_LE(place.mY + kCreatureBottom * place.mSize, STORY_CONTINUE_BT_Y);
            EXPECT_GE(left, lastRight);
            EXPECT_LE(right, SCREEN_WIDTH);
            lastRight = right;
        }
    }
}

// Above and beside a character, turned either way, nothing is drawn past its reach (below it lies
// its shadow).
TEST(EndingPicture, EveryCharacterStaysWithinItsReach)
{
    constexpr int kSide = 240;
    constexpr double kSize = 100;
    constexpr double kMiddle = kSide / 2.0;
    for (int character = 0; character < 11; ++character)
        for (const double turn : {-0.6, 0.6})
        {
            SCOPED_TRACE(testing::Message() << "character " << character << " turned " << turn);
            const CreatureCanvas canvas(kSide, character, kMiddle, kMiddle, kSize, turn);
            int top = kSide, left = kSide, right = -1;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    if (canvas.Pixel(x, y)[3] != 0)
                    {
                        top = std::min(top, y);
                        left = std::min(left, x);
                        right = std::max(right, x + 1);
                    }
            EXPECT_GE(top, kMiddle - kCreatureTop * kSize - 1);
            EXPECT_GE(left, kMiddle - kCreatureHalfWidth * kSize - 1);
            EXPECT_LE(right, kMiddle + kCreatureHalfWidth * kSize + 1);
        }
}

} // namespace
} // namespace Veze::Content
