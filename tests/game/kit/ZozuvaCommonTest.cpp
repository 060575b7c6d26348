// Game helpers: stages and characters in both editions, their colours, the name character test,
// player-name texts, the random float and the small maths helpers.
#include "game/kit/ZozuvaCommon.h"

#include "framework/util/MTRand.h"
#include "game/kit/GameUtil.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

// The same stage can give another character in another pack: stage 10 gives 11 in pack 0 and 10 in
// pack 1. A stage below zero, stage 11 in pack 0 and the unknown pack 2 fall back to character 0.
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

TEST(ZozuvaCommonTest, StageForCharacterInvertsTheSecondEditionAndGivesZeroOutsideIt)
{
    // Coming back to the same number for each stage from 0 to 11 also proves that no two of them
    // share a character in pack 1.
    for (int stage = 0; stage <= 11; ++stage)
        EXPECT_EQ(GetStageForCharacter(GetCharacterForStage(stage, 1)), stage) << stage;
    EXPECT_EQ(GetStageForCharacter(-1), 0);
    EXPECT_EQ(GetStageForCharacter(12), 0);
}

TEST(ZozuvaCommonTest, StageColoursFollowTheEditionsOrderAndCharacterColoursTheirOwn)
{
    EXPECT_EQ(GetColorForStage(2, 1, false), 0x7C2C45);
    // With the last argument true, stage 2 of pack 1 takes the colour that pack 0 gives it. Stages
    // without a colour, such as -1, give white.
    EXPECT_EQ(GetColorForStage(2, 1, true), 0xF3C13E);
    EXPECT_EQ(GetColorForStage(2, 0, false), 0xF3C13E) << "pack 0 keeps the first order";
    EXPECT_EQ(GetColorForStage(11, 0, false), 0xFFFFFF);
    EXPECT_EQ(GetColorForStage(-1, 1, false), 0xFFFFFF);
    EXPECT_EQ(GetColorForStage(9, 0, true), 0xDFF7F9);
    EXPECT_EQ(GetColorForCharacter(9), 0x938F8E) << "differs from stage 9";
    EXPECT_EQ(GetColorForCharacter(11), 0xFFFFFF);
}

TEST(ZozuvaCommonTest, NameCharactersAreDigitsLettersAndTheUpperLatinRange)
{
    for (wchar_t c : {L'0', L'9', L'a', L'Z', wchar_t(192), wchar_t(233), wchar_t(255)})
        EXPECT_TRUE(isalnum(c)) << int(c);
    // The codes sit at the edges of the accepted ranges: '/' comes just before '0', 191 just
    // before 192 and 256 just after 255. The negative value is out of range whether wchar_t is
    // signed or not.
    for (wchar_t c : {L'_', L' ', L'/', wchar_t(191), wchar_t(256), wchar_t(-65)})
        EXPECT_FALSE(isalnum(c)) << int(c);
}

TEST(ZozuvaCommonTest, DefaultPlayerNamesAreLocalizedByTheirFormsTextIdExactlyAsWritten)
{
    Veze::Test::ResetHost();
    Veze::Test::TempDir dir("zozuvacommon");
    Veze::Test::TestApp app(dir.File("prefs"));
    // Only these two ids have a text, so a name that looks up another id, or none, must come back
    // unchanged.
    app.mLocalizedStrings.SetString(471, L"Rechner", true);
    app.mLocalizedStrings.SetString(480, L"Spieler 1", true);
    EXPECT_EQ(GetLocalizedPlayerName(&app, std::string("Computer")), L"Rechner");
    EXPECT_EQ(GetLocalizedPlayerName(&app, VezeString(L"Computer")), L"Computer") << "the wide form's own id";
    EXPECT_EQ(GetLocalizedPlayerName(&app, VezeString(L"Player 1")), L"Spieler 1");
    EXPECT_EQ(GetLocalizedPlayerName(&app, std::string("Player2")), L"Player2") << "no text: the default";
    EXPECT_EQ(GetLocalizedPlayerName(&app, std::string("computer")), L"computer");
    EXPECT_EQ(GetLocalizedPlayerName(&app, std::string("")), L"");
    EXPECT_EQ(GetLocalizedPlayerName(nullptr, std::string("Computer")), L"Computer") << "no application";
    EXPECT_EQ(GetLocalizedPlayerName(nullptr, VezeString(L"Player 1")), L"Player 1");
}

TEST(ZozuvaCommonTest, RandomFloatsAreThousandthSteps)
{
    gCommonMTRand.SRand(7);
    for (int i = 0; i < 200; ++i)
    {
        const float f = GetRandFloat();
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 0.998f);
        // Each value is a whole number divided by 500, from -500 / 500 = -1 to 499 / 500 = 0.998.
        // The comparison allows for float rounding, since 0.002 has no exact binary form.
        EXPECT_FLOAT_EQ(f * 500.0f, std::round(f * 500.0f));
    }
}

TEST(GameUtilTest, ClampsAndModuliNeverGoNegative)
{
    // With the bounds crossed the lower one wins: 5 is below 10, so the result is 10 although the
    // upper bound is 0.
    EXPECT_EQ(ClampRange(5, 10, 0), 10);
    EXPECT_EQ(IntMod(-7, 3), 2);
    EXPECT_EQ(IntMod(-6, 3), 0);
    EXPECT_EQ(IntMod(7, 3), 1);
    // Unlike IntMod, an exact negative multiple gives the modulus itself and not zero, so a caller
    // can't count on a result below 3 here.
    EXPECT_FLOAT_EQ(FloatMod(-6.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(FloatMod(-7.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(FloatMod(7.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(dist(0, 0, 3, 4), 5.0f);
    EXPECT_EQ(square(-3), 9);
}

} // namespace
} // namespace Veze
