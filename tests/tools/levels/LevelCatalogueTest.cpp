// The generated stage and challenge catalogues load through the real readers with no error,
// hold both editions' counts, and name only levels and characters that exist.
#include "tests/tools/levels/LevelFixture.h"

#include "framework/app/AppPropertyTables.h"
#include "framework/data/PropertiesParser.h"
#include "framework/util/StringUtil.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/NameTables.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <numeric>
#include <regex>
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
        // The speaker, a character of the cast, or none (-1) where the player chooses the character.
        EXPECT_GE(info.mStoryLists[0][0].mNum, -1);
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
    // a greeting, the player's name, the trophy's picture, then the credits. The first edition's
    // list 1 is the credits page's too, which shows only what follows its one-space marker: the
    // greeting, the name and the trophy stand before it.
    for (const int stage : {10, 22})
    {
        const StageInfo& info = *mStages.GetStageInfo(stage);
        std::set<std::wstring> greetings;
        for (int list = 0; list < 4; ++list)
        {
            SCOPED_TRACE(std::to_string(stage) + " list " + std::to_string(list));
            const std::vector<StoryData>& records = info.mStoryLists[list];
            ASSERT_GE(records.size(), 30u);
            EXPECT_FALSE(records[1].mText.empty() || records[1].mText == L" ") << "a greeting";
            greetings.insert(records[1].mText);
            EXPECT_EQ(records[2].mText, L"@");
            EXPECT_EQ(records[3].mText, L"$");
            EXPECT_TRUE(std::any_of(records.begin() + 4, records.end(),
                                    [](const StoryData& record)
                                    { return record.mText == L"Thanks for playing!"; }));
        }
        EXPECT_EQ(greetings.size(), 4u) << stage << ": each award its own greeting";
    }
    const std::vector<StoryData>& credits = mStages.GetStageInfo(10)->mStoryLists[1];
    const auto marker = std::find_if(credits.begin(), credits.end(),
                                     [](const StoryData& line) { return line.mText == L" "; });
    ASSERT_NE(marker, credits.end());
    EXPECT_EQ(marker - credits.begin(), 4) << "the credits page starts after the trophy";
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

// Each edition's lock notice counts the challenges the catalogue gives that edition, read from the
// bundle's text table as the game reads it.
TEST_F(LevelCatalogueTest, EachEditionsLockNoticeCountsItsChallenges)
{
    AppPropertyTables tables(&mApp);
    PropertiesParser parser(&tables);
    ASSERT_TRUE(parser.ParsePropertiesFile(kGeneratedBundle + "properties/default.xml"));
    int challenges[2] = {0, 0};
    for (const TrophyPage& p : mTrophies.mPages)
        for (const SmartPtr<TrophyInfo>& t : p.mTrophies)
            ++challenges[t->mLevelPackVovoze == 1 ? 1 : 0];
    const std::regex count("This mode presents ([0-9]+) challenges");
    for (const auto& [id, pack] : {std::pair{720, 1}, std::pair{721, 0}})
    {
        const std::string text = WStringToString(mApp.GetLocalizedString(id, VezeString()));
        SCOPED_TRACE(text);
        ASSERT_NE(text.find(pack == 1 ? "EDITION II " : "EDITION I "), std::string::npos);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, count));
        EXPECT_GT(challenges[pack], 0);
        EXPECT_EQ(std::stoi(m[1].str()), challenges[pack]) << "text " << id;
    }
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

// What a challenge's text promises, read against the terms the rules take from its record: each
// row names a rule, the challenges it applies to (found by their fields) and what their text must
// then say.
class ChallengeTextTest : public LevelCatalogueTest
{
protected:
    void SetUp() override
    {
        LevelCatalogueTest::SetUp();
        ASSERT_TRUE(mApp.LoadProperties());
    }

