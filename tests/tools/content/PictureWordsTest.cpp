// The words painted into pictures say what the game's own tables say: the Lucky Spin's power
// label names, in each cel, the power the wheel shows that cel for; each segment of the wheel
// shows the prize the rules pay when it stops there; the free-ball plate's rows show the shot
// scores that earn a free ball, in the order the interface picks the rows; each finale bucket's
// planks show the score the board picks them for; the fever meter's tags name the score
// multipliers in the order the rules reach them.
#include "framework/app/AppPropertyTables.h"
#include "framework/data/PropertiesParser.h"
#include "game/board/Hole.h"
#include "game/data/NameTables.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/rules/BoardFixture.h"
#include "tests/support/SourceRoot.h"
#include "tools/content/ImageRecipes.h"
#include "tools/levels/Cast.h"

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

// The board's rules, with the texts of the bundle's table as the game reads them.
class WheelPrizes : public Veze::Test::BoardFixture
{
protected:
    void SetUp() override
    {
        Veze::Test::BoardFixture::SetUp();
        AppPropertyTables tables(&mApp);
        PropertiesParser parser(&tables);
        ASSERT_TRUE(parser.ParsePropertiesFile(Veze::Test::BundleDir() + "/properties/default.xml"));
    }
    // A level of one peg, its first turn begun.
    void StartLevel()
    {
        const std::vector<PhysObj*> objects = {Veze::Test::NewPeg(300, 200), new Line(0, 0, 0, 560),
                                               new Line(650, 560, 650, 0)};
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("wheel", Veze::Test::LevelBytes(objects))));
        Logic().SpeedTransition();
        Logic().BeginTurn(false);
    }
};

// The wheel stopped on each segment: the rules book one prize, and the notice they show for it
// begins with the word the wheel's picture gives that segment; the segment of the random power
// (whose name the label writes) books neither the hat nor the tripler.
TEST_F(WheelPrizes, EachSegmentOfTheWheelShowsThePrizeTheRulesPay)
{
    const std::vector<std::string> words = Words(ImageSpecOf("IMAGE_SPIN_SPINNER"));
    ASSERT_EQ(words.size(), 4u);
    for (int segment = 0; segment < 4; ++segment)
    {
        SCOPED_TRACE("segment " + std::to_string(segment) + ", " + words[size_t(segment)]);
        StartLevel();
        LogicMgr& logic = Logic();
        logic.mShotPowerHits = 1;
        Ball* ball = new Ball(false);
        ball->SetPos(100, 100);
        mBoard->AddObj(ball);
        PhysObj* peg = logic.mPegs.begin()->get();
        ASSERT_EQ(logic.mHatCharges[0], 0);
        ASSERT_EQ(logic.mTriplerCharges[0], 0);
        const std::list<FloatingText>& notices = mBoard->mFloatingTextMgr->mTexts;
        const size_t shown = notices.size();

        logic.DoSlotMachineResult(SlotMachineDialog::ResultForSegment(segment), ball);
        logic.FinishSlotMachine(ball, peg);
        const std::string& word = words[size_t(segment)];
        if (word == "?")
        {
            EXPECT_EQ(logic.mHatCharges[0] + logic.mTriplerCharges[0], 0);
            continue;
        }
        EXPECT_EQ(logic.mHatCharges[0] + logic.mTriplerCharges[0], 1) << "one prize";
        ASSERT_GT(notices.size(), shown);
        const std::vector<std::string>& lines = notices.back().mSourceLines;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind(word, 0), 0u) << "the notice: " << lines.front();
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
    // The planks of a duel's halved scores that the table has none for.
    for (const int points : kHalvedBonusHoleScores)
        for (const bool lit : {false, true})
        {
            SCOPED_TRACE(testing::Message() << points << (lit ? " lit" : ""));
            const std::string shown = points >= 1000 ? std::to_string(points / 1000) + "," +
                                                           std::to_string(points % 1000 + 1000).substr(1)
                                                     : std::to_string(points);
            EXPECT_EQ(Words(BonusPlankSpec("", points, lit)), std::vector<std::string>{shown});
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
