// The generated stage and challenge catalogues load through the real readers with no error,
// hold both editions' counts, and name only levels and characters that exist.
#include "tests/tools/levels/LevelFixture.h"

#include "framework/util/StringUtil.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/rules/CharacterMgr.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <set>

namespace Veze::Test
{
namespace
{

class GeneratedBundle : public CatalogueBundle
{
public:
    std::string GetResourcePath(const std::string& relativePath) const override
    {
        const std::string path = kGeneratedBundle + relativePath;
        return std::filesystem::is_regular_file(path) ? path : std::string();
    }
};

class LevelCatalogueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetCatalogueBundle(&mBundle);
        mSavedBundleDir = GetHostServices().mBundleDir;
        GetHostServices().mBundleDir = kGeneratedBundle;
        testing::internal::CaptureStdout();
        mApp.Characters().ReadConfig(kGeneratedBundle + "characters/1024x768/characters.cfg");
        mStages.ReadConfig(kGeneratedBundle + "levels/stages.cfg");
        mTrophies.ReadConfig(kGeneratedBundle + "levels/trophy.cfg");
        mOutput = testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        SetCatalogueBundle(nullptr);
        GetHostServices().mBundleDir = mSavedBundleDir;
    }

    GeneratedBundle mBundle;
    DaraduvovApp mApp;
    StageMgr mStages;
    TrophyMgr mTrophies{&mApp};
    std::string mOutput;
    std::string mSavedBundleDir;
};

TEST_F(LevelCatalogueTest, StagesHoldBothEditionsWithStoriesAndTips)
{
    EXPECT_EQ(mOutput, "");
    ASSERT_EQ(mStages.mStages.size(), 23u);
    std::set<std::string> names;
    for (int stage = 0; stage < 23; ++stage)
    {
        const StageInfo& info = *mStages.GetStageInfo(stage);
        ASSERT_EQ(info.mLevels.size(), 5u) << stage;
        ASSERT_FALSE(info.mStoryLists[0].empty()) << stage;
        EXPECT_FALSE(info.mStoryLists[0][0].mText.empty());
        EXPECT_GE(info.mStoryLists[0][0].mNum, 0);
        EXPECT_LT(info.mStoryLists[0][0].mNum, static_cast<int>(mApp.Characters().mCharacters.size()));
        // The story page's texts (lists 1 to 4 by the player's adventure wins in the first edition,
        // two pages in the second) tell the stage's story before it is played.
        const size_t pages = stage < 11 ? 4 : 2;
        for (size_t list = 1; list <= pages; ++list)
        {
            ASSERT_FALSE(info.mStoryLists[list].empty()) << stage << " list " << list;
            const std::wstring& text = info.mStoryLists[list][0].mText;
            EXPECT_FALSE(text.empty()) << stage << " list " << list;
            EXPECT_EQ(text.find(L"finished"), std::wstring::npos) << stage << " list " << list;
        }
        for (const SmartPtr<LevelInfo>& level : info.mLevels)
        {
            names.insert(StringToLower(level->mLevelName));
            EXPECT_FALSE(level->mDisplayName.empty());
            EXPECT_NE(level->mDisplayName, StringToWString(level->mLevelName)) << "a name of its own";
            EXPECT_GT(level->mAceScore, 0);
        }
        EXPECT_FALSE(info.mLevels.front()->mDialogText.empty());
        // The first stage of each edition: each of the first four levels' dialogs has a line of
        // its own, beside the picture of what the level brings in (the first two after their help
        // pages), so that every instructions picture is shown.
        if (stage == 0 || stage == 11)
        {
            std::set<std::wstring> lines;
            for (size_t level = 0; level < 4; ++level)
            {
                EXPECT_FALSE(info.mLevels[level]->mDialogText.empty()) << stage << " level " << level;
                lines.insert(info.mLevels[level]->mDialogText);
            }
            EXPECT_EQ(lines.size(), 4u) << stage;
        }
    }
    EXPECT_EQ(names.size(), 115u) << "level names are unique case-insensitively";
    EXPECT_EQ(mStages.GetNumLevels(), 115);
    // The credits page shows the records after the one-space marker, headings numbered 1, more
    // lines than its area holds at once so that they scroll.
    const std::vector<StoryData>& credits = mStages.GetStageInfo(10)->mStoryLists[1];
    const auto marker = std::find_if(credits.begin(), credits.end(),
                                     [](const StoryData& line) { return line.mText == L" "; });
    ASSERT_NE(marker, credits.end()) << "the credits' marker";
    const std::vector<StoryData> lines(marker + 1, credits.end());
    EXPECT_GE(lines.size(), 30u);
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const StoryData& line) { return line.mNum == 1; }));
    EXPECT_TRUE(
        std::none_of(lines.begin(), lines.end(), [](const StoryData& line) { return line.mText == L" "; }));
    EXPECT_GE(mStages.mTips.size(), 5u);
}

