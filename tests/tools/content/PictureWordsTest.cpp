// The words painted into pictures say what the game's own tables say: the Lucky Spin's power
// label names, in each cel, the power the wheel shows that cel for; the free-ball plate's rows
// show the shot scores that earn a free ball, in the order the interface picks the rows; each
// finale bucket's planks show the score the board picks them for; the fever meter's tags name
// the score multipliers in the order the rules reach them.
#include "game/board/Hole.h"
#include "game/data/NameTables.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/LogicMgr.h"
#include "tools/content/Cast.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

std::vector<std::string> Words(const ImageSpec& spec)
{
    std::vector<std::string> words;
    std::istringstream in(spec.mLabel);
    for (std::string word; std::getline(in, word, '|');)
        words.push_back(word);
    return words;
}

// The power type the game's character catalogue reads for a catalogue power name.
int PowerTypeNamed(const std::string& name)
{
    for (int type = 0; type < NUM_POWERUPS; ++type)
        if (std::wstring(name.begin(), name.end()) == powerup_names[type])
            return type;
    return -1;
}

TEST(PictureWords, EachCelOfTheSpinLabelNamesThePowerTheWheelShowsItFor)
{
    for (const char* id : {"IMAGE_SPIN_RANDOMTEXT", "IMAGE_SPIN_RANDOMTEXTON"})
    {
        SCOPED_TRACE(id);
        const ImageSpec& spec = ImageSpecOf(id);
        const std::vector<std::string> words = Words(spec);
        ASSERT_EQ(spec.mCols, 1);
        ASSERT_EQ(int(words.size()), spec.mRows);
        std::vector<int> named(words.size(), 0);
        // Every power the wheel can offer: each character's but the wheel's own.
        for (const CastMember& member : kCast)
        {
            const int type = PowerTypeNamed(member.mPower);
            ASSERT_GT(type, 0) << member.mPower;
            if (type == POWERUP_LUCKYSPIN)
                continue;
            const int cel = SlotMachineDialog::PowerCelForType(type);
            ASSERT_LT(cel, int(words.size())) << member.mPower;
            EXPECT_EQ(words[size_t(cel)], member.mPowerText) << "cel " << cel;
            ++named[size_t(cel)];
        }
        // No two powers share a cel (a power without a cel would show the first one).
        for (size_t cel = 0; cel < named.size(); ++cel)
            EXPECT_EQ(named[cel], 1) << "cel " << cel;
    }
}

TEST(PictureWords, TheFreeBallPlatesRowsShowTheScoresThatEarnAFreeBall)
{
    const ImageSpec& spec = ImageSpecOf("IMAGE_INT_FBPOINTS");
    const std::vector<std::string> words = Words(spec);
    ASSERT_EQ(spec.mRows, int(std::size(kExtraBallThresholds)));
    ASSERT_EQ(spec.mCols, 2);
    ASSERT_EQ(int(words.size()), spec.mRows * spec.mCols);
    for (int row = 0; row < spec.mRows; ++row)
    {
        const int points = kExtraBallThresholds[row];
        const std::string shown =
            std::to_string(points / 1000) + "," + std::to_string(points % 1000 + 1000).substr(1);
        for (int col = 0; col < spec.mCols; ++col)
            EXPECT_EQ(words[size_t(row * spec.mCols + col)], shown) << "row " << row << ", column " << col;
    }
}

TEST(PictureWords, EachBonusHolesPlanksShowTheScoreTheBoardPicksThemFor)
{
    const int count = int(std::size(kBonusHoleScores));
    // The lit twins' ids end where the plain planks' begin: one of each per score.
    ASSERT_EQ(IMAGE_BONUS_00_100000LIGHT_ID + count, IMAGE_BONUS_05_100000_ID);
    for (int i = 0; i < count; ++i)
    {
        const int points = kBonusHoleScores[i];
        const std::string shown =
            std::to_string(points / 1000) + "," + std::to_string(points % 1000 + 1000).substr(1);
        for (const int id : {IMAGE_BONUS_05_100000_ID + i, IMAGE_BONUS_00_100000LIGHT_ID + i})
        {
            SCOPED_TRACE(GetStringIdById(id));
            const ImageSpec& spec = ImageSpecOf(GetStringIdById(id));
            EXPECT_EQ(Words(spec), std::vector<std::string>{shown});
        }
    }
}

TEST(PictureWords, TheFeverMetersTagsNameTheMultipliersInTheOrderTheRulesReachThem)
{
    for (const char* id : {"IMAGE_INT_FEVERBARS", "IMAGE_INT_FEVERBARLITES"})
    {
        SCOPED_TRACE(id);
        const ImageSpec& spec = ImageSpecOf(id);
        const std::vector<std::string> words = Words(spec);
        ASSERT_EQ(spec.mRows, 1);
        ASSERT_EQ(spec.mCols, int(std::size(kScoreMultSteps)));
        ASSERT_EQ(int(words.size()), spec.mCols);
        for (int cel = 0; cel < spec.mCols; ++cel)
            EXPECT_EQ(words[size_t(cel)], "x" + std::to_string(kScoreMultSteps[cel].mMult)) << "cel " << cel;
    }
}

} // namespace
} // namespace Veze::Content
