// Saved games: the board record (the whole play field in one versioned record, also the body of
// every replay sync point), the saved-game file of the current player and mode, whether a game
// is worth keeping, and the small queries around saving.
//
// A record is read into the board in place. The level name it carries is used only as a plain
// file name, a background picture's path only under "levels/", and the game and end-level modes
// only inside their ranges, every float it holds is a number within kMaxRecordFloat (the reader
// refuses any other), and every object read stands at a place of finite numbers; anything else makes the
// read fail with DataReaderException.
#include "framework/app/VezeAppBase.h"
#include "framework/data/Buffer.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"
#include "game/board/Ball.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Gun.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/SoundMgr.h"
#include "game/kit/VezeApp.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cassert>

namespace Veze
{

namespace
{

[[noreturn]] void Damaged()
{
    throw DataReaderException(L"a board value out of its range");
}

// The slow motion's speeds are thousandths of a tick's step (1000 plays at full speed).
constexpr int kMaxSlowMoValue = 1 << 20;

// The object records are written in state form while a board record is synced; the form is a
// class static of the objects, restored however the sync ends.
class StateFormScope
{
public:
    StateFormScope() : mSaved(PhysObj::mSyncType) { PhysObj::mSyncType = 0; }
    ~StateFormScope() { PhysObj::mSyncType = mSaved; }
    StateFormScope(const StateFormScope&) = delete;
    StateFormScope& operator=(const StateFormScope&) = delete;

private:
    int mSaved;
};

// Objects read but not (yet) on the board: their links are broken when they are dropped, so
// that objects in a cycle go too.
class LoadedObjects
{
public:
    LoadedObjects() = default;
    ~LoadedObjects() { Board::BreakObjectLinks(mList); }
    LoadedObjects(const LoadedObjects&) = delete;
    LoadedObjects& operator=(const LoadedObjects&) = delete;
    Board::ObjectList mList;
};

bool IsAdventure(GameMode mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE;
}

bool IsKnownGameMode(int mode)
{
    return (mode >= GAMEMODE_NONE && mode <= GAMEMODE_SCREENSAVER) || mode == GAMEMODE_ADVENTURE_VOVOZE;
}

// End-level modes run from 0 to 6.
constexpr int kEndLevelModes = 7;

// The background picture path of a record, moved to the current resolution: its text up to and
// including the first "/", the prefix, then the text after the last "/". A path that would leave
// the levels folder is refused.
std::string BackgroundPicturePath(const std::string& path)
{
    if (path.rfind("levels/", 0) != 0 || path.find("..") != std::string::npos ||
        path.find('\\') != std::string::npos)
        Damaged();
    const std::string& prefix = VezeAppBase::mResPathPrefix;
    if (path.find(prefix) != std::string::npos)
        return path;
    const size_t first = path.find('/');
    const size_t last = path.rfind('/');
    return path.substr(0, first + 1) + prefix + path.substr(last + 1);
}

} // namespace

void Board::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    LogicMgr& logic = *mLogicMgr;
    StateFormScope stateForm;

    // Written at the version the caller set on the serializer (an older layout), else the current.
    int version =
        sync.GetVersion() > 0 ? std::min(sync.GetVersion(), kBoardRecordVersion) : kBoardRecordVersion;
    sync.SyncLong(version);
    if (version < 0 || version > kBoardRecordVersion)
        Damaged();
    bool valid = true;
    sync.SyncBool(valid);
    sync.SetVersion(version);

    SavedGameHeader header;
    header.mChallengeLevel = mChallengeLevel;
    header.mShots = logic.mStats[0].mNumShots;
    header.mScore[0] = logic.mScore[0];
    header.mScore[1] = logic.mScore[1];
    header.mBallsLeft = logic.mBallsLeft[0];
    header.mChallengeId = mTrophy != nullptr ? mTrophy->mId : 0;
    header.mLevelName = GetLevelName();
    header.mTwoPlayers = logic.mDuel;
    header.mPlayerName[0] = logic.mPlayerName[0];
    header.mPlayerName[1] = logic.mPlayerName[1];
    // Read back, the summary is only checked: the level's state comes with the rules' record.
    SyncSavedGameHeader(sync, version, header);
    if (reading && version >= kSummaryFieldsVersion)
    {
        const std::string& name = header.mLevelName;
        mLevelName = name.empty() ? std::string() : GetLevelPath(name);
        if (!name.empty() && mLevelName.empty())
            Damaged();
    }