// The story page types its texts one after the other as one text: the first edition one of its
// four by the player's wins, the second edition its story and then its second text.
TEST_F(LevelCatalogueTest, EveryStoryPageReadsAsOneText)
{
    const auto pageTexts = [this](int stage)
    {
        const StageInfo& info = *mStages.GetStageInfo(stage);
        std::vector<std::wstring> texts;
        if (stage < 11)
        {
            for (size_t list = 1; list <= 4; ++list)
                texts.push_back(info.mStoryLists[list][0].mText);
        }
        else
        {
            EXPECT_FALSE(info.mStoryLists[2][0].mText.empty()) << stage << ": the second text";
            texts.push_back(info.mStoryLists[1][0].mText + info.mStoryLists[2][0].mText);
        }
        return texts;
    };
    for (int stage = 0; stage < 23; ++stage)
    {
        for (const std::wstring& text : pageTexts(stage))
        {
            ASSERT_FALSE(text.empty()) << stage;
            EXPECT_FALSE(iswspace(text.front()) || iswspace(text.back())) << stage;
            EXPECT_EQ(text.find(L"  "), std::wstring::npos) << stage;
            // A sentence's end is followed by a space before the next word.
            for (size_t i = 0; i + 1 < text.size(); ++i)
            {
                if (text[i] == L'.' || text[i] == L'!' || text[i] == L'?')
                    EXPECT_FALSE(iswalpha(text[i + 1])) << stage << ": " << WStringToString(text);
            }
        }
    }
}

TEST_F(LevelCatalogueTest, EachEditionsEndingPageHasCreditsForEveryAward)
{
    // The ending page shows list 0 to 3 of the edition's last stage from its second record on:
    // a greeting, the player's name, the trophy's picture, then the credits.
    for (const int stage : {10, 22})
    {
        const StageInfo& info = *mStages.GetStageInfo(stage);
        for (int list = 0; list < 4; ++list)
        {
            const std::vector<StoryData>& records = info.mStoryLists[list];
            ASSERT_GE(records.size(), 30u) << stage << " list " << list;
            const auto has = [&](const wchar_t* text)
            {
                return std::any_of(records.begin() + 1, records.end(),
                                   [&](const StoryData& record) { return record.mText == text; });
            };
            EXPECT_TRUE(has(L"Thanks for playing!")) << stage << " list " << list;
            if (stage != 10 || list != 1) // the credits page's own list has no name or trophy
            {
                EXPECT_TRUE(has(L"@")) << stage << " list " << list;
                EXPECT_TRUE(has(L"$")) << stage << " list " << list;
            }
        }
    }
    // Every other stage keeps only its title record in list 0.
    for (int stage = 0; stage < 23; ++stage)
    {
        if (stage != 10 && stage != 22)
        {
            EXPECT_EQ(mStages.GetStageInfo(stage)->mStoryLists[0].size(), 1u) << stage;
        }
    }
}

TEST_F(LevelCatalogueTest, ChallengesHoldBothEditionsAndNameWhatExists)
{
    EXPECT_EQ(mOutput, "");
    ASSERT_EQ(mTrophies.mPages.size(), 20u);
    EXPECT_EQ(mTrophies.GetNumTrophies(), 100) << "ids are unique";
    const int characters = static_cast<int>(mApp.Characters().mCharacters.size());
    const auto known = [characters](int id) { return (id >= 0 && id < characters) || id == -2 || id == 11; };
    int page = 0;
    bool powers = false, opponents = false;
    for (const TrophyPage& p : mTrophies.mPages)
    {
        ASSERT_EQ(p.mTrophies.size(), 5u) << page;
        for (const SmartPtr<TrophyInfo>& t : p.mTrophies)
        {
            EXPECT_NE(t->mId, 0);
            EXPECT_EQ(t->mLevelPackVovoze, page < 8 ? 0 : 1) << page;
            EXPECT_FALSE(t->mLevels.empty());
            EXPECT_FALSE(t->mDesc.empty());
            for (int id : t->mCharacters)
                EXPECT_TRUE(known(id)) << id;
            for (const OpponentInfo& o : t->mOpponents)
                EXPECT_TRUE(known(o.mCharacterId)) << o.mCharacterId;
            opponents = opponents || !t->mOpponents.empty();
            for (int count : t->mPowerupCounts)
                powers = powers || count > 0;
        }
        ++page;
    }
    EXPECT_TRUE(powers && opponents);
}

// A run of several levels with lives to spend resets its score at each level, so that each level
// must be cleared and a lost one costs a life. One whose score counts over the run (ScoreReset
// off) decides only at its last level: it has one life, and its text says how the score counts.
TEST_F(LevelCatalogueTest, ARunOfSeveralLevelsWithLivesMakesEachLevelCount)
{
    int runsWithLives = 0;
    for (const TrophyPage& p : mTrophies.mPages)
        for (const SmartPtr<TrophyInfo>& t : p.mTrophies)
        {
            if (t->mLevels.size() < 2)
                continue;
            const std::string desc = WStringToString(t->mDesc);
            if (t->mLives > 1)
            {
                ++runsWithLives;
                EXPECT_TRUE(t->mScoreReset) << t->mId << " " << desc;
            }
            if (!t->mScoreReset)
            {
                EXPECT_LE(t->mLives, 1) << t->mId << " " << desc;
                EXPECT_NE(desc.find("score counts over the run"), std::string::npos) << t->mId << " " << desc;
            }
        }
    EXPECT_GT(runsWithLives, 0) << "the catalogue's runs of several levels";
}

} // namespace
} // namespace Veze::Test
