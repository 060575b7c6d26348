// One player profile's record: its identity in the roster, options, the adventure progress of
// both content packs, won challenges, cleared and aced levels, tips, lifetime statistics and the
// second edition's progress trophies, with its details file "userdata/user%d.dat".
#pragma once

#include "framework/resources/StringLessNoCase.h"
#include "game/data/GameMode.h"
#include "game/data/GameStats.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Veze
{

class AppServices;
class DataSync;
class HighScoreMgr;
class StageMgr;

// The second edition's progress trophies.
enum ETrophy
{
    TROPHY_VOVOZE_ADVENTURE = 0,
    TROPHY_VOVOZE_CLEARED = 1,
    TROPHY_VOVOZE_CHALLENGES = 2,
    TROPHY_VOVOZE_ACED = 3,
    NUM_TROPHIES_VOVOZE = 4
};

using LevelNameSet = std::set<std::string, StringLessNoCase>;

class PlayerInfo
{
public:
    static const int DETAILS_VERSION = 25;
    static const int OLDEST_DETAILS_VERSION = 19;

    // APP gives the update notice's default texts in the player's language; without one they
    // are the English defaults.
    explicit PlayerInfo(const AppServices* app = nullptr);
    virtual ~PlayerInfo() = default;
    PlayerInfo(const PlayerInfo&) = default;
    PlayerInfo& operator=(const PlayerInfo&) = default;

    // Restores the defaults and marks the record changed; with keepLifetime the lifetime
    // collections and the update notice keep their values. Identity and pack bounds stay.
    void Reset(bool keepLifetime);

    void SyncSummary(DataSync& sync);
    void SyncDetails(DataSync& sync);

    // A missing file leaves the record as it was; a damaged one is set aside with ".bad" and
    // leaves the record as it was.
    void LoadDetails();
    // Writes the details file; the record stays changed when the write fails.
    bool SaveDetails();
    void SaveIfDirty();
    std::string GetDetailsPath() const;

    std::string GetSavedGameName(GameMode mode, int index) const;
    void DeleteSavedGame(GameMode mode, int index);
    void DeleteSavedGames();
    void DeleteUserFiles();

    bool IsLevelUnlocked(int stage, int level) const;
    bool CheckCharacterUnlocked(int character) const;
    int GetMaxLevel() const;

    void RestartAdventure();
    bool JustBeatAdventure() const;
    int GetAdventureEfficiencyBonus() const;
    void SubmitAdventureHighScore(int score);
    void AddTotalStats(GameStats& stats, GameMode mode);
    void UpdateGorvelAcedLevels(StageMgr* stages, HighScoreMgr* highScores);

    void AwardTrophy(int id);
    void CheckTrophyTopScore(int id, int score, bool lowerIsBetter);
    int GetTrophyTopScore(int id) const;

    int RefreshTrophyWins();
    int GetNextTrophyToDisplay() const;
    int GetNumTrophiesWon(bool displayed) const;
    static int TrophyToImage(ETrophy trophy, bool);

    bool SetTip(int id);
    bool IsTipSet(int id) const;
    void IncTip(int id);

    void SetColorblind(bool on);
    void SetLeftHanded(bool on);
    void SetSelCharacter(int character);
    void SetSelCharacters(int first, int second);
    void SetComputerPlayer(bool on);
    void SetComputerSkill(int skill);
    void SetPlayer2Name(const std::string& name);
    void SetBadgeCount(int count);

    // Per-pack twins, chosen by the edition in play. The setters do not mark the record
    // changed.
    int GetmMaxStage() const { return mMaxStage[Pack()]; }
    void SetmMaxStage(int value) { mMaxStage[Pack()] = value; }
    int GetmMaxLevel() const { return mMaxLevel[Pack()]; }
    void SetmMaxLevel(int value) { mMaxLevel[Pack()] = value; }
    int GetmLastStageStage() const { return mLastStageStage[Pack()]; }
    void SetmLastStageStage(int value) { mLastStageStage[Pack()] = value; }
    int GetmLastStageLevel() const { return mLastStageLevel[Pack()]; }
    void SetmLastStageLevel(int value) { mLastStageLevel[Pack()] = value; }
    int GetmAdventureWinCount() const { return mAdventureWinCount[Pack()]; }
    void SetmAdventureWinCount(int value) { mAdventureWinCount[Pack()] = value; }
    int GetmAdventureScore() const { return mAdventureScore[Pack()]; }
    void SetmAdventureScore(int value) { mAdventureScore[Pack()] = value; }
    int GetmAdventureLevelReplay() const { return mAdventureLevelReplay[Pack()]; }
    void SetmAdventureLevelReplay(int value) { mAdventureLevelReplay[Pack()] = value; }
    int GetmAdventureNumRetries() const { return mAdventureNumRetries[Pack()]; }
    void SetmAdventureNumRetries(int value) { mAdventureNumRetries[Pack()] = value; }
    bool GetmNeedShowStory() const { return mNeedShowStory[Pack()]; }
    void SetmNeedShowStory(bool value) { mNeedShowStory[Pack()] = value; }
    GameStats& GetmCurAdventureStats() { return mCurAdventureStats[Pack()]; }
    std::set<int>& GetmTrophySet() { return mTrophySet[Pack()]; }
    LevelNameSet& GetmClearedLevelSet() { return mClearedLevelSet[Pack()]; }
    LevelNameSet& GetmAcedLevelSet() { return mAcedLevelSet[Pack()]; }

    // Identity, kept in the roster file.
    std::string mName;
    int mUseOrder = 0;
    int mId = 0;

    // Per-pack twins: index 0 the first edition, 1 the second.
    int mMaxStage[2];
    int mMaxLevel[2];
    int mLastStageStage[2];
    int mLastStageLevel[2];
    int mAdventureWinCount[2];
    int mAdventureScore[2];
    int mAdventureLevelReplay[2];
    int mAdventureNumRetries[2];
    bool mNeedShowStory[2];
    GameStats mCurAdventureStats[2];
    std::set<int> mTrophySet[2];
    LevelNameSet mClearedLevelSet[2];
    LevelNameSet mAcedLevelSet[2];

    int mReservedLongA;
    int mReservedLongB;
    int mSelCharacters[2];
    bool mComputerPlayer;
    int mComputerSkill;
    int mFlipperHintCount;
    int mLeaveConfirmCount;
    bool mColorblind;
    bool mLeftHanded;
    unsigned mTipsSeen;
    unsigned mTipCount;
    unsigned mGeneralTipCount;
    unsigned mCharacterTipCount[10];
    std::string mPlayer1Name;
    std::string mPlayer2Name;
    std::wstring mReservedText;
    bool mDirty;
    bool mReservedFlagA;
    bool mNeedShowDuelRules;
    bool mReservedFlagB;
    std::multiset<int> mAdventureScores;
    std::map<int, int> mTrophyTopScores;
    int mProgressStageShown;
    std::vector<int> mTrophyWon;
    std::vector<int> mTrophyDisplayed;
    int mLastTrophyCel;
    bool mAcedAwardShown;
    int mStoryRank;
    int mBadgeCount;
    bool mNeedsAcedUpdate;
    int mReservedCountA;
    int mReservedCountB;
    GameStats mTotalStats;
    int mReservedLong;
    // Bounds of the pack in play, set by the application; not stored.
    int mFirstStage = 0;
    int mLastStage = 10;
    int mPackCharacterCount = 10;
    int mUpdateNoticeCount;
    std::wstring mLatestVersion;
    std::wstring mUpdateNoticeText;

private:
    const AppServices* mApp;

    static int Pack();
    void SyncNewerDetails(DataSync& sync);
    void DefaultNewerDetails();
};

} // namespace Veze