    LoadedObjects loaded;
    DataSync_SyncSTLListImplSimple(sync, reading ? loaded.mList : mObjects,
                                   DataSyncFunc_SyncSmartPtrFactory<PhysObj>());

    if (version >= 4)
    {
        // A record without a last shot leaves the launcher's as it was.
        mGun->SyncState(sync);
        sync.SyncBool(mSlowMo);
        // Each tick adds the slow motion's speed to its sum and steps the speed toward its target:
        // the record's values stay far from the ends of an int.
        sync.SyncLongIn(mSlowMoAccum, 0, kMaxSlowMoValue);
        sync.SyncLongIn(mSlowMoSpeed, 0, kMaxSlowMoValue);
        if (version >= 14)
        {
            sync.SyncBool(mSlowMoSkipTick);
            sync.SyncBool(mSlowMoEnding);
            sync.EndBit();
            sync.SyncLong(mSlowMoHoldTicks);
        }
        else if (reading)
        {
            mSlowMoSkipTick = mSlowMoEnding = false;
            mSlowMoHoldTicks = 0;
            mSlowMoAccum = 0;
            mSlowMoSpeed = 250;
        }
        if (version >= 18)
        {
            sync.SyncLongIn(mSlowMoTargetSpeed, 0, kMaxSlowMoValue);
            sync.SyncLongIn(mSlowMoSpeedStep, 0, kMaxSlowMoValue);
        }
    }

    if (mCharacterMgr != nullptr)
    {
        mCharacterMgr->SyncState(sync);
    }
    else
    {
        // Without the application's characters the record still holds their part.
        CharacterMgr none(&mApp);
        none.SyncState(sync);
    }
    mEffectMgr->SyncState(sync);
    mFloatingTextMgr->SyncState(sync);
    logic.SyncState(sync);
    mSoundMgr->SyncState(sync);
    mInterfaceMgr->SyncState(sync);

    // Every object read so far, the list's and those only another holds, is checked before any
    // goes onto the board, as a level file's are.
    if (reading)
    {
        CheckReadPlaces(sync);
        AddLoadedObjects(loaded.mList);
    }

