// The game mode turned into the options of a level start: which level file to load, whether two
// players share the board, which of them the computer plays and how well, and which character
// each one uses (the adventure stage's own, a challenge's fixed one, the player's choice or a
// random pick that avoids the slot's previous pick).
#include "framework/util/MTRand.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/GameStarts.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Veze
{

// The last character of each slot, with -1 before the first. SyncCharacterOptions writes it and
// PickRandomCharacter tries to avoid it.
int gLastCharacter[2] = {-1, -1};

namespace
{

// The upper bound on how many characters a random draw chooses from.
constexpr int kCharCount = 11;
constexpr int kRandomTries = 50;

// Only the text is lowered, so the prefix has to be given in lower case. A text shorter than the
// prefix does not match.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i] != '\0'; ++i)
    {
        // The cast matters because tolower is undefined for negative char values.
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// The prefix test alone would take "rand2" for "rand"; comparing the lengths tells them apart.
bool EqualsNoCase(const std::string& text, const char* word)
{
    return StartsWithNoCase(text, word) && text.size() == std::char_traits<char>::length(word);
}

bool IsAdventure(GameMode mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE;
}

} // namespace

// Maps a stored difficulty to the skill level LogicMgr uses: 2 becomes 10, the level the
// screensaver plays at, while 0 or an unknown value such as 3 becomes 0.
int MapSkillSetting(int setting)
{
    switch (setting)
    {
    case -1:
        return -1;
    case 1:
        return 1;
    case 2:
        return 10;
    default:
        return 0;
    }
}

// Sends each mode to its own setup. Modes without a case take the level from the current progress.
void Board::SyncModeOptions()
{
    LogicMgr& logic = *mLogicMgr;
    switch (mGameMode)
    {
    case GAMEMODE_NONE:
        return;
    // A replay only switches the replay state and its dialog on; no level or characters are chosen
    // here.
    case GAMEMODE_REPLAY:
        mReplayMode = true;
        logic.mReplayRunning = true;
        mReplayDialog->SetMode(true, false, true);
        return;
    case GAMEMODE_SCREENSAVER:
        SyncScreensaverOptions();
        return;
    case GAMEMODE_CHALLENGE:
        SyncChallengeOptions();
        return;
    default:
        break;
    }
    LevelInfo* level = mProgress.GetCurLevelInfo();
    if (level == nullptr)
        return;
    // An easter egg level keeps the name already set, which the current progress would otherwise
    // replace.
    if (!mEasterEggLevel)
        mLevelName = GetLevelPath(level->mLevelName);
    logic.mDuel = false;
    // Cleared because an earlier screensaver or challenge may have left a side to the computer. A
    // duel sets side 1 again in SyncCharacterOptions.
    logic.mComputer[0] = logic.mComputer[1] = false;
    logic.mDuel = mGameMode == GAMEMODE_DUEL;
    SyncCharacterOptions(true);
}

void Board::SyncScreensaverOptions()
{
    StageMgr& stages = mManagers.Stages();
    const PlayerInfo* player = mPosition.mCurPlayer;
    int stage = -1;
    int level = -1;
    // With a player the draw gets the progress in both packs. Without one it gets the position's
    // own, and -1 for the second pack.
    if (player != nullptr)
        stages.GetRandomLevel(player->mMaxStage[0], player->mMaxLevel[0], player->mMaxStage[1],
                              player->mMaxLevel[1], stage, level, false, 10, true, false);
    else
        stages.GetRandomLevel(mPosition.mMaxStage, mPosition.mMaxLevel, -1, -1, stage, level, false, 10, true,
                              false);
    StageInfo* stageInfo = stages.GetStageInfo(stage);
    LevelInfo* levelInfo = stageInfo != nullptr ? stageInfo->GetLevelInfo(level) : nullptr;
    // Without a level the name, the pack and the characters all stay as they were.
    if (levelInfo == nullptr)
        return;
    // The draw takes either edition's levels: the one drawn brings its own edition, whose
    // stages skin the board and whose progress opens its pegs.
    mStarts.SetLevelPack(PackOfStage(stage));
    mLevelName = GetLevelPath(levelInfo->mLevelName);
    SyncCharacterOptions(true);
}

void Board::SyncChallengeOptions()
{
    // The request is read and cleared in one step, so it holds for this start alone, even if the
    // challenge turns out not to be playable.
    const bool keepLevel = std::exchange(mKeepChallengeLevel, false);
    mTrophy = mManagers.Trophies().GetTrophyInfoById(mPosition.mCurTrophyId);
    if (mTrophy == nullptr || mChallengeLevel < 0 ||
        mChallengeLevel >= static_cast<int>(mTrophy->mLevels.size()))
    {
        // A challenge that cannot be played: no mode and no level.
        mTrophy = nullptr;
        // The position and the board each hold the mode, so both are changed to keep them equal.
        mPosition.mGameMode = GAMEMODE_NONE;
        mGameMode = GAMEMODE_NONE;
        return;
    }
    LogicMgr& logic = *mLogicMgr;
    logic.mDuel = false;
    logic.mComputer[0] = logic.mComputer[1] = false;
    // The entry is either a level name or one of the words "rand", "rand2" and "pick", which are
    // replaced by a real level below.
    std::string name = mTrophy->mLevels[static_cast<size_t>(mChallengeLevel)];
    if (StartsWithNoCase(name, "rand") && keepLevel && !GetLevelName().empty())
    {
        // The life was lost on the level drawn for this place: the retry plays it again.
        name = GetLevelName();
    }
    else if (StartsWithNoCase(name, "rand"))
    {
        StageMgr& stages = mManagers.Stages();
        // The use times are reset at the challenge's first level only, so the draws for later
        // levels still have those of the earlier ones.
        if (mChallengeLevel == 0)
            stages.ResetLastUseTimes();
        if (mPosition.mCurPlayer != nullptr)
        {
            // Any entry starting with "rand" leads here, but only the exact word "rand2" sets the
            // second argument.
            if (LevelInfo* level = stages.GetRandomLevel(mPosition.mCurPlayer, EqualsNoCase(name, "rand2"), 10, true))
                name = level->mLevelName;
        }
    }
    else if (EqualsNoCase(name, "pick"))
    {
        LevelInfo* level = mProgress.GetCurLevelInfo();
        if (level == nullptr)
            return;
        name = level->mLevelName;
    }
    mLevelName = GetLevelPath(name);
    SyncCharacterOptions(true);
}

// Gives the character of one slot in adventure. The stage is counted from the start of its pack:
// with mFirstStage at 11, stage 13 asks for index 2. Once the furthest stage reaches mLastStage,
// the player's own choice is used.
int Board::AdventureCharacter(const PlayerInfo& player, int slot, int stage)
{
    // Until the adventure is won, each stage has its own character.
    if (player.GetmMaxStage() < player.mLastStage)
        return GetCharacterForStage(stage - player.mFirstStage, gGameLevelPack);
    return player.mSelCharacters[slot];
}

// Answers which character side 0 would get without changing any state. It follows the same choices
// as slot 0 in SyncCharacterOptions, so a change to one belongs in the other. A random character
// comes back as kRandomCharacter, not yet drawn.
int Board::FirstCharacter(const PlayerInfo& player, GameMode mode, int stage, const TrophyInfo* trophy,
                          int challengeLevel)
{
    if (IsAdventure(mode))
        return AdventureCharacter(player, 0, stage);
    if (mode == GAMEMODE_CHALLENGE && trophy != nullptr && trophy->GetCharacterId(challengeLevel) > 0)
        return trophy->GetCharacterId(challengeLevel);
    if (mode == GAMEMODE_SCREENSAVER)
        return kRandomCharacter;
    return player.mSelCharacters[0];
}

// The same rule as in adventure, but for a given pack instead of the current one. The saved stage
// is clamped into the pack before first is taken off, so the index cannot be negative: with first
// at 11, a saved 9 becomes 11 and gives index 0.
int Board::EditionCharacter(const PlayerInfo& player, int pack)
{
    const int first = pack == 1 ? kFirstSecondEditionStage : 0;
    const int last = pack == 1 ? kLastSecondEditionStage : kFirstEditionStages - 1;
    if (player.mMaxStage[pack] < last)
        return GetCharacterForStage(std::clamp(player.mLastStageStage[pack], first, last) - first, pack);
    return player.mSelCharacters[0];
}

// Fills in characters, names, computer sides, skill levels and power types for both slots. The
// mode must be settled and, for a challenge, mTrophy set beforehand. The bool is not used, and
// without a player nothing changes.
void Board::SyncCharacterOptions(bool)
{
    PlayerInfo* player = mPosition.mCurPlayer;
    if (player == nullptr)
        return;
    LogicMgr& logic = *mLogicMgr;
    std::string secondName = player->mPlayer2Name;
    if (secondName.empty())
        secondName = LocText(GetAppServices(), 493, "Player2");

    // The random range: the furthest stage of the pack that has been played further.
    const int a = std::min(player->mMaxStage[0], 10);
    // The second pack's stages are counted from 11 to compare with the first's. Furthest stages 4
    // and 17 give a = 4 and b = 6, so the range is 6 in pack 1. With 10 and 12 they are 10 and 1,
    // so pack 0 is used, as it is on a tie.
    const int b = std::min(player->mMaxStage[1] - 11, 11);
    const int range = a < b ? b : a;
    const int pack = a < b ? 1 : 0;

    int chosen[2] = {0, 0};
    for (int slot = 0; slot < 2; ++slot)
    {
        // The player's selection is the starting value, and stands wherever the mode does not
        // replace it.
        int c = player->mSelCharacters[slot];
        if (IsAdventure(mGameMode))
        {
            c = AdventureCharacter(*player, slot, mPosition.mCurStage);
        }
        else if (mGameMode == GAMEMODE_CHALLENGE && mTrophy != nullptr)
        {
            if (slot == 0)
            {
                // An id of 0 leaves the player's choice in place. For the opponent below, 0 is a
                // valid character and only a negative id means there is none.
                const int id = mTrophy->GetCharacterId(mChallengeLevel);
                if (id > 0)
                {
                    c = id;
                    mCharacterChosen = true;
                }
            }
            else
            {
                // The opponent decides whether the challenge is a duel. If there is one, the
                // computer plays side 1 with the opponent's character and difficulty.
                const OpponentInfo* opponent = mTrophy->GetOpponentInfo(mChallengeLevel);
                if (opponent == nullptr || opponent->mCharacterId < 0)
                {
                    logic.mDuel = false;
                }
                else
                {
                    logic.mDuel = true;
                    logic.mComputer[1] = true;
                    secondName = LocText(GetAppServices(), 494, "Computer");
                    c = opponent->mCharacterId;
                    logic.mSkillLevel[1] = MapSkillSetting(opponent->mDifficulty);
                }
            }
        }
        else if (mGameMode == GAMEMODE_SCREENSAVER)
        {
            // Both slots get a random character, and the computer plays side 0 alone.
            c = kRandomCharacter;
            logic.mDuel = false;
            logic.mComputer[0] = true;
            logic.mSkillLevel[0] = 10;
        }
        // Resolved after the mode's choice, so a random pick from the player's selection and one
        // from the screensaver go through the same draw.
        if (c == kRandomCharacter)
            c = PickRandomCharacter(slot, range, pack);
        // Fixed characters are remembered too, so a later random draw also tries to avoid them.
        gLastCharacter[slot] = c;
        chosen[slot] = c;
    }
    // Needs both slots, so it waits until the loop is done.
    logic.SetCharacters(chosen[0], chosen[1]);

    logic.mPlayerName[0] = player->mName;
    logic.mPlayerName[1] = secondName;
    // Only a plain duel uses the player's duel settings. An empty first name falls back to the
    // profile's name set above.
    if (mGameMode == GAMEMODE_DUEL)
    {
        if (!player->mPlayer1Name.empty())
            logic.mPlayerName[0] = player->mPlayer1Name;
        logic.mComputer[1] = player->mComputerPlayer;
        if (player->mComputerPlayer)
            logic.mSkillLevel[1] = MapSkillSetting(player->mComputerSkill);
    }
    for (int slot = 0; slot < 2; ++slot)
    {
        // An empty catalogue (it failed to load) leaves the power types as they are.
        const CharacterInfo* info = mCharacterMgr != nullptr && !mCharacterMgr->mCharacters.empty()
                                        ? mCharacterMgr->GetCharacterInfoSafe(chosen[slot])
                                        : nullptr;
        if (info != nullptr)
            logic.mPowerType[slot] = info->mPowerupType;
    }
    // The pods show the names chosen now.
    if (mInterfaceMgr != nullptr)
        mInterfaceMgr->mMarqueesDirty = true;
    mMarqueeResetPending = true;
}

// A random character of the range's pack for SLOT, trying not to repeat the slot's last pick.
int Board::PickRandomCharacter(int slot, int range, int pack)
{
    // The range is a highest index, so one is added to make it a count. With range 4 and highest
    // unlocked character 7, n is the smaller of 5 and 8, and the draw gives 0 to 4. The clamp
    // keeps n at 1 or more, so the modulo cannot divide by zero.
    int n = range + 1;
    n = std::min(n, mProgress.GetMaxUnlockedCharacter() + 1);
    n = std::clamp(n, 1, kCharCount);
    // With one candidate a repeat cannot be avoided, so one draw is enough. Otherwise the limit
    // ends the loop, and the last draw stands even if it repeats.
    const int tries = n < 2 ? 1 : kRandomTries;
    int c = 0;
    for (int i = 0; i < tries; ++i)
    {
        c = GetCharacterForStage(Rand() % n, pack);
        // A character above 10 is replaced by 1 before the comparison, so the replacement is also
        // checked against the last pick.
        if (c > 10)
            c = 1;
        if (c != gLastCharacter[slot])
            break;
    }
    return c;
}

} // namespace Veze
