// The stage texts as the generated bundle gives them to the game: each stage's title, story and
// tips speak for the character the stage puts in play (its colour and its power), and what a
// stage says its levels hold, the levels the board loads hold.
#include "tests/tools/levels/LevelFixture.h"
#include "tests/tools/levels/PegColumns.h"

#include "framework/util/StringUtil.h"
#include "game/board/Brick.h"
#include "game/board/Mover.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/StageMgr.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/CharacterMgr.h"
#include "tools/content/LevelBackground.h"
#include "tools/levels/LevelPlan.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <functional>

namespace Veze::Test
{
namespace
{

class BundleFiles : public CatalogueBundle
{
public:
    std::string GetResourcePath(const std::string& relativePath) const override
    {
        const std::string path = kGeneratedBundle + relativePath;
        return std::filesystem::is_regular_file(path) ? path : std::string();
    }
};

// What one level holds, counted from the objects the board loaded (the base level's left out).
struct LevelHolds
{
    int mMovers = 0;    // objects on a path
    int mOrbits = 0;    // pegs circling a centre
    int mSpinners = 0;  // shapes turning in place
    int mSliders = 0;   // shapes sliding to and fro
    int mPendulums = 0; // pegs swinging from a pivot
    int mBricks = 0;
    int mCurvedBricks = 0;
    int mStraightBricks = 0;
    int mMovingBricks = 0;
    int mStillShapes = 0;    // solid shapes that do not move
    int mSparkles = 0;       // particle glows
    int mSwayingColumns = 0; // 1 where columns of still pegs sway like reeds
    int mNightSky = 0;       // 1 where the level stands over a night sky
};

class StageTextTest : public GeneratedLevelFixture
{
protected:
    void SetUp() override
    {
        GeneratedLevelFixture::SetUp();
        SetImageMgr(&mPictures);
        SetCatalogueBundle(&mBundle);
        testing::internal::CaptureStdout();
        mApp.Characters().ReadConfig(kGeneratedBundle + "characters/1024x768/characters.cfg");
        mStages.ReadConfig(kGeneratedBundle + "levels/stages.cfg");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(mStages.mStages.size(), 23u);
    }
    void TearDown() override
    {
        SetCatalogueBundle(nullptr);
        SetImageMgr(nullptr);
        GeneratedLevelFixture::TearDown();
    }

    // The stage's level NUMBER (from 0) as the board loads it.
    LevelHolds Holds(int stage, int level)
    {
        const std::string name = mStages.GetStageInfo(stage)->mLevels[level]->mLevelName;
        LevelHolds holds;
        std::vector<VezeVector2> still;
        EXPECT_TRUE(mBoard->LoadLevel(LevelFile(StringToLower(name)))) << name;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        {
            if (obj->mBaseObj)
                continue;
            const Mover* mover = obj->mMover.get();
            const int type = mover != nullptr ? std::abs(mover->mType) : 0;
            holds.mMovers += mover != nullptr ? 1 : 0;
            if (obj->GetClass() == CLASS_BRICK)
            {
                ++holds.mBricks;
                const bool straight = static_cast<const Brick*>(obj.get())->mBrickType == BRICK_STRAIGHT;
                holds.mCurvedBricks += straight ? 0 : 1;
                holds.mStraightBricks += straight ? 1 : 0;
                holds.mMovingBricks += mover != nullptr ? 1 : 0;
            }
            else if (obj->mKind == KIND_POLY)
            {
                holds.mStillShapes += mover == nullptr ? 1 : 0;
                holds.mSpinners += type == 8 ? 1 : 0;
                holds.mSliders += type == 1 || type == 2 ? 1 : 0;
            }
            else if (obj->mKind == KIND_ZID)
            {
                holds.mOrbits += type == 3 ? 1 : 0;
                holds.mPendulums += type == 14 ? 1 : 0;
                if (mover == nullptr && obj->mZidInfo != nullptr)
                    still.push_back(VezeVector2(obj->GetXPos(), obj->GetYPos()));
            }
            holds.mSparkles += obj->mKind == KIND_EMITTER ? 1 : 0;
        }
        holds.mSwayingColumns = HasSwayingColumns(still) ? 1 : 0;
        const Veze::Levels::LevelPlan* plan = Veze::Levels::FindLevelPlan(StringToLower(name));
        EXPECT_NE(plan, nullptr) << name;
        holds.mNightSky = plan != nullptr && Content::IsNight(*plan) ? 1 : 0;
        return holds;
    }