    if (version >= 5)
        sync.SyncLong(mFrameCount);
    if (version >= 8)
    {
        sync.SyncLong(mChallengeTriesLeft);
        sync.SyncLong(mPlayerOnePoints);
    }
    if (version >= 19)
    {
        sync.SyncLong(mLevelAttempts);
        sync.SyncLong(mChallengeLevel);
        int mode = mGameMode;
        sync.SyncLong(mode);
        if (reading && !IsKnownGameMode(mode))
            Damaged();
        mGameMode = static_cast<GameMode>(mode);
        int trophyId = mTrophy != nullptr ? mTrophy->mId : 0;
        sync.SyncLong(trophyId);
        if (reading)
        {
            mTrophy = nullptr;
            if (trophyId != 0)
            {
                TrophyMgr* trophies = &mManagers.Trophies();
                mTrophy = trophies != nullptr ? trophies->GetTrophyInfoById(trophyId) : nullptr;
                if (mTrophy == nullptr)
                    throw DataReaderException(StringToWString(StrFormat("Trophy not found: %d", trophyId)));
            }
        }
    }
    else if (reading)
    {
        mGameMode = static_cast<GameMode>(mPosition.mGameMode);
    }
    if (version >= 25)
    {
        bool unused = false;
        sync.SyncBoolBit(unused);
        unused = false;
        sync.SyncBoolBit(unused);
        sync.SyncBoolBit(mLevelWasCleared);
        sync.EndBit();
    }
    if (version >= 45)
    {
        bool hasZoom = mZoom != 0.0f;
        sync.SyncBoolBit(mFeverZoom);
        sync.SyncBoolBit(hasZoom);
        sync.EndBit();
        if (hasZoom)
        {
            sync.SyncFloat(mZoom);
            sync.SyncFloat(mZoomX);
            sync.SyncFloat(mZoomY);
            sync.SyncLong(mZoomUiTicks);
            if (reading && (mZoomUiTicks < 0 || mZoomUiTicks > 20))
                Damaged();
        }
    }
    if (version >= 21 && logic.mState == LOGIC_LEVELDONE)
    {
        int endMode = mEndLevelMode;
        sync.SyncLong(endMode);
        if (reading && (endMode < 0 || endMode >= kEndLevelModes))
            Damaged();
        // A record read from a file fills the results afresh and slides them in. The live game read
        // back after an instant replay finds its results where they stood, hidden by the replay:
        // their verdicts were given once (the new trophies are asked for only once), their values
        // counted and shown, their slide and their button's blink where they were.
        if (reading && !mReadingLiveGame)
            InitEndLevelDialog(endMode, true);
        else if (reading)
            mEndLevelMode = endMode;
        if (mGameMode != GAMEMODE_SCREENSAVER)
        {
            bool show = IsEndLevelDialogShowing();
            if (version >= 53)
            {
                sync.SyncBoolBit(show);
                sync.EndBit();
            }
            else
            {
                show = true;
            }
            if (reading && show)
                ShowEndLevelDialog();
        }
    }
    if (version >= 61)
    {
        bool shown = IsSlotMachineDialogShown();
        sync.SyncBoolBit(shown);
        sync.EndBit();
        SyncSlotMachineDialog(sync, shown);
    }
    if (version >= 83)
    {
        sync.SyncBoolBit(mZoomSlow);
        sync.SyncBoolBit(mZoomedIn);
    }
    if (version >= 85)
        sync.SyncBoolBit(mLevelWasAced);
    if (version >= 87)
    {
        sync.SyncLong(mReplaysWatched);
        sync.SyncLong(mZoomCount);
    }

    // Writing changes nothing of the board: a record written as a new attempt begins leaves its
    // pods to restart at the first aim.
    if (reading)
    {
        // The wheel's peg is read after the board's objects.
        CheckReadPlaces(sync);
        FinishLoadedState();
        mMarqueeResetPending = logic.mState == LOGIC_AIMING;
    }
}

// The objects read go onto the board in list order, so that the ball list and the collision data
// are rebuilt; a background object reloads its picture for the current resolution.
void Board::AddLoadedObjects(ObjectList& objects)
{
    objects.remove_if([](const SmartPtr<PhysObj>& obj) { return obj == nullptr; });
    std::vector<std::string> backgrounds;
    for (const SmartPtr<PhysObj>& obj : objects)
        if (obj->IsBackground() && !obj->mImageName.empty())
            backgrounds.push_back(BackgroundPicturePath(obj->mImageName));

    mCollisionMgr->Clear();
    mBalls.clear();
    BreakObjectLinks(mObjects);
    mObjects.clear();
    mBackgroundImage = nullptr;
    auto background = backgrounds.begin();
    for (const SmartPtr<PhysObj>& obj : objects)
    {
        if (obj->IsBackground() && !obj->mImageName.empty())
        {
            obj->mImageName = *background++;
            obj->DeleteImage();
            obj->EditReloadImage();
            mBackgroundImage = obj->mImage;
        }
        if (obj->mKind != KIND_BALL)
        {
            AddObj(obj.get());
            continue;
        }
        // A ball joining the game starts its drawn and last positions afresh; a restored ball
        // keeps those of its record.
        Ball& ball = *static_cast<Ball*>(obj.get());
        const float lastX = ball.mLastX, lastY = ball.mLastY, drawX = ball.mDrawX, drawY = ball.mDrawY;
        AddObj(obj.get());
        ball.mLastX = lastX;
        ball.mLastY = lastY;
        ball.mDrawX = drawX;
        ball.mDrawY = drawY;
    }
    objects.clear();
    RenumberObjects();
    CheckSortIds();

    if (mCharacterMgr != nullptr)
        mCharacterMgr->Resync();
    mZoom = 0;
    mZoomUiTicks = 0;
    mFeverZoom = false;
}

