/*
 * Checks the global layout constants, which scaling multiplies in place, against fixed values and
 * against the text table they come from. The list of constant descriptions ties it together: each
 * entry gives a name, a pointer to the live values, their count and how they scale. Since scaling
 * changes globals for the whole program, the fixture takes a snapshot that each test compares with
 * and that puts the values back afterwards. Some tests spell out their expectations by hand, so a
 * wrong scaling mark in the table does not go unnoticed.
 */
#include "game/kit/LayoutConstants.h"
#include "game/kit/LayoutConstantTable.h"

#include "tests/game/kit/LayoutSnapshot.h"
#include "tests/game/kit/TableSource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Each test starts from the stored values and puts them back afterwards.
class LayoutConstantsTest : public ::testing::Test
{
protected:
    // Reads the live value of one element as a double, whether it is stored as an int or a float,
    // so one comparison serves both.
    static double Value(const LayoutConstantInfo& info, int i)
    {
        return Veze::Test::LayoutSnapshot::Value(info, i);
    }

    Veze::Test::LayoutSnapshot mSnapshot;
    // Refers into the snapshot, so it must stay declared after it. The values lie flat, element
    // after element in the order of the descriptions.
    const std::vector<double>& mStored = mSnapshot.mStored;
};

TEST_F(LayoutConstantsTest, StoredValuesOfThe1024By768Layout)
{
    EXPECT_EQ(SCREEN_WIDTH, 1024);
    EXPECT_EQ(SCREEN_HEIGHT, 768);
    EXPECT_EQ(BOARD_MENU_BUTTON_X, -8);
    EXPECT_EQ(BACKGROUND_IMAGE_WIDTH, 827);
    EXPECT_EQ(RENAME_USER_TEXT_OFFSET_Y, 0);
    EXPECT_EQ(SLOT_MACHINE_LIGHTS_Y[31], 143);
    EXPECT_EQ(SLOT_MACHINE_LIGHTS_Y[39], 17);
    EXPECT_EQ(TROPHY_ROOM_BADGE_LOCATION_XFLIP[6], -1);
    EXPECT_EQ(LOAD_BAR_X_END, 12.5f);
    EXPECT_EQ(CHARACTER_IMAGE_STORY_SCREEN_SCALE[5], 1.25f);
    EXPECT_EQ(PROGRESS_PORTRAIT_HASKEL_SPEECH_Y, -5.0f);

    int floats = 0;
    for (const LayoutConstantInfo& info : gLayoutConstants)
    {
        // Exactly one of the two pointers must be set; it decides the type of the constant.
        EXPECT_NE(info.mInts == nullptr, info.mFloats == nullptr) << info.mName;
        floats += info.mFloats != nullptr;
    }
    // An array counts as one constant here, however many elements it has.
    EXPECT_EQ(LAYOUT_CONSTANT_COUNT, 648);
    EXPECT_EQ(floats, 26);
}

TEST_F(LayoutConstantsTest, DoublingScalesLengthsOnly)
{
    scaleLayoutConstants(2);

    EXPECT_EQ(SCREEN_WIDTH, 2048);
    EXPECT_EQ(BOARD_MENU_BUTTON_X, -16);
    EXPECT_EQ(LOAD_BAR_X_END, 25.0f);
    EXPECT_EQ(RENAME_USER_TEXT_OFFSET_Y, 0);
    EXPECT_EQ(BACKGROUND_IMAGE_WIDTH, 827);
    EXPECT_EQ(CHARACTER_IMAGE_STORY_SCREEN_SCALE[0], 1.0f);
    EXPECT_EQ(CHARACTER_IMAGE_STORY_SCREEN_SCALE[5], 1.25f);
    // Indices, flags and tick counts are no lengths, and -1 means "no flipped copy".
    EXPECT_EQ(BUTTON_BLUE_INDEX, 1);
    EXPECT_EQ(FLOATING_TEXT_MGR_ARROW_UP, 1);
    EXPECT_EQ(TROPHY_FADE_IN_DURATION, 400);
    EXPECT_EQ(LOADING_SPAWN_PARTICLES_START, -7);
    EXPECT_EQ(TROPHY_ROOM_BADGE_LOCATION_XFLIP[0], 1586);
    EXPECT_EQ(TROPHY_ROOM_BADGE_LOCATION_XFLIP[6], -1);

    // Written out by name rather than read from the scaling marks, so that a wrongly marked
    // constant fails.
    const std::set<std::string> asStored = {
        // Sizes the layout uses as they are.
        "CHARACTER_IMAGE_STORY_SCREEN_SCALE", "BACKGROUND_IMAGE_WIDTH", "BACKGROUND_IMAGE_HEIGHT",
        "BOARD_FLOATING_TEXT_POS_X", "EFFECT_MGR_NUM_CRACKLES", "EFFECT_MGR_NUM_STREAKS",
        "INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y", "INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG2_Y",
        "INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG3_Y", "INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y",
        "LOGICMGR_STYLESHOT_SCORE_OFFSET_Y", "LOGICMGR_ZID_HIT_TEXT_OFFSET_Y",
        // Indices, flags, tick counts and particle rows.
        "BUTTON_ORANGE_INDEX", "BUTTON_BLUE_INDEX", "BUTTON_PURPLE_INDEX", "RATE_NOTE_FLAG",
        "FLOATING_TEXT_MGR_ARROW_UP", "FLOATING_TEXT_MGR_ARROW_DOWN", "ROCKET_MIN_LIFE",
        "ROCKET_LIFE_MODIFIER", "LOADING_SPAWN_PARTICLES_START", "LOADING_SPAWN_PARTICLES_END",
        "TROPHY_TOP_COUNT", "TROPHY_FADE_IN_DURATION"};
    // Runs on across all constants and elements, in step with the flat list of stored values.
    size_t n = 0;
    for (const LayoutConstantInfo& info : gLayoutConstants)
        for (int i = 0; i < info.mCount; ++i, ++n)
        {
            // In a constant marked for it only the elements equal to -1 stay: 793 becomes 1586
            // beside a -1 that is kept.
            const bool kept = asStored.count(info.mName) != 0 ||
                              (info.mScaling == LayoutScaling::KeepNegativeOne && mStored[n] == -1);
            EXPECT_EQ(Value(info, i), kept ? mStored[n] : 2 * mStored[n]) << info.mName << "[" << i << "]";
        }
}

