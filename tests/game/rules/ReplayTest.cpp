// Shot replays: the click block's bytes and tracks, a shot played back as it was played (twice,
// fast, and deaf to the player), the live game put back byte for byte, an unreadable sync point,
// saving while a replay runs, and replay files written, read and refused.
#include "tests/game/rules/SaveFixture.h"

#include "framework/util/Touch.h"
#include "game/board/Gun.h"
#include "game/data/PlayerFiles.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/WallClock.h"
#include "game/kit/ZozuvaButton.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/OverBoardDialogs.h"
#include "game/rules/ReplayFile.h"
#include "game/rules/ReplayFileHeader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace Veze::Test
{
namespace
{

uint32_t GetLittleEndianForTest(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t{bytes[at + 3]} << 24);
}

class ReplayTest : public SaveFixture
{
protected:
    void TearDown() override
    {
        SetWallClockSource(nullptr);
        SaveFixture::TearDown();
    }

    using Track = std::map<int, std::vector<std::pair<float, float>>>;

    // Runs the shot on screen to its end (the replay's standstill first), noting where every ball
    // is after each tick of the shot, by the shot's tick.
    Track RunShot()
    {
        Track track;
        for (int i = 0; i < 20000; ++i)
        {
            const bool still = mBoard->mReplaySkipTicks > 0;
            Tick();
            if (still)
                continue;
            if (Logic().mState != LOGIC_SHOT)
                break;
            for (const SmartPtr<Ball>& ball : mBoard->mBalls)
                track[Logic().mStateTicks].emplace_back(ball->mX, ball->mY);
        }
        return track;
    }

    // A level, and one shot played live; answers its track.
    Track PlayLiveShot(float angle = 262)
    {
        StartLevel();
        FireAt(angle);
        Track track;
        for (const SmartPtr<Ball>& ball : mBoard->mBalls)
            track[Logic().mStateTicks].emplace_back(ball->mX, ball->mY);
        track.merge(RunShot());
        WaitForLoadedLauncher();
        return track;
    }

    // The same ticks, each ball near its place in the shot: a replayed ball is placed on its
    // recorded track every tick and moves on from there by its recorded step, in floats; a tick's
    // lift (two gravities, 0.1) goes with that step, never further.
    static void ExpectSamePath(const Track& replayed, const Track& live, float within = 0.01f)
    {
        ASSERT_EQ(replayed.size(), live.size());
        for (const auto& [tick, balls] : live)
        {
            const auto found = replayed.find(tick);
            ASSERT_NE(found, replayed.end()) << tick;
            ASSERT_EQ(found->second.size(), balls.size()) << tick;
            for (size_t i = 0; i < balls.size(); ++i)
            {
                EXPECT_NEAR(found->second[i].first, balls[i].first, within) << tick;
                EXPECT_NEAR(found->second[i].second, balls[i].second, within) << tick;
            }
        }
    }

    // A shot with the player's input: the fire button held from the shot's tick 30 to 45 works
    // the flippers and lifts the ball, and the lucky spin stops on section 2 at tick 40. The
    // shot's track and the ticks at which the press was held.
    struct InputShot
    {
        Track mTrack;
        std::vector<int> mHeld;
    };
    // Notes the shot's tick: whether fire is held, and where each ball stands.
    void RecordTick(InputShot& shot)
    {
        const LogicMgr& logic = Logic();
        if (logic.mFireHeld)
            shot.mHeld.push_back(logic.mStateTicks);
        for (const SmartPtr<Ball>& ball : mBoard->mBalls)
            shot.mTrack[logic.mStateTicks].emplace_back(ball->mX, ball->mY);
    }
    InputShot PlayInputShot()
    {
        StartLevel();
        WaitForLoadedLauncher();
        LogicMgr& logic = Logic();
        logic.mPowerCount[POWERUP_FLIPPERS][0] = 2;
        logic.mNudgeTicks = 100;
        FireAt(262);
        InputShot shot;
        for (const SmartPtr<Ball>& ball : mBoard->mBalls)
            shot.mTrack[logic.mStateTicks].emplace_back(ball->mX, ball->mY);
        for (int i = 0; i < 20000 && logic.mState == LOGIC_SHOT; ++i)
        {
            if (logic.mStateTicks == 30)
                mBoard->ButtonPress(2);
            if (logic.mStateTicks == 45)
                mBoard->ButtonDepress(2);
            if (logic.mStateTicks == 40)
            {
                // The wheel stops on section 2 for the shot's first power hit.
                logic.mShotPowerHits = 1;
                logic.SetSlotMachineResult(2);
            }
            Tick();
            if (logic.mState != LOGIC_SHOT)
                break;
            RecordTick(shot);
        }
        WaitForLoadedLauncher();
        return shot;
    }

    // Runs the replay that has begun to the shot's end, BEFORE_TICK called before each tick of
    // the shot.
    InputShot ReplayInputShot(const std::function<void()>& beforeTick = {})
    {
        LogicMgr& logic = Logic();
        InputShot shot;
        for (int i = 0; i < 20000; ++i)
        {
            const bool still = mBoard->mReplaySkipTicks > 0;
            if (!still && logic.mState == LOGIC_SHOT && beforeTick)
                beforeTick();
            Tick();
            if (still)
                continue;
            if (logic.mState != LOGIC_SHOT)
                break;
            RecordTick(shot);
        }
        return shot;
    }

    // The click block of the rules' present clicks and tracks.
    std::vector<uint8_t> ClickBlock()
    {
        return WriteBytes(kBoardRecordVersion, [&](DataSync& sync) { Logic().SyncClickTimes(sync); });
    }

    static std::vector<uint8_t> FileBytes(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(ReadPlayerFile(path, bytes) == PlayerFileRead::Loaded) << path;
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    static void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ReplayTest, ClickRecordIsTheTickThenTwoBits)
{
    struct Case
    {
        LogicMgr::ClickInfo mClick;
        std::vector<uint8_t> mBytes;
    };
    for (const Case& c :
         {Case{{300, true, true}, {0x2C, 0x01, 0, 0, 0x03}}, Case{{7, false, true}, {7, 0, 0, 0, 0x02}},
          Case{{-1, true, false}, {0xFF, 0xFF, 0xFF, 0xFF, 0x01}}})
    {
        LogicMgr::ClickInfo click = c.mClick;
        EXPECT_EQ(WriteBytes(87, [&](DataSync& sync) { LogicMgr::SyncClick(sync, click); }), c.mBytes);
        LogicMgr::ClickInfo back;
        ReadBytes(c.mBytes, 87, [&](DataSync& sync) { LogicMgr::SyncClick(sync, back); });
        EXPECT_EQ(back.mTick, c.mClick.mTick);
        EXPECT_EQ(back.mRelease, c.mClick.mRelease);
        EXPECT_EQ(back.mAlternate, c.mClick.mAlternate);
    }
}

// Two balls in the air: one group per ball, each point written once; read back into tick order
// with the earliest point at the back, older records renumbering their balls from 0.
TEST_F(ReplayTest, TracksAreOneGroupPerBallWithConsecutiveTicks)
{
    LogicMgr& logic = Logic();
    logic.mClicks = {{12, false, false}};
    logic.mSlotResult1 = 2;
    logic.mSlotResult2 = -1;
    logic.mBallPositions = {{1, 7, 1, 2}, {2, 7, 3, 4}, {2, 9, 5, 6}, {3, 7, 7, 8}, {3, 9, 9, 10}};
    const std::vector<uint8_t> block = ClickBlock();
    const std::vector<uint8_t> clickPart = {1, 0, 0, 0, 12, 0, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_GE(block.size(), clickPart.size());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + static_cast<long>(clickPart.size())),
              clickPart);
    auto longAt = [&](size_t at) { return static_cast<int>(GetLittleEndianForTest(block, at)); };
    size_t at = clickPart.size();
    EXPECT_EQ(longAt(at), 3);
    EXPECT_EQ(longAt(at + 4), 7);
    EXPECT_EQ(longAt(at + 8), 1);
    at += 12 + 3 * 8;
    EXPECT_EQ(longAt(at), 2);
    EXPECT_EQ(longAt(at + 4), 9);
    EXPECT_EQ(longAt(at + 8), 2);
    at += 12 + 2 * 8;
    EXPECT_EQ(longAt(at), 0);
    EXPECT_EQ(block.size(), at + 4);

    // A second block for the same shot holds no point the first one held.
    const std::vector<uint8_t> again = ClickBlock();
    EXPECT_EQ(again.size(), clickPart.size() + 4);

    // Records before 46 have no second lucky-spin slot.
    std::vector<uint8_t> block28 = block;
    block28.erase(block28.begin() + 13, block28.begin() + 17);
    for (int version : {87, 28})
    {
        logic.mBallPositions.clear();
        logic.mClicks.clear();
        ReadBytes(version == 87 ? block : block28, version,
                  [&](DataSync& sync) { logic.SyncClickTimes(sync); });
        ASSERT_EQ(logic.mBallPositions.size(), 5u);
        EXPECT_EQ(logic.mClicks.size(), 1u);
        EXPECT_EQ(logic.mSlotResult1, 2);
        const LogicMgr::BallPosInfo& earliest = logic.mBallPositions.back();
        EXPECT_EQ(earliest.mFrame, 1);
        EXPECT_EQ(earliest.mBallId, version == 87 ? 7 : 0);
        EXPECT_EQ(logic.mBallPositions.front().mFrame, 3);
        EXPECT_EQ(logic.mBallPositions.front().mBallId, version == 87 ? 9 : 1);
        EXPECT_FLOAT_EQ(logic.mBallPositions.front().mX, 9);
    }

    // A track longer than the block is refused.
    std::vector<uint8_t> cut(block.begin(), block.end() - 12);
    EXPECT_THROW(ReadBytes(cut, 87, [&](DataSync& sync) { logic.SyncClickTimes(sync); }),
                 DataReaderException);
}

TEST_F(ReplayTest, ShotReplaysAsPlayedTwiceAndTheLiveGameComesBack)
{
    const Track live = PlayLiveShot();
    ASSERT_GT(live.size(), 50u);
    ASSERT_EQ(mBoard->mSyncPoints.size(), 1u);
    const std::vector<uint8_t> liveRecord = Record(*mBoard);

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        // Once from the board's replay button, which counts the replays watched.
        if (run == 0)
            mBoard->ShowReplay(-1);
        else
            mBoard->ButtonDepress(1);
        ASSERT_TRUE(Logic().mReplayRunning);
        if (run == 1)
        {
            EXPECT_EQ(mBoard->mReplayButtonState, 2);
        }
        EXPECT_TRUE(mBoard->IsReplayBarVisible());
        EXPECT_EQ(mBoard->mReplayDialog->mWidgetManager, mManager.get());
        EXPECT_EQ(mBoard->mReplaySkipTicks, 50);
        ExpectSamePath(RunShot(), live);
        // Once left by the board, once by the bar's done button once it has slid in.
        if (run == 0)
        {
            mBoard->EndReplay();
        }
        else
        {
            auto& bar = static_cast<ReplayDialog&>(*mBoard->mReplayDialog);
            bar.FinishScroll();
            bar.Update();
            ASSERT_FALSE(bar.IsScrolling());
            bar.ButtonDepress(ReplayDialog::kStopId);
            EXPECT_EQ(bar.mWidgetManager, nullptr);
        }
        EXPECT_FALSE(Logic().mReplayRunning);
        EXPECT_FALSE(mBoard->IsReplayBarVisible());
        EXPECT_EQ(mBoard->mReplayButtonState, 1);
        std::vector<uint8_t> expected = liveRecord;
        // The record ends with the replays watched and the zoom count.
        expected[expected.size() - 8] = static_cast<uint8_t>(run);
        EXPECT_EQ(Record(*mBoard), expected);
    }
    EXPECT_EQ(mBoard->mReplaysWatched, 1);
    // The live game plays on; the fire button works again from the next update.
    Tick();
    FireAt(250);
    EXPECT_EQ(Logic().mState, LOGIC_SHOT);
}

