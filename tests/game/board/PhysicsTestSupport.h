// Shared set-up of the physics tests: a small board that steps its objects in the board's
// per-tick order, a recording collision sink, and a fake of what objects ask of the board.
#pragma once

#include "framework/sound/SoundInstance.h"
#include "game/board/Ball.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Hole.h"
#include "game/board/Line.h"
#include "game/board/PhysicsClasses.h"
#include "game/board/PhysicsStep.h"
#include "game/board/Poly.h"
#include "game/kit/ResourceIds.h"
#include "tests/game/board/BoardTestSupport.h"

#include <memory>
#include <utility>
#include <vector>

namespace Veze::Test
{

// Every contact a sink receives, in order.
struct ContactLog
{
    static std::vector<std::pair<PhysObj*, PhysObj*>>& Contacts()
    {
        static std::vector<std::pair<PhysObj*, PhysObj*>> contacts;
        return contacts;
    }
    static void Record(PhysObj* a, PhysObj* b) { Contacts().emplace_back(a, b); }
    static void Install()
    {
        Contacts().clear();
        PhysObj::mNotifyCollisionFunc = &ContactLog::Record;
    }
};

class FakeSound : public SoundInstance
{
public:
    void Release() override { ++mReleased; }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int) override {}
    bool Play(bool looping) override { return Play(looping, false); }
    bool Play(bool looping, bool) override
    {
        mPlaying = true;
        mLooping = looping;
        ++mPlays;
        return true;
    }
    void Stop() override { mPlaying = false; }
    bool IsPlaying() override { return mPlaying; }
    bool IsDormant() override { return !mPlaying; }
    double GetVolume() override { return 1; }

    bool mPlaying = false;
    bool mLooping = false;
    int mPlays = 0;
    int mReleased = 0;
};

// Stands in for the board: records the objects added and removed and the sounds asked for.
class FakeBoardHost : public BoardObjectHost
{
public:
    FakeBoardHost() { SetBoard(this); }
    ~FakeBoardHost() override { SetBoard(nullptr); }

    void AddObj(PhysObj* obj) override { mAdded.push_back(obj); }
    void RemoveObj(PhysObj* obj) override { mRemoved.push_back(obj); }
    int GetUpdateCnt() const override { return 0; }
    bool IsReplaying() const override { return mReplaying; }
    SoundInstance* GetSoundInstance(int soundId) override
    {
        mSounds.push_back(std::make_unique<FakeSound>());
        mSoundIds.push_back(soundId);
        return mSounds.back().get();
    }
    void AddFadeSound(SoundInstance* sound) override { mFaded.push_back(sound); }
    void AddSound(int soundId, int) override { mPlayed.push_back(soundId); }
    void AddBubble(float, float, int) override { ++mBubbles; }

    std::vector<PhysObj*> mAdded;
    std::vector<PhysObj*> mRemoved;
    std::vector<std::unique_ptr<FakeSound>> mSounds;
    std::vector<int> mSoundIds;
    std::vector<SoundInstance*> mFaded;
    std::vector<int> mPlayed;
    int mBubbles = 0;
    bool mReplaying = false;
};

// Objects on a board with their collision manager, stepped in the board's per-tick order:
// every object's Update, the manager's update, then the plain move of the balls it did not
// move.
class MiniBoard
{
public:
    MiniBoard() = default;
    MiniBoard(const MiniBoard&) = delete;
    MiniBoard& operator=(const MiniBoard&) = delete;
    ~MiniBoard()
    {
        for (SmartPtr<PhysObj>& obj : mObjs)
            mMgr.RemoveObj(obj.get());
    }

    template <class T> T* Add(T* obj)
    {
        mObjs.emplace_back(obj);
        mMgr.AddObj(obj);
        if (obj->mKind == KIND_BALL)
            mBalls.push_back(static_cast<Ball*>(static_cast<PhysObj*>(obj)));
        obj->AddedToGame();
        return obj;
    }

    void Tick() { StepPhysics(mObjs, mMgr, mBalls); }

    std::vector<SmartPtr<PhysObj>> mObjs;
    std::vector<Ball*> mBalls;
    CollisionMgr mMgr;
};

class PhysicsTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        RegisterPhysicsClasses();
        Line::mAllowKissCollision = false;
    }
    void TearDown() override
    {
        Line::mAllowKissCollision = false;
        ContactLog::Contacts().clear();
        BoardTest::TearDown();
    }
};

// A round peg at (x, y) with its zid state.
inline Ball* MakePeg(float x, float y)
{
    Ball* peg = new Ball(true);
    peg->SetPos(x, y);
    peg->SetIsZid(true);
    return peg;
}

// A ball in play at (x, y) moving by (vx, vy).
inline Ball* MakeBall(float x, float y, float vx, float vy)
{
    Ball* ball = new Ball(false);
    ball->SetAbsPos(x, y);
    ball->SetVelocity(vx, vy);
    return ball;
}

} // namespace Veze::Test