// The rules' record puts the normal gravity back; the challenge read with the board record gives
// the level its own again, before the guide is worked out under it.
void Board::FinishLoadedState()
{
    ApplyChallengePhysics();
    // The record does not say that the level's character is the challenge's: a level read during
    // its opening starts its first turn without the character dialog, as it would have.
    mCharacterChosen =
        mGameMode == GAMEMODE_CHALLENGE && mTrophy != nullptr && mTrophy->GetCharacterId(mChallengeLevel) > 0;
    if (mGun->mDoBouncyGuide)
        mGun->UpdateBouncyGuide();
    mShakeTicks = 0;
    RefreshEmitters();
    CheckForBackground();
    if (IsReplayBarVisible())
    {
        mZoomUiTicks = 0;
        PositionReplayDialog();
    }
}

void Board::ApplyChallengePhysics()
{
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    if (mTrophy == nullptr)
        return;
    if (mTrophy->mGravityMod != 1.0f)
        PhysObj::mGravity *= mTrophy->mGravityMod;
    // From the built speed, so that a restart or a second read does not compound the change.
    if (mTrophy->mProjSpeedMod != 1.0f)
        mGun->mSpeed = Gun::kDefaultSpeed * mTrophy->mProjSpeedMod;
}

// Objects are ordered by their sort numbers wherever the order matters (the collision pairs, the
// peg sets); the numbers follow the object list, so that a board read from its record orders its
// objects as the board that wrote it did. The launcher's ball comes after the list.
void Board::RenumberObjects()
{
    int number = 0;
    int highestBall = 0;
    for (const SmartPtr<PhysObj>& obj : mObjects)
    {
        obj->mSortId = ++number;
        if (obj->mKind == KIND_BALL)
            highestBall = std::max(highestBall, static_cast<Ball*>(obj.get())->mBallId);
    }
    if (mGun->mBall != nullptr && FindObj(mGun->mBall.get(), false) == mObjects.end())
    {
        mGun->mBall->mSortId = ++number;
        highestBall = std::max(highestBall, mGun->mBall->mBallId);
    }
    PhysObj::mCurSortId = std::max(number, highestBall);
    LogicMgr& logic = *mLogicMgr;
    for (LogicMgr::PegSet* set : {&logic.mGoalPegs, &logic.mOtherPegs})
    {
        LogicMgr::PegSet sorted(set->begin(), set->end());
        set->swap(sorted);
    }
}

// The sort numbers rise strictly along the object list, the launcher's ball (when off the list)
// after them, and an object made later is numbered after all of them: no two objects share a
// number, so that the collision pairs and the peg sets order every object one way.
void Board::CheckSortIds() const
{
#ifndef NDEBUG
    int last = 0;
    bool ballListed = false;
    for (const SmartPtr<PhysObj>& obj : mObjects)
    {
        assert(obj->mSortId > last);
        last = obj->mSortId;
        ballListed = ballListed || obj.get() == mGun->mBall.get();
    }
    if (mGun->mBall != nullptr && !ballListed)
    {
        assert(mGun->mBall->mSortId > last);
        last = mGun->mBall->mSortId;
    }
    assert(PhysObj::mCurSortId >= last);
#endif
}

// ---- the saved-game file

bool Board::WriteSavedGame()
{
    mTipPending = false;
    PlayerInfo* player = mPosition.mCurPlayer;
    if (player == nullptr)
        return false;
    const std::string name = player->GetSavedGameName(mGameMode, gGameLevelPack);
    if (name.empty())
        return false;
    DataWriter writer;
    writer.OpenMemory(32);
    DataSync sync(writer);
    SyncState(sync);
    mSavedGameName = name;
    // A failed write is logged there, once a file, and the last whole saved game stays.
    return WritePlayerFile(name, writer.GetDataPtr(), writer.GetDataLen());
}

void Board::SaveGame()
{
    EndReplay();
    WriteSavedGame();
}

void Board::LeaveSavedGame()
{
    if (NeedSaveGame())
        SaveGame();
    else if (!mSavedGameName.empty())
        ErasePlayerFile(mSavedGameName);
    mSavedGameName.clear();
}