// A challenge under light gravity and a faster launcher: the rules' record brings back the normal
// gravity and holds no launch speed, so the challenge gives them back after every read. The ball
// falls the same after the replay ends and after the game is resumed on a new board.
TEST_F(ReplayTest, AChallengesGravityAndLaunchSpeedOutlastTheReplayAndTheResume)
{
    TrophyMgr& trophies = mApp.Trophies();
    const auto catalogue = trophies.mTrophyMap;
    SmartPtr<TrophyInfo> light = new TrophyInfo();
    light->mId = 12;
    light->mGravityMod = 0.5f;
    light->mProjSpeedMod = 1.25f;
    light->mBalls = 10;
    light->mNumOrange = 4;
    trophies.mTrophyMap[12] = light;
    mBoard->mTrophy = light.get();
    mBoard->mLevelAttempts = 1;

    // A shot's ball in free flight: its vertical speed grows by the gravity over a tick in which
    // it meets nothing (its horizontal speed stays). The guide's path bends the same way.
    const auto fall = [&]
    {
        Tick();
        WaitForLoadedLauncher();
        // The launcher turns to the aim and the guide follows it.
        Logic().SetGunAngle(262 * kSaveDeg);
        Tick(30);
        const std::vector<VezeVector2>& guide = mBoard->mGun->mGuidePath;
        EXPECT_GE(guide.size(), 3u);
        const float bend = guide.size() < 3 ? 0 : (guide[2].y - guide[1].y) - (guide[1].y - guide[0].y);
        FireAt(262);
        EXPECT_FLOAT_EQ(mBoard->mGun->mShotSpeed, 5.0f);
        float dv = 0;
        for (int i = 0; i < 100 && !mBoard->mBalls.empty(); ++i)
        {
            const Ball& ball = *mBoard->mBalls.front().get();
            const float vx = ball.mVelX, vy = ball.mVelY;
            Tick();
            if (!mBoard->mBalls.empty() && mBoard->mBalls.front()->mVelX == vx)
            {
                dv = mBoard->mBalls.front()->mVelY - vy;
                break;
            }
        }
        FinishShot();
        EXPECT_NEAR(bend, dv, 1e-4f) << "the guide bends as the ball falls";
        return dv;
    };
    const float g = 0.5f * PhysObj::mDefaultGravity;

    StartLevel();
    EXPECT_FLOAT_EQ(PhysObj::mGravity, g);
    const float live = fall();
    EXPECT_NEAR(live, g, 1e-5f);

    WaitForLoadedLauncher();
    mBoard->ShowReplay(-1);
    EXPECT_FLOAT_EQ(PhysObj::mGravity, g) << "the replay flies under the shot's gravity";
    RunShot();
    mBoard->EndReplay();
    EXPECT_FLOAT_EQ(PhysObj::mGravity, g);
    EXPECT_FLOAT_EQ(mBoard->mGun->mSpeed, 5.0f);
    EXPECT_NEAR(fall(), live, 1e-5f);

    WaitForLoadedLauncher();
    const std::vector<uint8_t> saved = Record(*mBoard);
    NewBoard();
    ASSERT_EQ(PhysObj::mGravity, PhysObj::mDefaultGravity);
    ASSERT_TRUE(LoadGame(saved));
    EXPECT_FLOAT_EQ(PhysObj::mGravity, g);
    EXPECT_FLOAT_EQ(mBoard->mGun->mSpeed, 5.0f);
    EXPECT_NEAR(fall(), live, 1e-5f);

    mBoard->mTrophy = nullptr;
    trophies.mTrophyMap = catalogue;
}

