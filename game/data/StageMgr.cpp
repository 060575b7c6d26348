// Reads the stage catalogue and answers its lookups and random level choices.
#include "game/data/StageMgr.h"

#include "framework/data/ConfigParser.h"
#include "framework/data/StringParserLists.h"
#include "framework/util/Log.h"
#include "framework/util/MTRand.h"
#include "game/data/CatalogueBundle.h"
#include "game/kit/Edition.h"

namespace Veze
{
namespace
{

// Parses the stage catalogue into stages that hold their levels, plus a by-name map and a list of
// tips, then answers lookups and draws random levels from them. ReadConfig walks the file once,
// sending keys inside a Stage group to the newest stage and the others to the catalogue-wide
// settings. Lines that name a stage or level are resolved on the spot, so they must follow what
// they name. Random choice filters the loaded levels by progress, exclusion and recent use, and
// shares one use counter with the age bookkeeping.
template <class T> T* ItemAt(const std::vector<SmartPtr<T>>& items, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return nullptr;
    return items[static_cast<size_t>(index)].get();
}

// GetTip returns a reference, so its empty answer needs an object that outlives the call.
const std::wstring kEmptyText;

} // namespace

LevelInfo* StageInfo::GetLevelInfo(int index)
{
    return ItemAt(mLevels, index);
}

// An explicit path wins; otherwise the catalogue comes from the bundle, and with no bundle either,
// ReadConfig is given an empty path.
void StageMgr::Load(const char* path)
{
    if (path != nullptr)
    {
        ReadConfig(path);
        return;
    }
    const CatalogueBundle* bundle = GetCatalogueBundle();
    ReadConfig(bundle != nullptr ? bundle->GetResourcePath("levels/stages.cfg") : std::string());
}

void StageMgr::ReadConfig(const std::string& path)
{
    // The old catalogue goes before the new one is opened, so a failed load leaves an empty
    // catalogue and not the previous one.
    Clear();
    ConfigParser parser(true);
    try
    {
        parser.Open(path, true);
        bool inStage = false;
        while (parser.ReadNext())
        {
            switch (parser.GetType())
            {
            case ConfigParser::ITEM_GROUP_START:
                if (!parser.GroupTypeIs(L"Stage", 1))
                    parser.ErrorUnexpectedGroupType();
                // The stage is added before its keys are read, because ReadLevel takes the stage
                // number from the size of this list.
                mStages.push_back(new StageInfo);
                inStage = true;
                break;
            case ConfigParser::ITEM_KEY:
                if (inStage)
                    ReadStageConfig(parser, mStages.back().get());
                else
                    ReadKeyVal(parser);
                break;
            case ConfigParser::ITEM_GROUP_END:
                inStage = false;
                break;
            default:
                break;
            }
        }
    }
    catch (const ParserException&)
    {
        // The text is printed as it stands: it may hold anything the file holds.
        Log(LogLevel::Warning, "game", "Stage error: " + WStringToString(parser.GetError()));
        // Drops the stages read before the error, so callers see a whole catalogue or an empty
        // one.
        Clear();
    }
}

// The lookups hand out raw pointers that do not keep their objects alive, so none should be held
// across a reload.
void StageMgr::Clear()
{
    mUseCounter = 0;
    mStages.clear();
    mLevelMap.clear();
    mTips.clear();
}

StageInfo* StageMgr::GetStageInfo(int index)
{
    return ItemAt(mStages, index);
}

LevelInfo* StageMgr::GetLevelInfoByName(const std::string& name)
{
    const auto it = mLevelMap.find(name);
    return it != mLevelMap.end() ? it->second.get() : nullptr;
}

int StageMgr::GetNumLevelsCurGame() const
{
    // These are fixed totals for the edition in play, not a count of the levels loaded.
    return gGameLevelPack == 1 ? 60 : 55;
}

const std::wstring& StageMgr::GetTip(unsigned long n) const
{
    if (mTips.empty())
        return kEmptyText;
    // Any n is accepted because it wraps round: with 3 tips, n = 7 gives index 1.
    return mTips[n % mTips.size()];
}

void StageMgr::MarkLastUseTime(LevelInfo* level)
{
    // The counter is a clock that ticks once per marked level, so a level's age is the number of
    // marks made since its own.
    ++mUseCounter;
    level->mLastUseTime = mUseCounter;
}

void StageMgr::ResetLastUseTimes()
{
    mUseCounter = 0;
    for (const SmartPtr<StageInfo>& stage : mStages)
    {
        // With the counter back at 0, every level has an age of 1000 and passes any minimum age up
        // to that.
        for (const SmartPtr<LevelInfo>& level : stage->mLevels)
            level->mLastUseTime = -1000;
    }
}

void StageMgr::ReadStageConfig(ConfigParser& parser, StageInfo* stage)
{
    if (parser.KeyIs(L"Level"))
        ReadLevel(parser, stage);
    else if (parser.KeyIs(L"Dialog"))
        ReadLevelDialog(parser, stage);
    else if (parser.KeyIs(L"StageDialog"))
        ReadStoryText(parser, stage, false);
    else if (parser.KeyIs(L"Credit"))
        ReadStoryText(parser, stage, true);
    else
        parser.ErrorUnexpectedKey();
}

void StageMgr::ReadLevel(ConfigParser& parser, StageInfo* stage)
{
    StringParser* values = parser.GetValParser();
    SmartPtr<LevelInfo> level(new LevelInfo);
    stage->mLevels.push_back(level);
    level->mLevelName = WStringToString(values->ReadString(true, true));
    // Both numbers count from 0 and rely on the level and its stage having been added already: the
    // third level of the second stage gets level 2, stage 1.
    level->mLevelNum = static_cast<int>(stage->mLevels.size()) - 1;
    level->mStageNum = static_cast<int>(mStages.size()) - 1;
    // Stands unless the line gives a third value; the display name, the second value, falls back
    // to the level name.
    level->mAceScore = 300000;
    if (values->CheckNextChar(L','))
    {
        values->ReadString(level->mDisplayName, true, true);
        if (values->CheckNextChar(L','))
            level->mAceScore = values->ReadInt();
    }
    else
        level->mDisplayName = StringToWString(level->mLevelName);

    // The name becomes part of a path: only a plain file name inside the levels folder will do.
    if (!IsPlainFileName(level->mLevelName))
        parser.Error(L"Invalid level name: " + StringToWString(level->mLevelName), true, true);
    // Without a bundle the existence of the level file is not checked.
    if (GetCatalogueBundle() != nullptr && !LevelFileExists(level->mLevelName))
        parser.Error(L"Level file not found: " + StringToWString(level->mLevelName), true, true);
    // Map and stage share one object, so a change made through a name lookup shows in the stage
    // too. A repeated name leads to the later level, while both stay in their stages.
    mLevelMap[level->mLevelName] = level;
}

void StageMgr::ReadLevelDialog(ConfigParser& parser, StageInfo* stage)
{
    StringParser* values = parser.GetValParser();
    const int num = values->ReadInt();
    values->CheckNextChar(L',');
    std::wstring text;
    values->ReadHTMLString(text);
    // Levels are written from 1, so 3 means index 2. The level must stand above its dialog line in
    // the same stage.
    LevelInfo* level = stage->GetLevelInfo(num - 1);
    if (level == nullptr)
    {
        parser.Error(L"Invalid level num.", true, true);
        return;
    }
    level->mDialogText = text;
    if (values->CheckNextChar(L','))
        values->ReadString(level->mDialogHeader, true, true);
}

void StageMgr::ReadStoryText(ConfigParser& parser, StageInfo* stage, bool credit)
{
    StringParser* values = parser.GetValParser();
    const int num = values->ReadInt();
    values->CheckNextChar(L',');
    std::wstring text;
    values->ReadHTMLString(text);
    if (num < 1 || num > StageInfo::kNumStoryLists)
    {
        parser.Error(L"Invalid text num.", true, true);
        return;
    }
    std::vector<StoryData>& list = stage->mStoryLists[num - 1];
    // Each credit line becomes an entry of its own, with its own number.
    if (credit)
    {
        StoryData entry;
        entry.mText = text;
        if (values->CheckNextChar(L','))
            entry.mNum = values->ReadInt(-1);
        list.push_back(entry);
        return;
    }
    // Several lines of one list build a single text.
    if (list.empty())
        list.emplace_back();
    list.front().mText += text;
    // When several lines carry a number, the last one read stays.
    if (values->CheckNextChar(L','))
        list.front().mNum = values->ReadInt(-1);
}

void StageMgr::ReadKeyVal(ConfigParser& parser)
{
    if (parser.KeyIs(L"ExcludeRandStages"))
        SetExcludeRandStages(parser);
    else if (parser.KeyIs(L"ExcludeRandLevels"))
        SetExcludeRandLevels(parser, true);
    else if (parser.KeyIs(L"IncludeRandLevels"))
        SetExcludeRandLevels(parser, false);
    else if (parser.KeyIs(L"Tip"))
        mTips.push_back(parser.GetValParser()->ReadString(false, true));
    else
        parser.ErrorUnexpectedKey();
}

void StageMgr::SetExcludeRandStages(ConfigParser& parser)
{
    std::vector<int> numbers;
    StringParser_ReadIntList(*parser.GetValParser(), numbers, true);
    for (const int number : numbers)
    {
        // Stages are written from 1.
        const int index = number - 1;
        StageInfo* stage = GetStageInfo(index);
        if (stage == nullptr)
        {
            parser.Error(L"Stage not found: " + std::to_wstring(index), true, true);
            return;
        }
        // Marks the levels one by one, so a later IncludeRandLevels line can bring single levels
        // of an excluded stage back.
        for (const SmartPtr<LevelInfo>& level : stage->mLevels)
            level->mExcludeRand = true;
    }
}

void StageMgr::SetExcludeRandLevels(ConfigParser& parser, bool exclude)
{
    std::vector<std::wstring> names;
    StringParser_ReadStringList(*parser.GetValParser(), names, true);
    for (const std::wstring& name : names)
    {
        LevelInfo* level = GetLevelInfoByName(WStringToString(name));
        if (level == nullptr)
        {
            parser.Error(L"Level not found: " + name, true, true);
            return;
        }
        level->mExcludeRand = exclude;
    }
}

void StageMgr::AddCandidates(int firstStage, int lastStage, int maxStage, int maxLevel, int stage, int level,
                             bool skipExcluded, int minAge, std::vector<LevelInfo*>& candidates)
{
    for (int s = firstStage; s <= lastStage; ++s)
    {
        // A catalogue may hold fewer stages than the packs have.
        StageInfo* stageInfo = GetStageInfo(s);
        if (stageInfo == nullptr)
            continue;
        for (int l = 0; l < static_cast<int>(stageInfo->mLevels.size()); ++l)
        {
            if (s == stage && l == level)
                continue;
            // Stages below maxStage count in full and maxStage only up to maxLevel, exclusive:
            // with 2 and 3, stage 2 offers levels 0 to 2. The break ends this stage only, and
            // later stages stop at once in the same way.
            if (s > maxStage || (s == maxStage && l >= maxLevel))
                break;
            LevelInfo* info = stageInfo->mLevels[static_cast<size_t>(l)].get();
            if (skipExcluded && info->mExcludeRand)
                continue;
            // With the counter at 12 and a minimum age of 5, a level last used at 8 is skipped and
            // one used at 7 qualifies. A minimum below 1 turns the test off.
            if (minAge >= 1 && mUseCounter - info->mLastUseTime < minAge)
                continue;
            candidates.push_back(info);
        }
    }
}

// On entry, stage and level name the level to avoid; on success they receive the chosen one. When
// nothing qualifies they keep their values.
void StageMgr::GetRandomLevel(int maxStage, int maxLevel, int maxStage2, int maxLevel2, int& stage,
                              int& level, bool skipExcluded, int minAge, bool retry, bool currentPackOnly)
{
    std::vector<LevelInfo*> candidates;
    const int pack = gGameLevelPack;
    if (!currentPackOnly || pack == 0)
        AddCandidates(kFirstPackStages[0], kFirstPackStages[1], maxStage, maxLevel, stage, level,
                      skipExcluded, minAge, candidates);
    if (!currentPackOnly || pack == 1)
        AddCandidates(kSecondPackStages[0], kSecondPackStages[1], maxStage2, maxLevel2, stage, level,
                      skipExcluded, minAge, candidates);

    if (!candidates.empty())
    {
        // One draw of the global sequence per successful choice, so replays of the choice agree.
        LevelInfo* chosen = candidates[static_cast<size_t>(Rand()) % candidates.size()];
        // Draws without a minimum age leave the clock alone, so they do not age the other levels.
        if (minAge >= 1)
            MarkLastUseTime(chosen);
        stage = chosen->mStageNum;
        level = chosen->mLevelNum;
        return;
    }
    // Forgetting the recent uses can free levels that were only too fresh. The second pass runs
    // with retry off, which limits the recursion to one step.
    if (retry)
    {
        ResetLastUseTimes();
        // The second pass keeps the caller's pack restriction: a challenge of one pack never
        // gets a level of the other.
        GetRandomLevel(maxStage, maxLevel, maxStage2, maxLevel2, stage, level, skipExcluded, minAge, false,
                       currentPackOnly);
    }
}

} // namespace Veze