void Board::SettleSavedGame(bool levelEnd)
{
    // Only the live game is settled: a replay on the board is no state of it (a reset ends an
    // instant replay first, and a replayed level's end counts nothing).
    if (mLiveSyncPoint != nullptr || mLogicMgr->mReplayRunning)
        return;
    if (mSavedGameName.empty())
    {
        // A challenge that goes on (a life lost with lives left, a level passed with more to
        // come) is written at its level's end though the board held no file: a kill at its
        // results keeps the level just played, and the reset that follows writes the next
        // attempt over it. At a level's end nothing else is worth keeping.
        if (levelEnd && HasGameToKeep())
            WriteSavedGame();
        return;
    }
    if (HasGameToKeep())
    {
        WriteSavedGame();
        return;
    }
    ErasePlayerFile(mSavedGameName);
    mSavedGameName.clear();
}

bool Board::LoadGame(const Buffer& buffer)
{
    try
    {
        DataReader reader;
        reader.OpenMemory(buffer.GetDataPtr(), static_cast<uint32_t>(buffer.GetDataLen()), false);
        reader.SetFloatLimit(kMaxRecordFloat);
        DataSync sync(reader);
        SyncState(sync);
        LogicMgr& logic = *mLogicMgr;
        if (IsAdventure(mGameMode) && logic.mStats[0].mNumShots == 0)
        {
            // The level starts afresh: the replay button the resume offered and the dial come, as
            // on any new level, once its first ball is loaded.
            mReplayButtonState = 0;
            mLevelPlays = 1;
            mGun->Clear();
            mEffectMgr->Clear();
            mFloatingTextMgr->Clear();
            mInterfaceMgr->Clear();
            mSoundMgr->Clear();
            mLogicMgr->ReInitLevel();
        }
        else
        {
            if (logic.mState == LOGIC_CHARACTERDIALOG)
                DoCharacterDialog(false);
            // The level ended before it was saved: its statistics went into the totals then.
            if (logic.mState == LOGIC_LEVELDONE)
                mTotalStatsSubmitted = true;
        }
    }
    catch (const DataReaderException& e)
    {
        Log(LogLevel::Warning, "game", "Saved game not read: " + WStringToString(e.GetMessage()));
        return false;
    }
    mInterfaceMgr->UpdateHighScore(false);
    return true;
}

bool Board::NeedSaveGame()
{
    EndReplay();
    return HasGameToKeep();
}

bool Board::HasGameToKeep() const
{
    if (!mSaveEnabled)
        return false;
    const LogicMgr& logic = *mLogicMgr;
    if (logic.mState == LOGIC_LEVELDONE)
    {
        const int m = mEndLevelMode;
        return mGameMode == GAMEMODE_CHALLENGE && mTrophy != nullptr &&
               (m == 0 || m == 3 || m == 4 || m == 5);
    }
    if (mPosition.mCurPlayer == nullptr)
        return false;
    switch (mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_ADVENTURE_VOVOZE:
        return true;
    case GAMEMODE_QUICKPLAY:
        return logic.mScore[0] > 0;
    case GAMEMODE_CHALLENGE:
        return mChallengeLevel > 0 || logic.mScore[0] > 0;
    case GAMEMODE_DUEL:
        return logic.mScore[0] > 0 || logic.mScore[1] > 0;
    default:
        return false;
    }
}

bool Board::HasShot() const
{
    return mLogicMgr->mStats[0].mNumShots >= 1;
}

int64_t Board::GameID() const
{
    const PlayerInfo* player = mPosition.mCurPlayer;
    const int64_t number = player != nullptr ? player->mId : 0;
    return number * (int64_t{1} << 32) + int64_t{static_cast<uint32_t>(mGameMode)} * (int64_t{1} << 16) +
           int64_t{mLevelAttempts};
}

void Board::CheckIncTip()
{
    PlayerInfo* player = mPosition.mCurPlayer;
    if (mTipPending && player != nullptr)
        player->IncTip(mEndLevelDialog->mTipCharacter);
    mTipPending = false;
}

} // namespace Veze