// A shot with input: the flippers' press lifts the ball while held (the lift of a timed power),
// and a lucky spin stops on a section. Its end writes the presses, the spin's result and the
// tracks after the shot's start, so the replay presses at the same ticks and flies the same path.
TEST_F(ReplayTest, AShotWithPressesAndASpinReplaysAsPlayed)
{
    const InputShot live = PlayInputShot();
    ASSERT_GT(live.mTrack.size(), 50u);
    ASSERT_FALSE(live.mHeld.empty());

    mBoard->ShowReplay(-1);
    ASSERT_TRUE(Logic().mReplayRunning);
    EXPECT_EQ(Logic().mClicks.size(), 2u);
    EXPECT_EQ(Logic().mSlotResult1, 2);
    EXPECT_FALSE(Logic().mBallPositions.empty());
    const InputShot replayed = ReplayInputShot();
    EXPECT_EQ(replayed.mHeld, live.mHeld);
    ExpectSamePath(replayed.mTrack, live.mTrack, 0.11f);
}

// A player's click during the replay, while the recorded press holds the flippers and lifts the
// ball, on the field (which slows the replay while the finger is down) or on the dial: neither
// its press nor its release reaches the replayed shot.
TEST_F(ReplayTest, APlayersClickDuringAReplayLeavesTheRecordedPressesAlone)
{
    const InputShot live = PlayInputShot();
    ASSERT_FALSE(live.mHeld.empty());
    ASSERT_LT(live.mHeld.front(), 38);
    ASSERT_GT(live.mHeld.back(), 38);
    const DialObj& dial = *mBoard->mDialObj;
    const struct Case
    {
        const char* mWhere;
        int mX;
        int mY;
    } cases[] = {
        {"the field", 400, 400},
        {"the dial", dial.mRect.mX + dial.mRect.mWidth / 2, dial.mRect.mY + dial.mRect.mHeight / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhere);
        mBoard->ShowReplay(-1);
        ASSERT_TRUE(Logic().mReplayRunning);
        bool clicked = false;
        const InputShot replayed = ReplayInputShot(
            [&]
            {
                if (Logic().mStateTicks != 38 || clicked)
                    return;
                clicked = true;
                ASSERT_TRUE(Logic().mFireHeld) << "the recorded press holds the flippers";
                _Touch touch;
                touch.mLocation.x = touch.mPreviousLocation.x = static_cast<float>(c.mX);
                touch.mLocation.y = touch.mPreviousLocation.y = static_cast<float>(c.mY);
                touch.mTapCount = 1;
                mBoard->TouchBegan(&touch);
                mBoard->TouchEnded(&touch);
                EXPECT_TRUE(Logic().mFireHeld);
            });
        EXPECT_TRUE(clicked);
        EXPECT_EQ(replayed.mHeld, live.mHeld);
        ExpectSamePath(replayed.mTrack, live.mTrack, 0.11f);
        mBoard->EndReplay();
    }
}

