// The challenge catalogue ("levels/trophy.cfg"): the challenges of both content packs on their
// pages, each with the levels it is played on, its conditions and handicaps, and the lookups by
// page and by challenge id.
#pragma once

#include "framework/data/RefCount.h"
#include "game/data/PowerupType.h"
#include "game/data/StyleShot.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Veze
{

class ConfigParser;
class LevelProgress;

// The challenge catalogue's pages: the first content pack's, then from the ninth on the second
// pack's; each page holds five challenges.
inline constexpr size_t kFirstPackPages = 8;
inline constexpr size_t kSecondPackPages = 12;
inline constexpr int kTrophiesPerPage = 5;

// The content pack whose challenges page PAGE (from 0) holds: 0 the first, 1 the second.
constexpr int PackOfPage(int page)
{
    return page < static_cast<int>(kFirstPackPages) ? 0 : 1;
}

// The pages and the challenges of content pack PACK: 0 the first, 1 the second.
constexpr int PagesOfPack(int pack)
{
    return static_cast<int>(pack == 1 ? kSecondPackPages : kFirstPackPages);
}
constexpr int TrophiesOfPack(int pack)
{
    return PagesOfPack(pack) * kTrophiesPerPage;
}

// The computer opponent of one challenge level: a character id, -2 for none, 11 for a random
// character; and its skill setting.
struct OpponentInfo
{
    int mCharacterId = 0;
    int mDifficulty = 0;
};

class TrophyInfo : public RefCount
{
public:
    // A character entry that means no character, and one that means a random one.
    static constexpr int kNoCharacter = -2;
    static constexpr int kRandomCharacter = 11;

    // Entry LEVELINDEX of the characters, the last one past the end; 0 for an empty list or a
    // negative index.
    int GetCharacterId(int levelIndex) const;
    // Entry LEVELINDEX of the opponents, the last one past the end; null for an empty list or a
    // negative index.
    OpponentInfo* GetOpponentInfo(int levelIndex);

    int mId = 0;
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mSmallDesc;
    std::wstring mInGameDesc;
    // Image names, each a plain file name inside its folder (or empty).
    std::string mThumbnailOverride;
    std::string mBackgroundOverride;
    bool mNewlyAwarded = false;
    int mBalls = 0;
    int mNumOrange = 0;
    int mLives = 0;
    int mScoreReq = 0;
    int mScoreCeil = 0;
    bool mScoreReset = true;
    bool mClearLevel = false;
    int mStyleScoreReq = 0;
    int mUniqueStyleShotsReq = -1;
    int mLevelPackVovoze = 0;
    bool mNoFreeballs = false;
    bool mNoGreens = false;
    bool mNoForceWin = false;
    bool mNoEndOnWin = false;
    bool mFreeballCovered = false;
    int mScorePenaltyForNoOrange = 0;
    int mStyleShotCounts[NUM_STYLESHOTS] = {};
    int mPowerupCounts[NUM_POWERUPS] = {};
    int mMagicHatCount = 0;
    float mGravityMod = 1.0f;
    float mProjSpeedMod = 1.0f;
    int mTripleScoreCount = 0;
    // Level file names in play order; an entry beginning with "rand" stands for a random level
    // and "pick" for the level the player picks. Never empty after a load.
    std::vector<std::string> mLevels;
    std::vector<OpponentInfo> mOpponents;
    std::vector<int> mCharacters;
};

// A level entry that names no level file: one beginning with "rand" (a random level) or "pick"
// (the level the player picks), either without regard to case.
bool IsChosenLevelEntry(const std::string& entry);
// The entry "pick", without regard to case: the level the player picks.
bool IsPickedLevelEntry(const std::string& entry);

struct TrophyPage
{
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mSmallDesc;
    std::vector<SmartPtr<TrophyInfo>> mTrophies;
};

class TrophyMgr
{
public:
    // The progress role names the characters a challenge's opponents are read by; without one
    // (tests of the catalogue alone) no character is known.
    explicit TrophyMgr(const LevelProgress* progress);
    virtual ~TrophyMgr() = default;
    TrophyMgr(const TrophyMgr&) = delete;
    TrophyMgr& operator=(const TrophyMgr&) = delete;

    // PATH as given, or for null the catalogue "levels/trophy.cfg" of the bundle.
    void Load(const char* path);
    // Reads the catalogue afresh; the first error empties it.
    void ReadConfig(const std::string& path);
    // Reads the "Page" group whose start the parser has just read.
    void ReadTrophyPage(ConfigParser& parser);
    // Applies the parser's current key to the challenge.
    void ReadTrophyConfig(ConfigParser& parser, TrophyInfo* trophy);
    void Clear();

    // The page at the index; null when out of range. Valid until the catalogue is read again.
    TrophyPage* GetTrophyPage(int index);
    TrophyInfo* GetTrophyInfoById(int id);
    int GetNumTrophies() const { return static_cast<int>(mTrophyMap.size()); }
    // The page and challenge counts of the pack in play, whatever the file holds.
    int GetNumPagesCurGame() const;
    int GetNumTrophiesCurGame() const;

    // The style shot or power of that name, compared without case; NUM_STYLESHOTS or NUM_POWERUPS
    // when there is none.
    static int GetStyleShotByName(const std::wstring& name);
    static int GetPowerupByName(const std::wstring& name);

    const LevelProgress* mProgress;
    std::vector<TrophyPage> mPages;
    std::map<int, SmartPtr<TrophyInfo>> mTrophyMap;

private:
    void FinishTrophy(ConfigParser& parser, TrophyInfo* trophy, const TrophyPage& page);
    void ReadLevels(ConfigParser& parser, TrophyInfo* trophy);
    void ReadStyleShots(ConfigParser& parser, TrophyInfo* trophy);
    void ReadPowerups(ConfigParser& parser, TrophyInfo* trophy);
    int ReadCharacterId(ConfigParser& parser, const std::wstring& name);
    void ReadOpponentDifficulty(ConfigParser& parser, TrophyInfo* trophy);
    std::string ReadImageName(ConfigParser& parser);
};

} // namespace Veze