// Scaling works on the current values, not the stored ones: 1024 doubled twice is 4096, and a
// factor of 1 leaves that instead of going back to 1024.
TEST_F(LayoutConstantsTest, EachScalingMultipliesAgain)
{
    scaleLayoutConstants(2);
    scaleLayoutConstants(2);
    EXPECT_EQ(SCREEN_WIDTH, 4096);
    EXPECT_EQ(BUTTON_BLUE_INDEX, 1);
    scaleLayoutConstants(1);
    EXPECT_EQ(SCREEN_WIDTH, 4096);
}

// The compiled constants are those of the table they are generated from, values and marks.
TEST_F(LayoutConstantsTest, MatchesItsTableSource)
{
    // Looked up by name, so the order of the table's rows does not matter.
    std::map<std::string, const LayoutConstantInfo*> byName;
    for (const LayoutConstantInfo& info : gLayoutConstants)
        byName[info.mName] = &info;

    std::istringstream table(Veze::Test::ReadTableSource("layout_constants.txt"));
    std::string line;
    int rows = 0;
    while (std::getline(table, line))
    {
        if (line.empty() || line[0] == '#' || line[0] == '[')
            continue;
        std::istringstream row(line);
        std::string head;
        row >> head;
        // An array's name ends at its bracket. Without one, find gives npos and the whole word is
        // taken.
        const std::string name = head.substr(0, head.find('['));
        std::vector<std::string> words;
        for (std::string w; row >> w;)
            words.push_back(w);
        // A row may end in a mark after its values. No mark means scaled, and both "unscaled" and
        // "kept" stand for values left as stored.
        LayoutScaling scaling = LayoutScaling::Scaled;
        if (words.back() == "unscaled" || words.back() == "kept")
            scaling = LayoutScaling::AsStored;
        else if (words.back() == "sentinel")
            scaling = LayoutScaling::KeepNegativeOne;
        // The mark has to go before the count is compared, or it would be taken for one more
        // value.
        if (scaling != LayoutScaling::Scaled)
            words.pop_back();

        ASSERT_EQ(byName.count(name), 1u) << line;
        const LayoutConstantInfo& info = *byName[name];
        EXPECT_EQ(info.mScaling, scaling) << line;
        ASSERT_EQ(info.mCount, static_cast<int>(words.size())) << line;
        for (int i = 0; i < info.mCount; ++i)
        {
            // A decimal point in the table is what makes a constant a float, so -5.0 must keep its
            // ".0".
            EXPECT_EQ(info.mFloats != nullptr, words[i].find('.') != std::string::npos) << line;
            // The comparison is exact, so a float's decimals must be ones a float can hold, like
            // 12.5 or 1.25; 0.1 would differ from its double.
            EXPECT_EQ(Value(info, i), std::stod(words[i])) << line;
        }
        ++rows;
    }
    // The lookups above catch rows without a constant; the count catches constants without a row.
    EXPECT_EQ(rows, LAYOUT_CONSTANT_COUNT);
}

} // namespace
} // namespace Veze