// A tap or a drag on the field while the shot replays slows the replay and no more: once the
// bar's stop has ended it and a tick has passed, the live launcher points where it did before.
TEST_F(ReplayTest, ATouchOnTheFieldDuringAReplayLeavesTheLiveAimAlone)
{
    PlayLiveShot();
    const float angle = mBoard->mGun->mAngle;
    ASSERT_FLOAT_EQ(Logic().mAimAngle, angle);
    const auto touchAt = [](int x, int y, int taps)
    {
        _Touch touch;
        touch.mLocation.x = touch.mPreviousLocation.x = static_cast<float>(x);
        touch.mLocation.y = touch.mPreviousLocation.y = static_cast<float>(y);
        touch.mTapCount = taps;
        return touch;
    };
    for (const bool drag : {false, true})
    {
        SCOPED_TRACE(drag ? "a drag" : "a tap");
        mBoard->ButtonDepress(1);
        ASSERT_TRUE(Logic().mReplayRunning);
        for (int i = 0; i < 200 && (mBoard->mReplaySkipTicks > 0 || Logic().mStateTicks < 20); ++i)
            Tick();
        ASSERT_EQ(Logic().mState, LOGIC_SHOT);
        _Touch touch = touchAt(150, 450, 1);
        mBoard->TouchBegan(&touch);
        EXPECT_TRUE(mBoard->mSlowMo) << "the touch slows the replay";
        if (drag)
        {
            touch.mPreviousLocation = touch.mLocation;
            touch.mLocation.x = 500;
            touch.mLocation.y = 300;
            mBoard->TouchMoved(&touch);
        }
        Tick();
        mBoard->TouchEnded(&touch);

        auto& bar = static_cast<ReplayDialog&>(*mBoard->mReplayDialog);
        bar.FinishScroll();
        bar.Update();
        bar.ButtonDepress(ReplayDialog::kStopId);
        ASSERT_FALSE(Logic().mReplayRunning);
        Tick();
        EXPECT_FLOAT_EQ(Logic().mAimAngle, angle);
        EXPECT_FLOAT_EQ(mBoard->mGun->mAngle, angle);
    }
}