    // A text as the game shows it, without a notice's closing exclamation mark.
    std::string Shown(int id, const char* english) const
    {
        std::string text = LocText(&mApp, id, english);
        while (!text.empty() && text.back() == '!')
            text.pop_back();
        return text;
    }
    std::string CharacterName(int id)
    {
        return WStringToString(mApp.Characters().GetCharacterInfoSafe(id)->mName);
    }
    static bool IsDuel(TrophyInfo& t)
    {
        for (size_t level = 0; level < t.mLevels.size(); ++level)
        {
            const OpponentInfo* opponent = t.GetOpponentInfo(static_cast<int>(level));
            if (opponent != nullptr && opponent->mCharacterId >= 0)
                return true;
        }
        return false;
    }
    static bool Holds(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }
    static std::string Lower(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    std::vector<TrophyInfo*> All()
    {
        std::vector<TrophyInfo*> all;
        for (const TrophyPage& page : mTrophies.mPages)
            for (const SmartPtr<TrophyInfo>& t : page.mTrophies)
                all.push_back(t.get());
        return all;
    }
};

TEST_F(ChallengeTextTest, EachTextStatesTheTermsTheRulesApply)
{
    struct Rule
    {
        const char* mName;
        std::function<bool(TrophyInfo&)> mApplies;
        std::function<void(TrophyInfo&, const std::string&)> mCheck;
    };
    const Rule rules[] = {
        // Outside a duel the rules count a challenge won only with its level cleared, whatever
        // else it asks (unless it is marked to be won without).
        {"won only with the level cleared", [](TrophyInfo& t) { return !t.mNoForceWin && !IsDuel(t); },
         [](TrophyInfo&, const std::string& desc) { EXPECT_TRUE(Holds(Lower(desc), "clear")) << desc; }},
        {"a score to pass", [](TrophyInfo& t) { return t.mScoreReq > 0; },
         [](TrophyInfo& t, const std::string& desc)
         { EXPECT_TRUE(Holds(desc, "more than " + WStringToString(CommaSeperate(t.mScoreReq)))) << desc; }},
        {"every peg to clear", [](TrophyInfo& t) { return t.mClearLevel; },
         [](TrophyInfo&, const std::string& desc) { EXPECT_TRUE(Holds(desc, "every peg")) << desc; }},
        {"goal pegs other than 25", [](TrophyInfo& t) { return t.mNumOrange > 0 && t.mNumOrange != 25; },
         [](TrophyInfo& t, const std::string& desc)
         { EXPECT_TRUE(Holds(desc, std::to_string(t.mNumOrange) + " orange pegs")) << desc; }},
        {"balls to start with", [](TrophyInfo& t) { return t.mBalls > 0; },
         [](TrophyInfo& t, const std::string& desc)
         { EXPECT_TRUE(Holds(desc, std::to_string(t.mBalls) + " balls")) << desc; }},
        // A closed bucket alone would still give the balls of a big shot; the run gives none.
        {"a closed bucket and no free ball",
         [](TrophyInfo& t) { return t.mFreeballCovered || t.mNoFreeballs; },
         [](TrophyInfo& t, const std::string& desc)
         {
             EXPECT_TRUE(t.mFreeballCovered && t.mNoFreeballs) << desc;
             EXPECT_TRUE(Holds(desc, "bucket closed")) << desc;
             EXPECT_TRUE(Holds(Lower(desc), "no free ball")) << desc;
         }},
        // The style shots by the names the game shows as they are made.
        {"style shots to make",
         [](TrophyInfo& t)
         { return std::accumulate(std::begin(t.mStyleShotCounts), std::end(t.mStyleShotCounts), 0) > 0; },
         [this](TrophyInfo& t, const std::string& desc)
         {
             for (int shot = 0; shot < NUM_STYLESHOTS; ++shot)
             {
                 if (t.mStyleShotCounts[shot] == 0)
                     continue;
                 int id = 0;
                 const char* english = nullptr;
                 ASSERT_TRUE(StyleShotTitle(shot, &id, &english)) << shot;
                 EXPECT_TRUE(Holds(desc, Shown(id, english))) << desc;
                 EXPECT_FALSE(Holds(desc, WStringToString(styleshot_names[shot]))) << desc;
             }
         }},
        // A granted power counts only when it is held as turns; the text names it and its turns.
        {"powers granted",
         [](TrophyInfo& t)
         { return std::accumulate(std::begin(t.mPowerupCounts), std::end(t.mPowerupCounts), 0) > 0; },
         [this](TrophyInfo& t, const std::string& desc)
         {
             for (int type = 0; type < NUM_POWERUPS; ++type)
             {
                 if (t.mPowerupCounts[type] == 0)
                     continue;
                 EXPECT_TRUE(PowerHeldAsTurns(type)) << WStringToString(powerup_names[type]) << ": " << desc;
                 // The rules hold one more than the turns and spend it as the first turn starts.
                 EXPECT_TRUE(Holds(desc, "first " + std::to_string(t.mPowerupCounts[type] - 1) + " shots"))
                     << desc;
                 const int hero = t.GetCharacterId(0);
                 ASSERT_GT(hero, 0) << desc;
                 EXPECT_EQ(mApp.Characters().GetCharacterInfoSafe(hero)->mPowerupType, type) << desc;
             }
         }},
        {"the magic hat", [](TrophyInfo& t) { return t.mMagicHatCount > 0; },
         [this](TrophyInfo& t, const std::string& desc)
         {
             EXPECT_EQ(t.mMagicHatCount, 1) << desc;
             EXPECT_TRUE(Holds(desc, "the " + Shown(707, "Magic Hat!") + " on the first ball")) << desc;
         }},
        {"the score tripler", [](TrophyInfo& t) { return t.mTripleScoreCount > 0; },
         [this](TrophyInfo& t, const std::string& desc)
         {
             EXPECT_EQ(t.mTripleScoreCount, 1) << desc;
             EXPECT_TRUE(Holds(desc, Shown(708, "Score Tripler") + " on the first shot")) << desc;
         }},
        // The rules fix the player's character only for an id above 0; a duel's hero is never
        // its rival.
        {"a character in play", [](TrophyInfo& t) { return !t.mCharacters.empty(); },
         [this](TrophyInfo& t, const std::string& desc)
         {
             for (int id : t.mCharacters)
             {
                 EXPECT_GT(id, 0) << desc;
                 if (id > 0)
                     EXPECT_TRUE(Holds(desc, CharacterName(id))) << desc;
             }
         }},
        {"a duel", [](TrophyInfo& t) { return IsDuel(t); },
         [this](TrophyInfo& t, const std::string& desc)
         {
             for (size_t level = 0; level < t.mLevels.size(); ++level)
             {
                 const int rival = t.GetOpponentInfo(static_cast<int>(level))->mCharacterId;
                 EXPECT_NE(t.GetCharacterId(static_cast<int>(level)), rival) << desc;
                 EXPECT_TRUE(Holds(desc, "beat " + CharacterName(rival))) << desc;
             }
         }},
    };
    const std::vector<TrophyInfo*> all = All();
    ASSERT_EQ(all.size(), 100u);
    for (const Rule& rule : rules)
    {
        int applies = 0;
        for (TrophyInfo* t : all)
        {
            if (!rule.mApplies(*t))
                continue;
            ++applies;
            const std::string desc = WStringToString(t->mDesc);
            SCOPED_TRACE(std::string(rule.mName) + ", challenge " + std::to_string(t->mId));
            rule.mCheck(*t, desc);
        }
        EXPECT_GT(applies, 0) << rule.mName << ": the catalogue has such challenges";
    }
}

// A challenge's kind is its name before the colon: the pod in play names it, and a page names
// stages its levels come from (by their titles, a leading "The" left out), never a kind it does
// not hold.
TEST_F(ChallengeTextTest, PagesAndPodsNameWhatTheyHold)
{
    std::set<std::string> kinds;
    for (TrophyInfo* t : All())
    {
        const std::string name = WStringToString(t->mName);
        ASSERT_NE(name.find(':'), std::string::npos) << name;
        kinds.insert(name.substr(0, name.find(':')));
        EXPECT_EQ(WStringToString(t->mSmallDesc), name.substr(0, name.find(':'))) << t->mId;
    }
    ASSERT_GE(kinds.size(), 5u);
    std::vector<std::string> stageTitles;
    for (int stage = 0; stage < 23; ++stage)
    {
        const std::string title = WStringToString(mStages.GetStageInfo(stage)->mStoryLists[0][0].mText);
        stageTitles.push_back(title.rfind("The ", 0) == 0 ? title.substr(4) : title);
    }
    std::set<std::string> pageNames;
    for (const TrophyPage& page : mTrophies.mPages)
    {
        const std::string name = WStringToString(page.mName);
        EXPECT_TRUE(pageNames.insert(name).second) << name << ": one name a page";
        std::set<std::string> held;
        std::set<int> stages;
        for (const SmartPtr<TrophyInfo>& t : page.mTrophies)
        {
            const std::string title = WStringToString(t->mName);
            held.insert(title.substr(0, title.find(':')));
            if (const LevelInfo* level = mStages.GetLevelInfoByName(t->mLevels[0]))
                stages.insert(level->mStageNum);
        }
        for (const std::string& kind : kinds)
            if (Holds(name, kind))
                EXPECT_TRUE(held.count(kind)) << name << " holds no " << kind;
        int named = 0;
        for (int stage = 0; stage < 23; ++stage)
        {
            if (!Holds(name, stageTitles[stage]))
                continue;
            ++named;
            EXPECT_TRUE(stages.count(stage)) << name << " names " << stageTitles[stage];
        }
        EXPECT_GE(named, std::min<int>(2, static_cast<int>(stages.size()))) << name;
    }
}

} // namespace
} // namespace Veze::Test