    BundleFiles mBundle;
    StageMgr mStages;
    NoPictures mPictures;
};

// The words that promise a power, by power.
struct PowerWords
{
    PowerupType mPower;
    std::vector<std::wstring> mWords; // lower case, each matched from a word's start
};
const PowerWords kPowerWords[] = {
    {POWERUP_GUIDE, {L"guide"}},
    {POWERUP_MULTIBALL, {L"multiball", L"second ball", L"two balls", L"split"}},
    {POWERUP_PYRAMID, {L"pyramid"}},
    {POWERUP_SPACEBLAST, {L"space blast", L"blast", L"explo"}},
    {POWERUP_FLIPPERS, {L"flipper"}},
    {POWERUP_SPOOKYBALL, {L"spooky", L"ghost", L"comes back", L"from the top"}},
    {POWERUP_FLOWERPOWER, {L"flower", L"bloom", L"petal"}},
    {POWERUP_LUCKYSPIN, {L"luck", L"spin", L"the wheel", L"my wheel"}},
    {POWERUP_FIREBALL, {L"fireball", L"burn", L"fire through"}},
    {POWERUP_ZENBALL, {L"zen"}},
    {POWERUP_CHAINLIGHTNING, {L"lightning", L"chain"}},
};

// Whether TEXT (lower case) holds WORD starting a word; WHOLE asks for the word to end there too
// (a name, which may take "'s").
bool Mentions(const std::wstring& text, const std::wstring& word, bool whole)
{
    for (size_t at = text.find(word); at != std::wstring::npos; at = text.find(word, at + 1))
    {
        const size_t end = at + word.size();
        if ((at == 0 || !iswalpha(text[at - 1])) && (!whole || end == text.size() || !iswalpha(text[end])))
            return true;
    }
    return false;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towlower(c));
    return text;
}

// Every text the game shows for a stage: its title, its story texts and its levels' tips.
std::vector<std::wstring> StageTexts(const StageInfo& info)
{
    std::vector<std::wstring> texts;
    for (const std::vector<StoryData>& list : info.mStoryLists)
        if (!list.empty() && !list.front().mText.empty())
            texts.push_back(list.front().mText);
    for (const SmartPtr<LevelInfo>& level : info.mLevels)
        if (!level->mDialogText.empty())
            texts.push_back(level->mDialogText);
    return texts;
}

// The story page and the stage's tips show the stage's character: the texts take its colour
// (the title's number) and promise its power and no other, and name no other character; where
// the player chooses the character, the texts promise no power and name no character.
TEST_F(StageTextTest, EveryStageSpeaksForTheCharacterItPutsInPlay)
{
    const std::vector<CharacterInfo>& cast = mApp.Characters().mCharacters;
    ASSERT_EQ(cast.size(), 11u);
    for (const PowerWords& power : kPowerWords)
        EXPECT_EQ(std::count_if(cast.begin(), cast.end(),
                                [&](const CharacterInfo& c) { return c.mPowerupType == power.mPower; }),
                  1)
            << "one character a power: " << power.mPower;
    int chosen = 0;
    for (int stage = 0; stage < 23; ++stage)
    {
        const bool second = stage >= 11;
        const int character = GetCharacterForStage(second ? stage - 11 : stage, second ? 1 : 0);
        const bool choice = character >= static_cast<int>(cast.size());
        chosen += choice ? 1 : 0;
        const StageInfo& info = *mStages.GetStageInfo(stage);
        SCOPED_TRACE(WStringToString(info.mStoryLists[0].front().mText));
        if (choice)
            EXPECT_LT(info.mStoryLists[0].front().mNum, 0) << "no speaker where the player chooses";
        else
            EXPECT_EQ(info.mStoryLists[0].front().mNum, character) << "the speaker";
        for (const std::wstring& shown : StageTexts(info))
        {
            const std::wstring text = Lower(shown);
            for (int other = 0; other < static_cast<int>(cast.size()); ++other)
            {
                if (other == character)
                    continue;
                EXPECT_FALSE(Mentions(text, Lower(cast[other].mName), true))
                    << WStringToString(cast[other].mName) << " in: " << WStringToString(shown);
                for (const PowerWords& power : kPowerWords)
                    if (power.mPower == cast[other].mPowerupType)
                        for (const std::wstring& word : power.mWords)
                            EXPECT_FALSE(Mentions(text, word, false))
                                << WStringToString(word) << " (" << WStringToString(cast[other].mName)
                                << "'s power) in: " << WStringToString(shown);
            }
        }
    }
    EXPECT_EQ(chosen, 2) << "each edition's last stage";
}

// What a stage's texts say its levels hold, the levels the board loads hold: a story's claim on
// the stage's five levels, a level's tip on the level it shows over, and a tip that speaks of
// the whole stage ("on the coast", "here") on all five.
TEST_F(StageTextTest, WhatATextSaysItsLevelsHoldTheyHold)
{
    using Levels = std::vector<LevelHolds>;
    using Test = std::function<bool(const Levels&)>;
    const auto every = [](int LevelHolds::*what) -> Test
    {
        return [what](const Levels& l)
        { return std::all_of(l.begin(), l.end(), [&](auto& h) { return h.*what > 0; }); };
    };
    const auto some = [](int LevelHolds::*what) -> Test
    {
        return [what](const Levels& l)
        { return std::any_of(l.begin(), l.end(), [&](auto& h) { return h.*what > 0; }); };
    };
    // At least LEAST of the levels, so many that the claim speaks for the stage.
    const auto atLeast = [](long least, int LevelHolds::*what) -> Test
    {
        return [least, what](const Levels& l)
        { return std::count_if(l.begin(), l.end(), [&](auto& h) { return h.*what > 0; }) >= least; };
    };
    const auto none = [](int LevelHolds::*what) -> Test
    {
        return [what](const Levels& l)
        { return std::none_of(l.begin(), l.end(), [&](auto& h) { return h.*what > 0; }); };
    };
    const auto both = [](Test a, Test b) -> Test { return [a, b](const Levels& l) { return a(l) && b(l); }; };
    const auto either = [](Test a, Test b) -> Test
    { return [a, b](const Levels& l) { return a(l) || b(l); }; };
    // The claim's level: a tip's (from 1), kStory for the stage's story, or kStageTip for the
    // first level's tip where it speaks of the whole stage.
    constexpr int kStory = 0;
    constexpr int kStageTip = -1;
    struct Claim
    {
        int mStage;
        int mLevel;
        const wchar_t* mClaim;
        Test mHolds;
    };
    const Claim claims[] = {
        {3, kStory, L"Things start to move here", every(&LevelHolds::mMovers)},
        {3, 1, L"Moving shapes keep their rhythm",
         either(some(&LevelHolds::mSpinners), some(&LevelHolds::mSliders))},
        {4, 1, L"Circling pegs come back", some(&LevelHolds::mOrbits)},
        {5, kStory, L"Bricks curve like the moon", atLeast(3, &LevelHolds::mCurvedBricks)},
        {5, 1, L"Bricks light up just like pegs", some(&LevelHolds::mBricks)},
        {6, kStory, L"Sparks fly over the fields", every(&LevelHolds::mSparkles)},
        {9, 1, L"watch the movers", some(&LevelHolds::mMovers)},
        {11, kStageTip, L"Nothing moves on the coast", none(&LevelHolds::mMovers)},
        {12, kStory, L"Bubbles lift, currents loop",
         both(some(&LevelHolds::mSliders), some(&LevelHolds::mOrbits))},
        {12, 1, L"Pegs circle round and round", some(&LevelHolds::mOrbits)},
        {13, kStory, L"The sun beats down on the dunes", none(&LevelHolds::mNightSky)},
        {13, 1, L"A shape turns under the arch", some(&LevelHolds::mSpinners)},
        {14, kStory, L"Time your shots to the sun dial", some(&LevelHolds::mSpinners)},
        {14, kStageTip, L"Bricks join the pegs here", every(&LevelHolds::mBricks)},
        {15, kStory, L"Gears turn and pistons slide",
         both(some(&LevelHolds::mSpinners), some(&LevelHolds::mSliders))},
        {15, 1, L"Some bricks rock to and fro", some(&LevelHolds::mMovingBricks)},
        {16, 1, L"Gears turn and bricks rock",
         both(some(&LevelHolds::mSpinners), some(&LevelHolds::mMovingBricks))},
        {17, kStory, L"Reeds sway", some(&LevelHolds::mSwayingColumns)},
        {18, kStory, L"Lanterns flicker", every(&LevelHolds::mSparkles)},
        {19, kStory, L"Kites and balloons drift by", every(&LevelHolds::mMovers)},
        {20, 1, L"Watch every moving part", some(&LevelHolds::mMovers)},
        {21, kStory, L"Stars are forged here", every(&LevelHolds::mNightSky)},
        {22, kStory, L"The sky turns like a clock", some(&LevelHolds::mSpinners)},
    };
    for (const Claim& claim : claims)
    {
        const StageInfo& info = *mStages.GetStageInfo(claim.mStage);
        std::vector<std::wstring> texts;
        if (claim.mLevel == kStory)
        {
            for (const std::vector<StoryData>& list : info.mStoryLists)
                if (!list.empty() && !list.front().mText.empty())
                    texts.push_back(list.front().mText);
        }
        else
            texts.push_back(info.mLevels[static_cast<size_t>(std::max(claim.mLevel, 1) - 1)]->mDialogText);
        ASSERT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::wstring& text)
                                { return text.find(claim.mClaim) != std::wstring::npos; }))
            << claim.mStage << ", level " << claim.mLevel << " says: " << WStringToString(claim.mClaim);
        Levels levels;
        for (int level = 0; level < 5; ++level)
            if (claim.mLevel == kStory || claim.mLevel == kStageTip || claim.mLevel == level + 1)
                levels.push_back(Holds(claim.mStage, level));
        EXPECT_TRUE(claim.mHolds(levels))
            << claim.mStage << ", level " << claim.mLevel << ": " << WStringToString(claim.mClaim);
    }
}

// A level whose name promises a moving part or a bridge of bricks holds it as the board loads it.
TEST_F(StageTextTest, ALevelHoldsWhatItsNamePromises)
{
    const struct
    {
        const wchar_t* mName;
        int LevelHolds::*mHolds;
    } promises[] = {
        {L"Final Orbit", &LevelHolds::mOrbits},
        {L"Pendulum Park", &LevelHolds::mPendulums},
        {L"Brick Bridge", &LevelHolds::mStraightBricks},
    };
    for (const auto& promise : promises)
    {
        int found = 0;
        for (int stage = 0; stage < 23; ++stage)
            for (int level = 0; level < 5; ++level)
                if (mStages.GetStageInfo(stage)->mLevels[level]->mDisplayName == promise.mName)
                {
                    ++found;
                    EXPECT_GT(Holds(stage, level).*promise.mHolds, 0) << WStringToString(promise.mName);
                }
        EXPECT_EQ(found, 1) << WStringToString(promise.mName);
    }
}

} // namespace
} // namespace Veze::Test