TEST_F(ReplayTest, FastReplayRunsFourStepsAndThePlayerCannotTouchIt)
{
    const Track live = PlayLiveShot();
    mBoard->ShowReplay(-1);
    // The bar's fast play: the alternate button held over the board. It ends the replay's slow
    // motion, which a touch on the board starts.
    mBoard->SetSlowMo(true, 250);
    mBoard->mIsOver = true;
    mManager->mHeldButtons |= 2;
    Tick();
    EXPECT_EQ(mBoard->mLastSubSteps, 4);
    EXPECT_EQ(mBoard->mReplaySkipTicks, 0);
    EXPECT_FALSE(mBoard->mSlowMo);
    mManager->mHeldButtons &= ~2u;

    // Presses of the fire button reach neither the shot nor its record.
    const size_t clicks = Logic().mClicks.size();
    for (int i = 0; i < 20; ++i)
    {
        mBoard->ButtonPress(2);
        Tick();
        mBoard->ButtonDepress(2);
        EXPECT_FALSE(Logic().mFireHeld);
    }
    EXPECT_EQ(Logic().mClicks.size(), clicks);
    mBoard->EndReplay();
    mBoard->ShowReplay(-1);
    ExpectSamePath(RunShot(), live);
}

// A shot replayed before it ended has no click block yet: it plays without input or tracks, none
// of the live game's either.
TEST_F(ReplayTest, SyncPointWithoutClickBlockPlaysWithoutInput)
{
    StartLevel();
    FireAt(262);
    Tick(20);
    ASSERT_FALSE(Logic().mBallPositions.empty());
    DataWriter* point = mBoard->GetSyncPoint();
    ASSERT_TRUE(mBoard->SetSyncPoint(point, true));
    EXPECT_TRUE(Logic().mClicks.empty());
    EXPECT_TRUE(Logic().mBallPositions.empty());
    EXPECT_EQ(Logic().mState, LOGIC_SHOT);
    delete point;
    EXPECT_FALSE(mBoard->SetSyncPoint(nullptr, true));
}

