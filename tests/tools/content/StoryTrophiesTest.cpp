// The trophies of the ending pages are the awards the game shows elsewhere: each cel of the first
// edition's story trophies is painted as the trophy room's picture of the award the page is for,
// and each cel of the second edition's as the progress screen's trophy that the cel stands for.
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

// The colour of a picture's cel at a point given as fractions of the cel.
uint32_t CelPixel(const std::string& id, int cel, double fx, double fy)
{
    const ImageSpec& spec = ImageSpecOf(id);
    const std::vector<uint32_t> pixels = PaintImage(spec);
    const int w = spec.mWidth / spec.mCols, h = spec.mHeight / spec.mRows;
    const int x = (cel % spec.mCols) * w + int(w * fx), y = (cel / spec.mCols) * h + int(h * fy);
    return pixels[size_t(y) * size_t(spec.mWidth) + size_t(x)];
}

bool CupAlike(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 10)
            return false;
    return true;
}

TEST(StoryTrophies, EachEndingTrophyIsPaintedAsTheAwardItStandsFor)
{
    const struct
    {
        const char* mStory;
        int mCel;
        const char* mAward;
    } kRows[] = {
        // The first edition's pages by the player's rank: the adventure won, every challenge won,
        // every level cleared, every level aced; the room's awards 10, 11 and 12 and its aced trophy.
        {"IMAGE_STORY_TROPHIES", 0, "IMAGE_TR_BADGE10_TROPHY_STAGES"},
        {"IMAGE_STORY_TROPHIES", 1, "IMAGE_TR_BADGE11_TROPHY_CHALLENGES"},
        {"IMAGE_STORY_TROPHIES", 2, "IMAGE_TR_BADGE12_TROPHY_GRANDMASTER"},
        {"IMAGE_STORY_TROPHIES", 3, "IMAGE_DLG_TROPHY_ACED"},
        // The second edition's cels as the progress trophies name them: the adventure, the
        // challenges, the cleared levels, the aced levels.
        {"IMAGE_STORY_TROPHIES_VOVOZE", 0, "IMAGE_TR_VOVOZE_ADV"},
        {"IMAGE_STORY_TROPHIES_VOVOZE", 1, "IMAGE_TR_VOVOZE_MASTER2"},
        {"IMAGE_STORY_TROPHIES_VOVOZE", 2, "IMAGE_TR_VOVOZE_MASTER3"},
        {"IMAGE_STORY_TROPHIES_VOVOZE", 3, "IMAGE_TR_VOVOZE_MASTER1"},
    };
    // Two points of the cup, in its light and in its shade.
    const double kPoints[][2] = {{0.4, 0.2}, {0.36, 0.42}};
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(std::string(row.mStory) + " cel " + std::to_string(row.mCel) + " and " + row.mAward);
        for (const auto& point : kPoints)
        {
            const uint32_t story = CelPixel(row.mStory, row.mCel, point[0], point[1]);
            const uint32_t award = CelPixel(row.mAward, 0, point[0], point[1]);
            ASSERT_EQ(story >> 24, 0xFFu) << "no cup at the point in the ending's trophy";
            ASSERT_EQ(award >> 24, 0xFFu) << "no cup at the point in the award";
            EXPECT_TRUE(CupAlike(story, award)) << std::hex << story << " against " << award;
        }
    }
}

} // namespace
} // namespace Veze::Content
