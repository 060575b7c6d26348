// The challenge picker with the generated font and catalogue: each page's title, written centred
// over its row, stays within the row's thumbnails.
#include "framework/graphics/Font.h"
#include "framework/util/StringUtil.h"
#include "game/data/LevelProgress.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/LayoutConstants.h"
#include "tests/tools/content/LoadedBundle.h"
#include "tools/levels/Cast.h"

#include <gtest/gtest.h>

#include <string>

namespace Veze::Test
{
namespace
{

// The characters by the cast's names, as the character catalogue numbers them.
class CastProgress : public LevelProgress
{
public:
    int GetMaxLevel() const override { return 0; }
    bool OnMaxLevel() const override { return false; }
    int GetCurLevel() const override { return 0; }
    LevelInfo* GetCurLevelInfo() const override { return nullptr; }
    void IncLevel(int) override {}
    int GetMaxUnlockedCharacter() const override { return 0; }
    int GetCharacterIdByName(const std::wstring& name) const override
    {
        for (size_t id = 0; id < Content::kCast.size(); ++id)
            if (StringToWString(Content::kCast[id].mName) == name)
                return static_cast<int>(id);
        return -1;
    }
};

class ChallengePickerLayout : public LoadedBundle
{
protected:
    void SetUp() override { LoadAll(); }
};

TEST_F(ChallengePickerLayout, EachPagesTitleStaysOverItsThumbnails)
{
    ASSERT_NE(FONT_CAPTION, nullptr);
    CastProgress progress;
    TrophyMgr trophies(&progress);
    testing::internal::CaptureStdout();
    trophies.ReadConfig(kBundle + "levels/trophy.cfg");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(trophies.mPages.size(), 20u);
    const int thumbnails = 5 * TROPHY_SCR_THUMB_W + 4 * TROPHY_SCR_THUMB_GAP_W;
    for (const TrophyPage& page : trophies.mPages)
        EXPECT_LE(FONT_CAPTION->StringWidth(page.mName), thumbnails) << WStringToString(page.mName);
}

} // namespace
} // namespace Veze::Test
