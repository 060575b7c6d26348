// The stage catalogue ("levels/stages.cfg"): the stages of both content packs in catalogue
// order, each with its levels and its story and credits texts, the tips shown after a level, and
// the random level choice of quick play, the random mode and the challenges.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/resources/StringLessNoCase.h"
#include "game/kit/Edition.h"

#include <map>
#include <string>
#include <vector>

namespace Veze
{

class ConfigParser;

// One text of the story or credits screens; mNum is -1 when not given.
struct StoryData
{
    std::wstring mText;
    int mNum = -1;
};

class LevelInfo : public RefCount
{
public:
    int mLastUseTime = -1000;
    int mLevelNum = 0;
    int mStageNum = 0;
    int mAceScore = 300000;
    // The level file is "levels/" + mLevelName + ".dat".
    std::string mLevelName;
    std::wstring mDisplayName;
    // Text and heading of the dialog shown before the level; no dialog when the text is empty.
    std::wstring mDialogText;
    std::wstring mDialogHeader;
    bool mExcludeRand = false;
};

// A level is aced by a score above its ace score. Equal is not enough: a level's high-score list
// starts with a default entry of exactly the ace score, so the aced levels rebuilt from those
// lists could not tell a tie from a level never played; the ribbon, the aced set and the
// results' mark all ask this one question.
inline bool AcesLevel(int score, int aceScore)
{
    return score > aceScore;
}

class StageInfo : public RefCount
{
public:
    static constexpr int kNumStoryLists = 5;

    // The level at the index inside the stage; null when out of range.
    LevelInfo* GetLevelInfo(int index);

    std::vector<StoryData> mStoryLists[kNumStoryLists];
    std::vector<SmartPtr<LevelInfo>> mLevels;
};

class StageMgr
{
public:
    // The stages of each pack that the random choice walks.
    static constexpr int kFirstPackStages[2] = {0, kFirstEditionStages - 1};
    static constexpr int kSecondPackStages[2] = {kFirstSecondEditionStage, kLastSecondEditionStage};

    StageMgr() = default;
    virtual ~StageMgr() = default;
    StageMgr(const StageMgr&) = delete;
    StageMgr& operator=(const StageMgr&) = delete;

    // PATH as given, or for null the catalogue "levels/stages.cfg" of the bundle.
    void Load(const char* path);
    // Reads the catalogue afresh; the first error empties it and is written to standard output.
    void ReadConfig(const std::string& path);
    void Clear();

    // The stage at the index; null when out of range.
    StageInfo* GetStageInfo(int index);
    // The level of that file name, compared without case; null when there is none.
    LevelInfo* GetLevelInfoByName(const std::string& name);
    int GetNumLevels() const { return static_cast<int>(mLevelMap.size()); }
    // The number of adventure levels of the pack in play, whatever the file holds.
    int GetNumLevelsCurGame() const;
    // Tip N modulo the number of tips; an empty text when there are none.
    const std::wstring& GetTip(unsigned long n) const;

    void MarkLastUseTime(LevelInfo* level);
    void ResetLastUseTimes();

    // Picks a level before (MAXSTAGE, MAXLEVEL) of the first pack or before (MAXSTAGE2, MAXLEVEL2)
    // of the second, other than (STAGE, LEVEL), and returns it through STAGE and LEVEL. With
    // MINAGE 1 or more only levels not used in the last MINAGE uses qualify and the choice counts
    // as a use. Without a candidate, RETRY forgets the uses and tries once more; STAGE and LEVEL
    // stay as they were when nothing qualifies.
    void GetRandomLevel(int maxStage, int maxLevel, int maxStage2, int maxLevel2, int& stage, int& level,
                        bool skipExcluded, int minAge, bool retry, bool currentPackOnly);
    // The same with the maxima of the player's progress in each pack; always retries.
    template <class Player>
    void GetRandomLevel(Player* player, int& stage, int& level, bool skipExcluded, int minAge, bool,
                        bool currentPackOnly)
    {
        GetRandomLevel(player->mMaxStage[0], player->mMaxLevel[0], player->mMaxStage[1], player->mMaxLevel[1],
                       stage, level, skipExcluded, minAge, true, currentPackOnly);
    }
    // The chosen level of the player overload, avoiding no level; null when none qualifies.
    template <class Player>
    LevelInfo* GetRandomLevel(Player* player, bool skipExcluded, int minAge, bool currentPackOnly)
    {
        int stage = -1;
        int level = -1;
        GetRandomLevel(player, stage, level, skipExcluded, minAge, true, currentPackOnly);
        StageInfo* stageInfo = GetStageInfo(stage);
        return stageInfo != nullptr ? stageInfo->GetLevelInfo(level) : nullptr;
    }

    int mUseCounter = 0;
    std::vector<SmartPtr<StageInfo>> mStages;
    std::map<std::string, SmartPtr<LevelInfo>, StringLessNoCase> mLevelMap;
    std::vector<std::wstring> mTips;

private:
    void ReadStageConfig(ConfigParser& parser, StageInfo* stage);
    void ReadLevel(ConfigParser& parser, StageInfo* stage);
    void ReadLevelDialog(ConfigParser& parser, StageInfo* stage);
    void ReadStoryText(ConfigParser& parser, StageInfo* stage, bool credit);
    void ReadKeyVal(ConfigParser& parser);
    void SetExcludeRandStages(ConfigParser& parser);
    void SetExcludeRandLevels(ConfigParser& parser, bool exclude);
    void AddCandidates(int firstStage, int lastStage, int maxStage, int maxLevel, int stage, int level,
                       bool skipExcluded, int minAge, std::vector<LevelInfo*>& candidates);
};

} // namespace Veze