// A shot's point cut short (the board has read part of it when it fails), holding an object at
// a place that is no number (on the list, or held only by another), or a ball track through a
// place that is no number (its click block, read after the record), is refused: the error shows
// and the live game stays as it was.
TEST_F(ReplayTest, UnreadableSyncPointShowsTheErrorAndKeepsTheLiveGame)
{
    struct Case
    {
        const char* mWhat;
        std::function<DataWriter*()> mDamaged;
    };
    const auto withObjectAtNoPlace = [this](bool nested)
    {
        return [this, nested]
        { return WrittenWith(NewObjectAtNoPlace(nested), [this] { return mBoard->GetSyncPoint(); }); };
    };
    const Case cases[] = {
        {"cut",
         [this]
         {
             const DataWriter& point = *mBoard->mSyncPoints.back();
             DataWriter* damaged = new DataWriter();
             damaged->OpenMemory(32);
             damaged->WriteBytes(point.GetDataPtr(), point.GetDataLen() * 2 / 3);
             return damaged;
         }},
        {"peg at no place", withObjectAtNoPlace(false)},
        {"hole's exit at no place", withObjectAtNoPlace(true)},
        {"track at no place",
         [this]
         {
             // The live board's point, with a click block whose one ball track point is NaN.
             DataWriter* damaged = mBoard->GetSyncPoint();
             mBoard->mSyncPoints.push_back(damaged);
             const std::vector<LogicMgr::BallPosInfo> live = Logic().mBallPositions;
             Logic().mBallPositions = {{1, 0, std::numeric_limits<float>::quiet_NaN(), 100}};
             Logic().WriteClickTimes();
             Logic().mBallPositions = live;
             mBoard->mSyncPoints.pop_back();
             return damaged;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        NewBoard();
        mApp.mDialogs.clear();
        PlayLiveShot();
        ASSERT_EQ(mBoard->mSyncPoints.size(), 1u);
        ASSERT_TRUE(mApp.mDialogs.empty());
        const std::vector<uint8_t> liveRecord = Record(*mBoard);
        DataWriter* damaged = c.mDamaged();
        delete mBoard->mSyncPoints.back();
        mBoard->mSyncPoints.back() = damaged;

        mBoard->ShowReplay(-1);
        ASSERT_EQ(mApp.mDialogs.size(), 1u);
        EXPECT_EQ(mApp.mDialogs[0].mId, 34);
        EXPECT_EQ(mApp.mDialogs[0].mHeader, L"Replay Load Error");
        EXPECT_EQ(mApp.mDialogs[0].mLines, L"There was an error loading the replay.");
        EXPECT_TRUE(mBoard->IsPaused());
        EXPECT_TRUE(mBoard->mSyncPoints.empty());
        EXPECT_FALSE(Logic().mReplayRunning);
        EXPECT_FALSE(mBoard->IsReplayBarVisible());
        EXPECT_EQ(Record(*mBoard), liveRecord);
        mBoard->EndReplay();
        EXPECT_EQ(Record(*mBoard), liveRecord);
    }
}

TEST_F(ReplayTest, SaveDuringAReplayHoldsTheLiveGame)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    PlayLiveShot();
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    const std::vector<uint8_t> liveRecord = Record(*mBoard);
    mBoard->ShowReplay(-1);
    Tick(80);
    ASSERT_EQ(Logic().mState, LOGIC_SHOT);
    EXPECT_TRUE(mBoard->NeedSaveGame());
    EXPECT_FALSE(Logic().mReplayRunning);
    mBoard->ShowReplay(-1);
    Tick(80);
    mBoard->SaveGame();
    EXPECT_FALSE(Logic().mReplayRunning);
    EXPECT_EQ(FileBytes(mPlayer.GetSavedGameName(GAMEMODE_QUICKPLAY, 0)), liveRecord);
}

TEST_F(ReplayTest, ReplayFileHoldsTheShotAndLoadsBack)
{
    SetWallClockSource([] { return std::time_t{0x01020304}; });
    StartLevel();
    EXPECT_FALSE(mBoard->SaveReplayFile(5, L"none"));
    EXPECT_FALSE(std::filesystem::exists(GetReplayFilePath(5)));

    // Saved while the shot runs: its input so far goes in first.
    FireAt(262);
    Tick(40);
    mBoard->ButtonPress(2);
    Tick();
    ASSERT_TRUE(mBoard->SaveReplayFile(5, L"ab"));
    const std::string path = mHome.File("documents/userdata/replays/Replay5.gvr");
    EXPECT_EQ(GetReplayFilePath(5), path);
    const std::vector<uint8_t> file = FileBytes(path);
    const std::vector<uint8_t> head = {0x57, 0, 0, 0, 8, 0, 0x61, 0, 0, 0, 0x62, 0, 0, 0, 4, 3, 2, 1, 1, 0};
    ASSERT_GT(file.size(), head.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(head.size())), head);
    const DataWriter& point = *mBoard->mSyncPoints.front();
    EXPECT_EQ(GetLittleEndianForTest(file, head.size()), point.GetDataLen());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<long>(head.size()) + 4, file.end()),
              std::vector<uint8_t>(point.GetDataPtr(), point.GetDataPtr() + point.GetDataLen()));
    EXPECT_GT(Logic().mClicks.size(), 0u);

    ReplayFileHeader header;
    ASSERT_TRUE(ReadReplayFileHeader(file.data(), file.size(), header));
    EXPECT_EQ(header.mVersion, 87);
    EXPECT_EQ(header.mCaption, L"ab");
    EXPECT_EQ(header.mTime, 0x01020304);

    // Another board plays the file from the replay list, the level being one of the second
    // edition's: the bar shows in the tube's window and the edition is the level's.
    SmartPtr<LevelInfo> level(new LevelInfo);
    level->mLevelName = "_field";
    level->mStageNum = 12;
    mApp.Stages().mLevelMap["_field"] = level;
    gGameLevelPack = 0;
    NewBoard();
    ASSERT_TRUE(mBoard->LoadReplayFile(path));
    ASSERT_EQ(mBoard->mSyncPoints.size(), 1u);
    mBoard->mGameMode = GAMEMODE_REPLAY;
    mBoard->SyncModeOptions();
    mBoard->mPlayingReplayFile = true;
    mBoard->Pause(true);
    mBoard->PlayReplayFromList();
    mApp.ShowReplayFromList(*mBoard);
    EXPECT_FALSE(mBoard->mPlayingReplayFile);
    EXPECT_EQ(gGameLevelPack, 1);
    EXPECT_FALSE(mBoard->IsPaused());
    EXPECT_TRUE(Logic().mReplayRunning);
    EXPECT_EQ(Logic().mState, LOGIC_SHOT);
    EXPECT_EQ(Logic().mClicks.size(), 1u);
    EXPECT_TRUE(mBoard->IsReplayBarVisible());
    EXPECT_EQ(mBoard->mReplayButtonState, 2);

    // When the shot is over, the list comes back by itself once the score has counted up; no
    // message is shown.
    RunShot();
    for (int i = 0; i < 400 && mApp.mReplayBrowsers == 0; ++i)
        Tick();
    EXPECT_EQ(mApp.mReplayBrowsers, 1);
    EXPECT_EQ(Logic().mState, LOGIC_LEVELDONE);
    EXPECT_GE(Logic().mStateTicks, 100);
    for (const FloatingText& text : mBoard->mFloatingTextMgr->mTexts)
        for (const VezeString& line : text.mLines)
            EXPECT_EQ(line.find(L"Finished"), VezeString::npos);
    EXPECT_EQ(mBoard->mReplayDialog->mButtons[ReplayDialog::kStopId]->mBlinkCount, 0);

    // A replay handed to the application at start waits at its end for the bar's done button.
    gGameLevelPack = 0;
    NewBoard();
    ASSERT_TRUE(mBoard->LoadReplayFile(path));
    mBoard->mGameMode = GAMEMODE_REPLAY;
    mBoard->SyncModeOptions();
    mBoard->PlayReplayFile();
    RunShot();
    Tick(400);
    EXPECT_EQ(Logic().mState, LOGIC_LEVELDONE);
    EXPECT_EQ(mApp.mReplayBrowsers, 1);
}

