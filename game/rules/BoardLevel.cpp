// Levels on the play field: reading a level file and the shared base level onto the board with
// the level's background picture, setting the level up for the mode and the challenge,
// restarting it, reloading the launcher, and the derived lists (draw layers, emitters).
//
// A level file: a long version (at most 87), a byte that selects the level-file or the state
// form of the object records, the object list (a long count, then one reference entry per
// object) and the pointer fix-ups. Every count and reference is checked by the serializer
// against what remains; a damaged file gives the "Load Error" message and an empty board.
#include "framework/app/VezeAppBase.h"
#include "framework/data/Buffer.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"
#include "game/board/Ball.h"
#include "game/board/Emitter.h"
#include "game/board/Gun.h"
#include "game/board/Poly.h"
#include "game/data/GameManagers.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Veze
{

namespace
{

constexpr int kMaxLevelVersion = 87;

// The image of a background object, or null.
const Image* BackgroundImage(const PhysObj* obj)
{
    return obj->mBackground ? obj->mImage : nullptr;
}

} // namespace

std::string GetLevelPath(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return std::string();
    return GetResourceDir() + "levels/" + name + ".dat";
}

std::string GetLevelBackgroundPicture(const std::string& levelPath, const std::string& picture)
{
    const std::string fileName = GetFileName(levelPath);
    if (fileName.empty() || fileName[0] == '_')
        return std::string();
    return "levels/" + VezeAppBase::mResPathPrefix +
           (picture.empty() ? GetFileName(levelPath, true) : picture);
}

std::string Board::GetLevelName() const
{
    return GetFileName(mLevelName, true);
}

int Board::GetLevelAceScore() const
{
    const LevelInfo* level = mManagers.Stages().GetLevelInfoByName(GetLevelName());
    return level != nullptr ? level->mAceScore : -1;
}

bool Board::LoadLevel(const std::string& path)
{
    // Bricks build their images when they are drawn, so nothing is held back while reading.
    return LoadLevel2(path);
}

bool Board::LoadLevel2(const std::string& levelPath)
{
    // A copy: the caller may pass mLevelName itself (a restart), which the clearing empties.
    const std::string path = levelPath;
    // A level loaded again (the same level once more, or one with the same picture) keeps its
    // background through the clearing instead of reading it again.
    ImageMgr* images = GetImageMgr();
    const std::string background =
        GetLevelBackgroundPicture(path, mTrophy != nullptr ? mTrophy->mBackgroundOverride : std::string());
    if (images != nullptr && !background.empty())
        images->Keep(GetResourceDir() + background);
    Clear(false);
    mLevelName.clear();

    ObjectList levelObjects;
    if (path.empty() || !LoadLevelBase(path, levelObjects, false))
    {
        Clear(true);
        return false;
    }
    const std::string fileName = GetFileName(path);
    ObjectList baseObjects;
    if (!fileName.empty() && fileName[0] == '_')
    {
        mNoBaseLevel = true;
    }
    else if (!LoadLevelBase(GetResourceDir() + "levels/_base.dat", baseObjects, true))
    {
        Clear(true);
        return false;
    }
    for (SmartPtr<PhysObj>& obj : baseObjects)
    {
        obj->mBaseObj = true;
        AddObj(obj.get());
    }

    if (!mNoBaseLevel)
    {
        const std::string& picture = background;
        bool wasCached = false;
        Image* image =
            images != nullptr ? images->GetImage(GetResourceDir() + picture, &wasCached, true) : nullptr;
        if (image != nullptr)
        {
            SmartPtr<Poly> back = new Poly();
            back->mImageName = picture;
            back->mBackground = true;
            back->LoadImage();
            back->mCollidable = false;
            back->mImageCached = wasCached;
            if (back->mImage != nullptr)
            {
                mBackgroundImage = back->mImage;
                back->InitFromRect(0, 0, static_cast<float>(back->mImage->GetWidth()),
                                   static_cast<float>(back->mImage->GetHeight()));
                back->SetNormalDir(-1);
                if (back->mImage->GetWidth() == BACKGROUND_IMAGE_WIDTH &&
                    back->mImage->GetHeight() == BACKGROUND_IMAGE_HEIGHT)
                    back->SetPos(325, 280);
                else
                    back->SetPos(static_cast<float>(400 - mPlayRect.mX),
                                 static_cast<float>(300 - mPlayRect.mY));
                back->mBaseObj = true;
                AddObj(back.get());
            }
        }
    }

    for (SmartPtr<PhysObj>& obj : levelObjects)
    {
        obj->mBaseObj = false;
        AddObj(obj.get());
    }
    mLevelName = path;
    SetupLevel();
    RenumberObjects();
    CheckSortIds();
    CheckForBackground();
    return true;
}

void Board::CheckReadPlaces(const DataSync& sync)
{
    // A place that is not a finite number would reach the rules' integer arithmetic, also from an
    // object only another holds (a hole's exit puts the ball where it stands).
    const std::vector<SmartPtr<RefCount>>& read = sync.GetReadObjects();
    const bool placed = std::all_of(read.begin(), read.end(),
                                    [](const SmartPtr<RefCount>& object)
                                    {
                                        const PhysObj* obj = dynamic_cast<const PhysObj*>(object.get());
                                        if (obj == nullptr)
                                            return true;
                                        const VezeVector2 center = obj->GetCenter();
                                        return std::isfinite(center.x) && std::isfinite(center.y) &&
                                               std::isfinite(obj->mMinX) && std::isfinite(obj->mMinY) &&
                                               std::isfinite(obj->mMaxX) && std::isfinite(obj->mMaxY);
                                    });
    if (!placed)
        throw DataReaderException(L"an object placed at a place that is no number");
}

void Board::ReadLevelFile(const AppServices* app, const uint8_t* data, size_t size, ObjectList& objects)
{
    // The record form is a class static of the objects: restored however the read ends.
    struct SyncTypeScope
    {
        int mSaved = PhysObj::mSyncType;
        ~SyncTypeScope() { PhysObj::mSyncType = mSaved; }
    } scope;
    if (size > UINT32_MAX)
        throw DataReaderException(L"the level is too large");
    DataReader reader;
    reader.OpenMemory(data, static_cast<uint32_t>(size), false);
    reader.SetFloatLimit(kMaxRecordFloat);
    DataSync sync(reader);
    int version = 0;
    sync.SyncLong(version);
    if (version > kMaxLevelVersion)
        throw DataReaderException(Localized(app, 27, L"Save game version is too new."));
    sync.SetVersion(version);
    int form = 0;
    sync.SyncByte(form);
    PhysObj::mSyncType = form != 0 ? 1 : 0;
    try
    {
        DataSync_SyncSTLListImplSimple(sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
        // Empty entries hold no object.
        objects.remove_if([](const SmartPtr<PhysObj>& obj) { return obj == nullptr; });
        CheckReadPlaces(sync);
        sync.SyncPointers();
    }
    catch (const DataReaderException&)
    {
        // Everything the file made goes, also objects that only others of them, or they
        // themselves, hold.
        objects.clear();
        sync.DropReadObjects();
        throw;
    }
}

bool Board::LoadLevelBase(const std::string& path, ObjectList& objects, bool isBase)
{
    Buffer buffer;
    if (!VezeAppBase::ReadBufferFromFile(path, &buffer, false))
        return isBase;
    try
    {
        ReadLevelFile(GetAppServices(), buffer.GetDataPtr(), static_cast<size_t>(buffer.GetDataLen()),
                      objects);
        return true;
    }
    catch (const DataReaderException& e)
    {
        objects.clear();
        Clear(true);
        // The reason goes to the log; the player reads the file's fault in the game's words
        // (a version too new is one of them).
        Log(LogLevel::Warning, "game", "Level not read: " + path + ": " + WStringToString(e.GetMessage()));
        const std::wstring tooNew = Localized(GetAppServices(), 27, L"Save game version is too new.");
        const std::wstring message = e.GetMessage() == tooNew ? tooNew
                                     : isBase ? Localized(GetAppServices(), 23, L"Invalid _base Level")
                                              : Localized(GetAppServices(), 24, L"Invalid Save Game");
        mQuestions.DoDialogScroll(DialogId::kLevelLoadError, true,
                                  Localized(GetAppServices(), 25, L"Load Error"), message,
                                  Localized(GetAppServices(), 26, L"Ok"), 3);
        Clear(true);
        return false;
    }
}

void Board::SetupLevel()
{
    mFrameCount = 0;
    mUseCharacterColor = mCharacterChosen;
    LogicMgr& logic = *mLogicMgr;
    if (mTrophy != nullptr)
    {
        const TrophyInfo& t = *mTrophy;
        if (mLevelAttempts == 1)
        {
            logic.mNumGoalPegs = t.mNumOrange > 0 ? t.mNumOrange : 25;
            mChallengeTriesLeft = t.mLives > 0 ? t.mLives : 1;
        }
        if (t.mBalls == 0)
            logic.mBallsLeft[0] = logic.mBallsLeft[1] = logic.mDuel ? 6 : 10;
        else if (mLevelAttempts == 1)
            logic.mBallsLeft[0] = t.mBalls;
        else
            logic.mBallsLeft[0] = std::max(logic.mBallsLeft[0], 1);
        if (mLevelAttempts == 1 || t.mScoreReset)
            logic.mScore[0] = logic.mScore[1] = 0;
        logic.mClearAllPegs = t.mClearLevel;
        std::copy(std::begin(t.mStyleShotCounts), std::end(t.mStyleShotCounts), logic.mStyleShotsRequired);
    }
    logic.InitLevel(mTrophy == nullptr, true, false);
    mInterfaceMgr->InitLevel();
    if (mGun->mTargetAngle != mGun->mAngle)
        mGun->SetAngle(mGun->mTargetAngle, true);
    if (mCharacterMgr != nullptr)
        mCharacterMgr->Resync();
    mInterfaceMgr->SyncStageNum();

    PlayerInfo* player = mPosition.mCurPlayer;
    if (player != nullptr && !logic.mDuel)
    {
        const std::string name = GetLevelName();
        mLevelWasCleared = player->GetmClearedLevelSet().count(name) != 0;
        mLevelWasAced = player->GetmAcedLevelSet().count(name) != 0;
    }
    MakeThumbnail();
}

void Board::Reset()
{
    // A restart during an instant replay: the statistics submitted are the live game's.
    EndInstantReplay();
    CheckIncTip();
    SubmitTotalStats();
    mReplaysWatched = 0;
    mZoomCount = 0;
    mGameMode = static_cast<GameMode>(mPosition.mGameMode);
    mZoom = 0;
    mZoomHoldTicks = 0;
    mZoomUiTicks = 0;
    mShakeTicks = 0;
    mFeverZoom = false;
    mZoomSlow = false;
    mSaveEnabled = true;
    mFireEnabled = false;
    ++mLevelAttempts;
    ++mLevelPlays;

    PlayerInfo* player = mPosition.mCurPlayer;
    if ((mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_VOVOZE) && player != nullptr)
    {
        player->SetmAdventureLevelReplay(player->GetmAdventureLevelReplay() + 1);
        if (player->GetmAdventureLevelReplay() > 1)
            player->SetmAdventureNumRetries(player->GetmAdventureNumRetries() + 1);
        player->mDirty = true;
    }
    mDialogUp = false;
    mLevelWasCleared = false;
    mLevelWasAced = false;
    mTotalStatsSubmitted = false;
    mApp.KillDialog(DialogId::kCharacter);
    RemoveFromWidgetTree(mReplayDialog);
    RemoveSlotMachineDialog();
    TakeDownEndLevelDialog();
    SyncModeOptions();

    if (!mLevelName.empty())
    {
        LoadLevel(mLevelName);
        KeepReplayFlag();
        if (!mLogicMgr->mReplayRunning)
            PlayMusic();
    }
    else
    {
        if (!mLogicMgr->mReplayRunning)
            PlayMusic();
        Clear(false);
        SetupLevel();
        KeepReplayFlag();
        mZoomTipShown = false;
        mZoomedIn = false;
        mMarqueeResetPending = true;
    }
    SettleSavedGame(false);
}

// The set-up clears the rules, the replay flag with them; a board made to play a replay file
// keeps the flag its mode set, so that it never becomes a live level the player can fire on
// (a file that does not load leaves it with no shot to play).
void Board::KeepReplayFlag()
{
    if (mGameMode == GAMEMODE_REPLAY)
        mLogicMgr->mReplayRunning = true;
}

void Board::Reload()
{
    SmartPtr<Ball> ball = new Ball(false);
    if (mLogicMgr->mHatThisTurn)
        ball->SetHat(true, true);
    mGun->Reload(ball.get());
}

void Board::CreateLayers()
{
    mBackgroundLayer.clear();
    mMainLayer.clear();
    mForegroundLayer.clear();
    mForeground2Layer.clear();
    mZidLayer.clear();
    std::vector<PhysObj*> sorted;
    for (const SmartPtr<PhysObj>& ref : mObjects)
    {
        PhysObj* obj = ref.get();
        if (obj->mZidInfo != nullptr)
        {
            const ZidInfo& zid = *obj->mZidInfo.get();
            if (zid.mHitTimer != 0 || zid.mFlashCount != 0 || zid.mType == ZID_SCORE ||
                zid.mType == ZID_POWERUP)
                mZidLayer.push_back(obj);
        }
        if (!obj->mVisible)
            continue;
        if (obj->mBackground)
            mBackgroundLayer.push_back(obj);
        else if (obj->mForeground && obj->mForeground2)
            mForeground2Layer.push_back(obj);
        else if (obj->mForeground)
            mForegroundLayer.push_back(obj);
        else if (obj->mDrawSort)
            sorted.push_back(obj);
        else if (obj->mKind != KIND_BALL)
            mMainLayer.push_back(obj);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PhysObj* a, const PhysObj* b) { return a->GetYPos() < b->GetYPos(); });
    mMainLayer.insert(mMainLayer.end(), sorted.begin(), sorted.end());
}

void Board::CheckForBackground()
{
    mHasBackground = false;
    mInterfaceMgr->SyncStageNum();
    for (const SmartPtr<PhysObj>& obj : mObjects)
    {
        const Image* image = BackgroundImage(obj.get());
        if (image != nullptr && image->GetWidth() > BOARD_BACKGROUND_OBJ_SIZE &&
            image->GetHeight() > BOARD_BACKGROUND_OBJ_SIZE)
        {
            obj->mVisible = mShowBackground;
            mHasBackground = mShowBackground;
        }
    }
}

void Board::SetShowBackground(bool show)
{
    mShowBackground = show;
    for (const SmartPtr<PhysObj>& obj : mObjects)
    {
        const Image* image = BackgroundImage(obj.get());
        if (image != nullptr && image->GetWidth() > 280 && image->GetHeight() > 280)
        {
            obj->mVisible = show;
            mHasBackground = show;
        }
    }
}

void Board::StartMusic()
{
    if (mLogicMgr->mState == LOGIC_LEVELDONE && mEndLevelDialogShown)
        return;
    PlayMusic();
}

void Board::PlayMusic()
{
    switch (mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_ADVENTURE_VOVOZE:
    case GAMEMODE_QUICKPLAY:
    case GAMEMODE_DUEL:
        mMusic.PlayLevelMusicTrack();
        break;
    case GAMEMODE_CHALLENGE:
        mMusic.PlayChallengeTrack();
        break;
    default:
        break;
    }
}

void Board::RefreshEmitters()
{
    mEmitters.clear();
    for (const SmartPtr<PhysObj>& obj : mObjects)
        if (obj->mKind == KIND_EMITTER)
            mEmitters.emplace_back(static_cast<Emitter*>(obj.get()));
}

void Board::LoadEasterEggLevel(const std::string& name, int)
{
    if (mPosition.mGameMode != GAMEMODE_QUICKPLAY && mPosition.mGameMode != GAMEMODE_DUEL)
        return;
    // A name that would leave the levels folder reads as a missing level.
    mLevelName = GetLevelPath(name);
    mEasterEggLevel = true;
    Reset();
}

} // namespace Veze
