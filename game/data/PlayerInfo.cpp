// The player record, its details file and its progress rules.
#include "game/data/PlayerInfo.h"

#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerFiles.h"
#include "game/data/StageMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace Veze
{

namespace
{

// Localized default texts of the update notice: for a new record, and for one read from a file
// older than the update notice.
constexpr int kUpdateNoticeTextNew = 723;
constexpr int kUpdateNoticeTextUpgraded = 724;

// One threshold for three counts of the second pack in RefreshTrophyWins: cleared levels, aced
// levels and challenge trophies. A set of 59 entries earns nothing, one of 60 does.
constexpr size_t kTrophiesToWin = 60;

void SyncStringSet(DataSync& sync, LevelNameSet& set)
{
    DataSync_SyncSTLSetImplSimple(sync, set, DataSyncFunc_SyncString());
}

void SyncLongSet(DataSync& sync, std::set<int>& set)
{
    DataSync_SyncSTLSetImplSimple(sync, set, DataSyncFunc_SyncLong());
}

void SyncTrophyFlags(DataSync& sync, std::vector<int>& flags)
{
    DataSync_SyncSTLVectorImplSimple(sync, flags, DataSyncFunc_SyncLong(), true);
    // Later code indexes the four trophies by position, whatever the file held.
    flags.resize(NUM_TROPHIES_VOVOZE, 0);
}

} // namespace

// Reset leaves the name, the use order and the id alone. It marks the record dirty, so a new one
// is written by the next SaveIfDirty.
PlayerInfo::PlayerInfo(const AppServices* app) : mApp(app)
{
    Reset(false);
}

// Turns the global level pack into an index for the two-entry arrays. A value other than 1 counts
// as pack 0, so the index cannot leave the arrays.
int PlayerInfo::Pack()
{
    return gGameLevelPack == 1 ? 1 : 0;
}

// Puts both packs and the settings back to their starting values. With keepLifetime the trophy,
// cleared and aced sets, the score tables, the total stats and the update notice survive; the
// current adventure runs and the options are reset either way.
void PlayerInfo::Reset(bool keepLifetime)
{
    // Stages are numbered on through both packs, so the second pack does not start at 0. The
    // last-stage values, -1 and 10, each stand just before a pack's own stages.
    static constexpr int kMaxStage[2] = {0, kFirstSecondEditionStage};
    static constexpr int kLastStageStage[2] = {-1, 10};
    for (int pack = 0; pack < 2; pack++)
    {
        mMaxStage[pack] = kMaxStage[pack];
        mMaxLevel[pack] = 0;
        mLastStageStage[pack] = kLastStageStage[pack];
        mLastStageLevel[pack] = 0;
        mAdventureWinCount[pack] = 0;
        mAdventureScore[pack] = 0;
        mAdventureLevelReplay[pack] = 0;
        mAdventureNumRetries[pack] = 0;
        mNeedShowStory[pack] = true;
        mCurAdventureStats[pack].Reset();
        if (!keepLifetime)
        {
            mTrophySet[pack].clear();
            mClearedLevelSet[pack].clear();
            mAcedLevelSet[pack].clear();
        }
    }

    mReservedLongA = 0;
    mReservedLongB = 0;
    mSelCharacters[0] = 0;
    mSelCharacters[1] = 1;
    mComputerPlayer = true;
    mComputerSkill = -1;
    mFlipperHintCount = 0;
    mLeaveConfirmCount = 0;
    mColorblind = false;
    mLeftHanded = false;
    mTipsSeen = 0;
    mTipCount = 0;
    mGeneralTipCount = 0;
    std::fill(std::begin(mCharacterTipCount), std::end(mCharacterTipCount), 0u);
    mPlayer1Name.clear();
    mPlayer2Name.clear();
    mReservedText.clear();
    // SyncDetails resets before it reads, so a record just loaded is dirty too, and the next
    // SaveIfDirty writes it back in the current version.
    mDirty = true;
    mReservedFlagA = true;
    mNeedShowDuelRules = true;
    mReservedFlagB = false;
    mProgressStageShown = 0;
    mTrophyWon.assign(NUM_TROPHIES_VOVOZE, 0);
    mTrophyDisplayed.assign(NUM_TROPHIES_VOVOZE, 0);
    mLastTrophyCel = 0;
    mStoryRank = 0;
    mBadgeCount = 0;
    mNeedsAcedUpdate = false;
    mReservedCountA = 0;
    mReservedCountB = 0;
    mReservedLong = 15;

    if (!keepLifetime)
    {
        mAdventureScores.clear();
        mTrophyTopScores.clear();
        mTotalStats.Reset();
        mAcedAwardShown = false;
        mUpdateNoticeCount = 0;
        mLatestVersion = GetPlayerAppVersion();
        mUpdateNoticeText = Localized(mApp, kUpdateNoticeTextNew, L"");
    }
}

// The identity of the player, kept apart from the details: SyncDetails neither stores nor changes
// these fields, and mId names the details file and the saved games.
void PlayerInfo::SyncSummary(DataSync& sync)
{
    sync.SyncString(mName);
    sync.SyncLong(mUseOrder);
    sync.SyncLong(mId);
}

// Reads or writes the details with the same calls, so their order and widths are the file format.
// A new field belongs behind a new version number; moving or removing a line makes existing files
// unreadable.
void PlayerInfo::SyncDetails(DataSync& sync)
{
    // Only a reading sync has a reader. The reset gives the fields that an older file lacks their
    // defaults, and it must not run on a write, where it would wipe the values about to be saved.
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        Reset(false);

    // On a write this stays at DETAILS_VERSION and opens the version tests below; on a read the
    // file's own number replaces it.
    int version = DETAILS_VERSION;
    sync.SyncLong(version);
    sync.SetVersion(version);
    if (version < OLDEST_DETAILS_VERSION || version > DETAILS_VERSION)
    {
        // A version no writer made (a zero-filled file, say) is damage, not a fresh record.
        if (reading)
            throw DataReaderException(L"player details: version out of range");
        return;
    }

    // From here to the total stats the fields stand in every accepted version. The reserved ones
    // are still synced to hold their place in the file.
    sync.SyncLong(mMaxStage[0]);
    sync.SyncLong(mMaxLevel[0]);
    sync.SyncLong(mReservedLongB);
    sync.SyncLong(mLastStageStage[0]);
    sync.SyncLong(mLastStageLevel[0]);
    sync.SyncLong(mSelCharacters[0]);
    sync.SyncLong(mSelCharacters[1]);
    sync.SyncString(mPlayer2Name);
    sync.SyncLong(mReservedLongA);
    SyncLongSet(sync, mTrophySet[0]);
    DataSync_SyncSTLSetImplSimple(sync, mAdventureScores, DataSyncFunc_SyncLong());
    DataSync_SyncSTLMapImplSimple(sync, mTrophyTopScores, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
    sync.SyncString(mReservedText);

    // Fills the eighth bit of the flag group: written as true, and dropped when read. EndBit must
    // close the group before the next ordinary field.
    bool alwaysSet = true;
    sync.SyncBoolBit(mReservedFlagA);
    sync.SyncBoolBit(mComputerPlayer);
    sync.SyncBoolBit(mNeedShowDuelRules);
    sync.SyncBoolBit(mColorblind);
    sync.SyncBoolBit(mNeedShowStory[0]);
    sync.SyncBoolBit(mReservedFlagB);
    sync.SyncBoolBit(mLeftHanded);
    sync.SyncBoolBit(alwaysSet);
    sync.EndBit();

    sync.SyncLong(mComputerSkill);
    sync.SyncByte(mFlipperHintCount);
    sync.SyncByte(mReservedCountA);
    sync.SyncByte(mReservedCountB);
    SyncStringSet(sync, mClearedLevelSet[0]);
    sync.SyncLong(mAdventureWinCount[0]);
    sync.SyncByte(mLeaveConfirmCount);
    sync.SyncLong(mTipsSeen);
    sync.SyncLong(mAdventureScore[0]);
    sync.SyncLong(mAdventureLevelReplay[0]);
    sync.SyncLong(mAdventureNumRetries[0]);
    mCurAdventureStats[0].SyncState(sync);
    mTotalStats.SyncState(sync);

    // Each test adds what its version brought. A version 22 file, for example, supplies both kinds
    // of tip counts, keeps the reset's 0 for mStoryRank, takes mBadgeCount from the highest stage
    // and gets the rest from DefaultNewerDetails.
    if (version >= 21)
    {
        sync.SyncShort(mTipCount);
        for (unsigned& count : mCharacterTipCount)
            sync.SyncByte(count);
    }
    if (version >= 22)
        sync.SyncShort(mGeneralTipCount);
    if (version >= 23)
        sync.SyncShort(mStoryRank);
    // An older file has no badge count, so it starts from the first pack's highest stage, which
    // has already been read above.
    if (version >= 24)
        sync.SyncShort(mBadgeCount);
    else
        mBadgeCount = mMaxStage[0];

    if (version >= 25)
        SyncNewerDetails(sync);
    else
        DefaultNewerDetails();
}

// The tail that version 25 added: the second pack's progress, the trophy flags, the aced levels
// and the update notice. It follows the older fields directly, so its order is fixed as well.
void PlayerInfo::SyncNewerDetails(DataSync& sync)
{
    sync.SyncLong(mMaxStage[1]);
    sync.SyncLong(mMaxLevel[1]);
    sync.SyncLong(mLastStageStage[1]);
    sync.SyncLong(mLastStageLevel[1]);
    sync.SyncLong(mAdventureWinCount[1]);
    sync.SyncLong(mAdventureScore[1]);
    sync.SyncLong(mAdventureLevelReplay[1]);
    sync.SyncLong(mAdventureNumRetries[1]);
    sync.SyncBool(mNeedShowStory[1]);
    sync.SyncLong(mReservedLong);
    sync.SyncLong(mProgressStageShown);
    SyncLongSet(sync, mTrophySet[1]);
    SyncTrophyFlags(sync, mTrophyWon);
    SyncTrophyFlags(sync, mTrophyDisplayed);
    SyncStringSet(sync, mAcedLevelSet[0]);
    sync.SyncBool(mNeedsAcedUpdate);
    SyncStringSet(sync, mClearedLevelSet[1]);
    SyncStringSet(sync, mAcedLevelSet[1]);
    sync.SyncBool(mAcedAwardShown);
    sync.SyncLong(mUpdateNoticeCount);
    sync.SyncString(mLatestVersion);
    sync.SyncString(mUpdateNoticeText);
    // Two places held in the file: written as false and ignored when read, they keep
    // mLastTrophyCel at its position.
    bool reserved[2] = {false, false};
    sync.SyncBool(reserved[0]);
    sync.SyncBool(reserved[1]);
    sync.SyncLong(mLastTrophyCel);
}

// Stands in for SyncNewerDetails when the file is older than version 25. Many of these values
// repeat the reset that came before; the aced update flag and the notice text are the ones that
// differ from a new record.
void PlayerInfo::DefaultNewerDetails()
{
    mProgressStageShown = 0;
    mTrophyWon.assign(NUM_TROPHIES_VOVOZE, 0);
    mTrophyDisplayed.assign(NUM_TROPHIES_VOVOZE, 0);
    mAcedLevelSet[0].clear();
    // The older file holds no aced levels, so UpdateGorvelAcedLevels has to work them out from the
    // high scores.
    mNeedsAcedUpdate = true;
    mClearedLevelSet[1].clear();
    mAcedLevelSet[1].clear();
    mAcedAwardShown = false;
    mUpdateNoticeCount = 0;
    mLatestVersion = GetPlayerAppVersion();
    mUpdateNoticeText = Localized(mApp, kUpdateNoticeTextUpgraded, L"");
}

// For id 3 this gives "userdata/user3.dat" under the documents folder.
std::string PlayerInfo::GetDetailsPath() const
{
    return GetPlayerDocumentsDir() + "userdata/user" + std::to_string(mId) + ".dat";
}

void PlayerInfo::LoadDetails()
{
    const std::string path = GetDetailsPath();
    // Read into a copy so that a damaged file changes nothing; the copy keeps the identity and
    // the pack bounds, which the details file does not hold.
    PlayerInfo loaded(*this);
    // A missing or unreadable file leaves this record as it is. After an unreadable one,
    // WritePlayerFile also refuses the path for the rest of the run, so SaveDetails returns false.
    const PlayerFileRead read = SyncPlayerFile(path, [&loaded](DataSync& sync) { loaded.SyncDetails(sync); });
    if (read == PlayerFileRead::Damaged)
    {
        Log(LogLevel::Warning, "game", "Player data: damaged details file of " + mName);
        // Moves the damaged file out of the way, so that the next save does not overwrite what
        // might still be recovered from it.
        SetAsidePlayerFile(path);
    }
    if (read == PlayerFileRead::Loaded)
        *this = loaded;
}

// Builds the whole file in memory first, then hands it to the file writer in one piece.
bool PlayerInfo::SaveDetails()
{
    DataWriter writer;
    writer.OpenMemory(32);
    DataSync sync(writer);
    SyncDetails(sync);
    MkDir(GetPlayerDocumentsDir() + "userdata");
    // A refused write leaves mDirty as it was, so a record with changes is tried again by the next
    // SaveIfDirty.
    if (!WritePlayerFile(GetDetailsPath(), writer.GetDataPtr(), writer.GetDataLen()))
        return false;
    // The writer has taken the bytes, though they may not be on the disk yet. A failure after this
    // point reaches the write-failed handler, not this flag.
    mDirty = false;
    return true;
}

void PlayerInfo::SaveIfDirty()
{
    if (mDirty)
        SaveDetails();
}

// The index matters only for challenges, where 1 picks the second file: with id 3 that is
// "userdata/trophyvovoze3.sav". A mode without a saved game gives an empty string, which callers
// must test for.
std::string PlayerInfo::GetSavedGameName(GameMode mode, int index) const
{
    const char* name = nullptr;
    switch (mode)
    {
    case GAMEMODE_ADVENTURE:
        name = "stage";
        break;
    case GAMEMODE_QUICKPLAY:
        name = "arcade";
        break;
    case GAMEMODE_DUEL:
        name = "duel";
        break;
    case GAMEMODE_CHALLENGE:
        name = index == 1 ? "trophyvovoze" : "trophy";
        break;
    case GAMEMODE_ADVENTURE_VOVOZE:
        name = "stagevovoze";
        break;
    default:
        return std::string();
    }
    return GetPlayerDocumentsDir() + "userdata/" + name + std::to_string(mId) + ".sav";
}

// The removal takes its turn behind the writes already asked for, so a save still in the queue
// cannot bring the file back.
void PlayerInfo::DeleteSavedGame(GameMode mode, int index)
{
    const std::string name = GetSavedGameName(mode, index);
    if (!name.empty())
        ErasePlayerFile(name);
}

// Has to name every file that GetSavedGameName can form, both challenge files included; a mode
// left out would leave its save behind. The -1 stands where the index is not used.
void PlayerInfo::DeleteSavedGames()
{
    DeleteSavedGame(GAMEMODE_ADVENTURE, -1);
    DeleteSavedGame(GAMEMODE_ADVENTURE_VOVOZE, -1);
    DeleteSavedGame(GAMEMODE_QUICKPLAY, -1);
    DeleteSavedGame(GAMEMODE_CHALLENGE, 0);
    DeleteSavedGame(GAMEMODE_CHALLENGE, 1);
    DeleteSavedGame(GAMEMODE_DUEL, -1);
}

// Only the files go. The record in memory stays, and saving it again would create the details file
// anew.
void PlayerInfo::DeleteUserFiles()
{
    ErasePlayerFile(GetDetailsPath());
    DeleteSavedGames();
}

// Stages 0 to 10 belong to the first pack, later ones to the second. The highest level is an
// exclusive bound: with stage 3 and level 2 reached, all of stage 2 and levels 0 and 1 of stage 3
// are unlocked, but level 2 is not.
bool PlayerInfo::IsLevelUnlocked(int stage, int level) const
{
    const int pack = stage < 11 ? 0 : 1;
    return stage < mMaxStage[pack] || (stage == mMaxStage[pack] && level < mMaxLevel[pack]);
}

// Asks the stage tables of both packs whether a stage up to the highest one reached belongs to the
// character.
bool PlayerInfo::CheckCharacterUnlocked(int character) const
{
    // Beyond these stages the tables repeat their last answer, so the walks stop there even
    // when a file holds a huge stage number.
    const int lastFirst = std::min(mMaxStage[0], 11);
    for (int stage = 0; stage <= lastFirst; stage++)
    {
        if (GetCharacterForStage(stage, 0) == character)
            return true;
    }
    // The second table counts from 0, so stage 11 becomes 0 and stage 13 becomes 2. The 64-bit
    // subtraction cannot overflow on a very low number from a file, and a result below 0 skips the
    // loop.
    const int lastSecond = static_cast<int>(std::min<int64_t>(int64_t(mMaxStage[1]) - 11, 12));
    for (int stage = 0; stage <= lastSecond; stage++)
    {
        if (GetCharacterForStage(stage, 1) == character)
            return true;
    }
    return false;
}

// Counts levels across stages at five to a stage: stage 3, level 2 gives 17. The unsigned
// arithmetic wraps on a huge stage number from a file, where signed overflow would be undefined.
int PlayerInfo::GetMaxLevel() const
{
    return static_cast<int>(5u * static_cast<unsigned>(GetmMaxStage()) +
                            static_cast<unsigned>(GetmMaxLevel()));
}

// Starts the current pack's run again. The highest stage and level, the win count and the cleared
// levels stay, so what was unlocked remains unlocked.
void PlayerInfo::RestartAdventure()
{
    const int pack = Pack();
    mAdventureScore[pack] = 0;
    mAdventureLevelReplay[pack] = 0;
    mAdventureNumRetries[pack] = 0;
    mLastStageStage[pack] = mFirstStage;
    mLastStageLevel[pack] = 0;
    mNeedShowStory[pack] = true;
    mCurAdventureStats[pack].Reset();
    mDirty = true;
}

// True while the position stands at level 0 of the stage after the pack's last one and the
// adventure has been won at least once. The sum is 64-bit so that the largest stage number cannot
// overflow.
bool PlayerInfo::JustBeatAdventure() const
{
    const int pack = Pack();
    return mAdventureWinCount[pack] >= 1 && int64_t(mLastStageStage[pack]) == int64_t(mLastStage) + 1 &&
           mLastStageLevel[pack] == 0;
}

// Each retry costs 200,000 of 10,000,000, down to a floor of 100,000: 10 retries leave 8,000,000,
// 49 leave 200,000, and from 50 on the floor applies. The upper clamp covers a negative count read
// from a file.
int PlayerInfo::GetAdventureEfficiencyBonus() const
{
    const int64_t bonus = 10000000 - int64_t(200000) * GetmAdventureNumRetries();
    return static_cast<int>(std::clamp<int64_t>(bonus, 100000, INT32_MAX));
}

// Keeps ten scores: the new one goes in first, and when that makes eleven the entry at the front
// of the set is dropped.
void PlayerInfo::SubmitAdventureHighScore(int score)
{
    mAdventureScores.insert(score);
    if (mAdventureScores.size() < 11)
    {
        mDirty = true;
        return;
    }
    const int removed = *mAdventureScores.begin();
    mAdventureScores.erase(mAdventureScores.begin());
    // If the dropped score equals the new one, the list is what it was before and needs no saving.
    if (removed != score)
        mDirty = true;
}

// Adventure games count twice, in the current run's stats and in the totals, so RestartAdventure
// can clear the former without touching the totals.
void PlayerInfo::AddTotalStats(GameStats& stats, GameMode mode)
{
    if (mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE)
        GetmCurAdventureStats().Add(stats);
    mTotalStats.Add(stats);
    mDirty = true;
}

// Fills in the first pack's aced levels from the high scores, for a record whose file did not hold
// them. The flag lets it run once.
void PlayerInfo::UpdateGorvelAcedLevels(StageMgr* stages, HighScoreMgr* highScores)
{
    if (!mNeedsAcedUpdate)
        return;
    mNeedsAcedUpdate = false;
    if (stages == nullptr || highScores == nullptr)
        return;
    for (int stage = 0; stage <= 10; stage++)
    {
        StageInfo* stageInfo = stages->GetStageInfo(stage);
        if (stageInfo == nullptr)
            continue;
        for (int level = 0; level < 5; level++)
        {
            const LevelInfo* levelInfo = stageInfo->GetLevelInfo(level);
            if (levelInfo == nullptr)
                continue;
            // Only the first entry is compared with the ace score, so this relies on the list
            // having its best score in front.
            const HighScoreList* scores =
                highScores->GetScores(levelInfo->mLevelName, false, levelInfo->mAceScore);
            if (scores == nullptr || scores->empty() ||
                !AcesLevel(scores->front().mScore, levelInfo->mAceScore))
                continue;
            if (mAcedLevelSet[0].insert(levelInfo->mLevelName).second)
                mDirty = true;
        }
    }
}

void PlayerInfo::AwardTrophy(int id)
{
    if (GetmTrophySet().insert(id).second)
        mDirty = true;
}

// Scores of 0 or less are ignored, which leaves 0 free to mean "no score yet" in
// GetTrophyTopScore. With lowerIsBetter, 85 replaces a stored 90; an equal score changes nothing.
void PlayerInfo::CheckTrophyTopScore(int id, int score, bool lowerIsBetter)
{
    if (score <= 0)
        return;
    auto found = mTrophyTopScores.find(id);
    if (found == mTrophyTopScores.end())
    {
        mTrophyTopScores[id] = score;
        mDirty = true;
        return;
    }
    const bool better = lowerIsBetter ? score < found->second : score > found->second;
    if (better)
    {
        found->second = score;
        mDirty = true;
    }
}

int PlayerInfo::GetTrophyTopScore(int id) const
{
    const auto found = mTrophyTopScores.find(id);
    return found == mTrophyTopScores.end() ? 0 : found->second;
}

// Awards the second pack's trophies whose conditions now hold and returns how many are new. Since
// a won trophy is skipped, repeated calls neither count it again nor change the story cel.
int PlayerInfo::RefreshTrophyWins()
{
    struct TrophyRule
    {
        int mTrophy;
        int mStoryCel;
    };
    // Tested in this order; the story cel shows the trophy awarded last.
    static constexpr TrophyRule kRules[] = {{TROPHY_VOVOZE_ADVENTURE, 0},
                                            {TROPHY_VOVOZE_CHALLENGES, 1},
                                            {TROPHY_VOVOZE_ACED, 3},
                                            {TROPHY_VOVOZE_CLEARED, 2}};
    int won = 0;
    for (const TrophyRule& rule : kRules)
    {
        bool earned = false;
        switch (rule.mTrophy)
        {
        case TROPHY_VOVOZE_ADVENTURE:
            earned = mAdventureWinCount[1] > 0;
            break;
        case TROPHY_VOVOZE_CLEARED:
            earned = mClearedLevelSet[1].size() >= kTrophiesToWin;
            break;
        case TROPHY_VOVOZE_CHALLENGES:
            earned = mTrophySet[1].size() >= kTrophiesToWin;
            break;
        case TROPHY_VOVOZE_ACED:
            earned = mAcedLevelSet[1].size() >= kTrophiesToWin;
            break;
        }
        if (mTrophyWon[rule.mTrophy] != 0 || !earned)
            continue;
        mTrophyWon[rule.mTrophy] = 1;
        // Later rules overwrite this: if the aced and cleared trophies are both earned in one
        // call, it is set to 3 and then to 2, and 2 stays.
        mLastTrophyCel = rule.mStoryCel;
        won++;
    }
    if (won > 0)
        SaveDetails();
    return won;
}

// Gives the lowest-numbered trophy that is won but not yet displayed, or -1. Indexing is within
// bounds because the reset and the sync keep both flag lists at NUM_TROPHIES_VOVOZE entries.
int PlayerInfo::GetNextTrophyToDisplay() const
{
    for (int i = 0; i < NUM_TROPHIES_VOVOZE; i++)
    {
        if (mTrophyWon[i] != 0 && mTrophyDisplayed[i] == 0)
            return i;
    }
    return -1;
}

int PlayerInfo::GetNumTrophiesWon(bool displayed) const
{
    const std::vector<int>& flags = displayed ? mTrophyDisplayed : mTrophyWon;
    return static_cast<int>(std::count_if(flags.begin(), flags.end(), [](int flag) { return flag != 0; }));
}

int PlayerInfo::TrophyToImage(ETrophy trophy, bool)
{
    switch (trophy)
    {
    case TROPHY_VOVOZE_ADVENTURE:
        return IMAGE_TR_VOVOZE_ADV_ID;
    case TROPHY_VOVOZE_CLEARED:
        return IMAGE_TR_VOVOZE_MASTER3_ID;
    case TROPHY_VOVOZE_CHALLENGES:
        return IMAGE_TR_VOVOZE_MASTER2_ID;
    case TROPHY_VOVOZE_ACED:
        return IMAGE_TR_VOVOZE_MASTER1_ID;
    default:
        return 0;
    }
}

// Returns true the first time a tip is set: id 5 uses the bit of value 32, and a second call
// returns false. An id outside 0 to 31 has no bit, so it returns true every time and IsTipSet
// keeps answering false.
bool PlayerInfo::SetTip(int id)
{
    const unsigned bit = id >= 0 && id < 32 ? 1u << id : 0u;
    if (bit != 0 && (mTipsSeen & bit) != 0)
        return false;
    mTipsSeen |= bit;
    mDirty = true;
    return true;
}

bool PlayerInfo::IsTipSet(int id) const
{
    return id >= 0 && id < 32 && (mTipsSeen & (1u << id)) != 0;
}

// The total counts every tip. Ids 0 to 9 also count for that character, others in the general
// count, so id 12 raises mTipCount and mGeneralTipCount.
void PlayerInfo::IncTip(int id)
{
    mTipCount++;
    if (id >= 0 && id <= 9)
        mCharacterTipCount[id]++;
    else
        mGeneralTipCount++;
    mDirty = true;
}

// Like the setters below that compare first, it marks the record dirty only on a real change, so
// setting the same value again causes no write.
void PlayerInfo::SetColorblind(bool on)
{
    if (mColorblind != on)
    {
        mColorblind = on;
        mDirty = true;
    }
}

void PlayerInfo::SetLeftHanded(bool on)
{
    if (mLeftHanded != on)
    {
        mLeftHanded = on;
        mDirty = true;
    }
}

void PlayerInfo::SetSelCharacter(int character)
{
    if (mSelCharacters[0] != character)
    {
        mSelCharacters[0] = character;
        mDirty = true;
    }
}

// Each slot is compared on its own, and a change in either one marks the record dirty.
void PlayerInfo::SetSelCharacters(int first, int second)
{
    SetSelCharacter(first);
    if (mSelCharacters[1] != second)
    {
        mSelCharacters[1] = second;
        mDirty = true;
    }
}

void PlayerInfo::SetComputerPlayer(bool on)
{
    if (mComputerPlayer != on)
    {
        mComputerPlayer = on;
        mDirty = true;
    }
}

void PlayerInfo::SetComputerSkill(int skill)
{
    if (mComputerSkill != skill)
    {
        mComputerSkill = skill;
        mDirty = true;
    }
}

void PlayerInfo::SetPlayer2Name(const std::string& name)
{
    if (mPlayer2Name != name)
    {
        mPlayer2Name = name;
        mDirty = true;
    }
}

// Marks the record dirty even when the count is unchanged.
void PlayerInfo::SetBadgeCount(int count)
{
    mBadgeCount = count;
    mDirty = true;
}

} // namespace Veze