// A replay file handed to the game while an instant replay's bar is still sliding in: the board
// turns to the file as the application does (the live game kept, the level cleared) and plays it
// with its bar standing in place from the first frame.
TEST_F(ReplayTest, AReplayFilePlaysWithItsBarInPlaceFromTheFirstFrame)
{
    PlayLiveShot();
    ASSERT_TRUE(mBoard->SaveReplayFile(6, L"shot"));
    mBoard->ShowReplay(-1);
    Tick(2);
    OverBoardReplayBar& bar = *mBoard->mReplayDialog;
    ASSERT_TRUE(bar.IsScrolling()) << "the instant replay's bar slides in";

    if (mBoard->NeedSaveGame())
        mBoard->SaveGame();
    mApp.mGameMode = GAMEMODE_REPLAY;
    mBoard->ClearLevelName();
    mBoard->ResetLevel();
    ASSERT_TRUE(mBoard->LoadReplayFile(GetReplayFilePath(6)));
    mBoard->PlayReplayFile();
    EXPECT_TRUE(Logic().mReplayRunning);
    EXPECT_EQ(bar.mWidgetManager, mManager.get());
    EXPECT_FALSE(bar.IsScrolling());
    const int restingY = SCREEN_HEIGHT - bar.mHeight;
    EXPECT_EQ(bar.mY, restingY);
    Tick();
    EXPECT_EQ(bar.mY, restingY) << "it does not move on";
}

TEST_F(ReplayTest, ReplayFilesOfEachLayoutAndDamagedOnes)
{
    const std::string folder = mHome.Path();
    const std::vector<uint8_t> bare = {40, 0, 0, 0, 1, 2, 3};
    const std::vector<uint8_t> counted = {60, 0, 0, 0, 2, 0, 2, 0, 0, 0, 9, 9, 1, 0, 0, 0, 7};
    const std::vector<uint8_t> described = {87, 0, 0, 0, 4, 0, 'x', 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 5};
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        bool mRead;
        std::vector<std::vector<uint8_t>> mPoints;
    };
    const std::vector<uint8_t> longPoint = {87, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 1};
    const Case cases[] = {
        {"bare record", bare, true, {bare}},
        {"counted", counted, true, {{9, 9}, {7}}},
        {"described", described, true, {{5}}},
        {"point too long", longPoint, false, {}},
        {"header cut", {87, 0, 0, 0, 8, 0, 'a'}, false, {}},
        {"second point cut", {60, 0, 0, 0, 2, 0, 1, 0, 0, 0, 4, 3, 0, 0, 0, 1}, false, {{4}}},
        {"empty", {}, false, {}},
        {"no shot", {87, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, {}},
        {"counted, no shot", {60, 0, 0, 0, 0, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder + "/" + c.mName;
        WriteFileBytes(path, c.mBytes);
        const bool read = mBoard->LoadReplayFile(path);
        EXPECT_EQ(read, c.mRead) << c.mName;
        std::vector<std::vector<uint8_t>> points;
        for (DataWriter* point : mBoard->mSyncPoints)
            points.emplace_back(point->GetDataPtr(), point->GetDataPtr() + point->GetDataLen());
        EXPECT_EQ(points, c.mPoints) << c.mName;
    }
    EXPECT_FALSE(mBoard->LoadReplayFile(folder + "/missing"));
}

// A board made for a replay file that then does not load (no shot in it, or a shot longer than
// the file) stays a replay board: its set-up keeps the replay flag, and no press of the player
// ever fires its launcher.
TEST_F(ReplayTest, AReplayBoardWhoseFileDoesNotLoadNeverFires)
{
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"no shot", {87, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"shot past the end", {87, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 1}},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        mApp.mGameMode = GAMEMODE_REPLAY;
        NewBoard();
        mBoard->ResetLevel();
        EXPECT_TRUE(Logic().mReplayRunning);
        const std::string path = mHome.Path() + "/" + name;
        WriteFileBytes(path, bytes);
        EXPECT_FALSE(mBoard->LoadReplayFile(path));
        for (int tick = 0; tick < 200; ++tick)
        {
            if (tick % 20 == 0)
                Fire();
            if (tick % 20 == 10)
            {
                Logic().MouseDown(300, 300, 1, false, false);
                Logic().MouseUp(300, 300, 1, false);
            }
            Tick();
            ASSERT_NE(Logic().mState, LOGIC_SHOT) << tick;
        }
        EXPECT_TRUE(Logic().mReplayRunning);
        EXPECT_TRUE(mBoard->mBalls.empty());
    }
}

// The dial turns the live launcher only. A flick on it in the first ticks of a replay (before the
// bar covers it), and a drag that held it as the replay began and goes on during it, leave no
// spin and no hold behind: once the bar's stop has ended the replay (while it still stood still,
// so that nothing wore a spin away) and the tube shows the dial again, the launcher points where
// it did before the replay.
TEST_F(ReplayTest, TheDialLeavesNothingAcrossAReplay)
{
    PlayLiveShot();
    auto& bar = static_cast<ReplayDialog&>(*mBoard->mReplayDialog);
    const TRect<int>& dial = mBoard->mDialObj->mRect;
    const auto touchAt = [&](int dy)
    {
        _Touch touch;
        touch.mLocation.x = touch.mPreviousLocation.x = static_cast<float>(dial.mX + dial.mWidth / 2);
        touch.mLocation.y = touch.mPreviousLocation.y = static_cast<float>(dial.mY + dial.mHeight / 2 + dy);
        touch.mTapCount = 1;
        return touch;
    };
    for (const bool heldAcrossTheStart : {false, true})
    {
        SCOPED_TRACE(heldAcrossTheStart ? "a drag held across the start" : "a flick in the first ticks");
        for (int i = 0; i < 200 && mBoard->mInterfaceMgr->mShownCtrlMode != 1; ++i)
            Tick();
        ASSERT_EQ(mBoard->mInterfaceMgr->mShownCtrlMode, 1) << "the tube shows the dial";
        _Touch down = touchAt(0);
        if (heldAcrossTheStart)
        {
            mBoard->TouchBegan(&down);
            _Touch live = touchAt(-10);
            mBoard->TouchMoved(&live);
            down = live;
        }
        Tick();
        const float before = Logic().mAimAngle;
        mBoard->ButtonDepress(1);
        ASSERT_TRUE(Logic().mReplayRunning);
        Tick(2);
        if (!heldAcrossTheStart)
            mBoard->TouchBegan(&down);
        _Touch moved = touchAt(heldAcrossTheStart ? -40 : -30);
        mBoard->TouchMoved(&moved);
        Tick();
        mBoard->TouchEnded(&moved);
        // Stopped while the replay still stands still, before anything could wear a spin away.
        Tick(20);
        ASSERT_GT(mBoard->mReplaySkipTicks, 0);

        bar.FinishScroll();
        bar.Update();
        bar.ButtonDepress(ReplayDialog::kStopId);
        ASSERT_FALSE(Logic().mReplayRunning);
        Tick(200);
        EXPECT_EQ(mBoard->mInterfaceMgr->mShownCtrlMode, 1);
        EXPECT_EQ(mBoard->mDialObj->mSpin, 0);
        EXPECT_FALSE(mBoard->mDialObj->mHeld);
        EXPECT_FLOAT_EQ(Logic().mAimAngle, before);
        EXPECT_FLOAT_EQ(mBoard->mGun->mAngle, before);
    }
}

} // namespace
} // namespace Veze::Test
