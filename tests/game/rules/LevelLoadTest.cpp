// Level files on the board: the empty level, version and damage errors with their message, the
// base level and underscore names, the background picture's place, and names that would leave
// the levels folder.
#include "tests/game/rules/BoardFixture.h"

#include "framework/data/DataReaderException.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "game/board/ZidInfo.h"
#include "game/kit/ImageMgr.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <climits>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

class PictureCache : public ImageMgr
{
public:
    Image* GetImage(const std::string& path, bool* wasCached, bool) override
    {
        // Held from its first fetch on.
        const bool held = !mFetched.insert(path).second;
        if (wasCached != nullptr)
            *wasCached = held;
        return path.find("levels/") != std::string::npos && path.find("pic") != std::string::npos ? &mPicture
                                                                                                  : nullptr;
    }
    Image mPicture;
    std::set<std::string> mFetched;
};

// A cache that makes a picture for each level picture it does not hold, and counts them.
class LoadingPictureCache : public ImageMgr
{
public:
    Image* GetImage(const std::string& path, bool* wasCached, bool load) override
    {
        Image* held = ImageMgr::GetImage(path, wasCached, false);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (held != nullptr || !load || path.find("levels/") == std::string::npos ||
            name.rfind("pic", 0) != 0)
            return held;
        auto* picture = new MemoryImage();
        picture->mWidth = 827;
        picture->mHeight = 696;
        mImageMap[path] = picture;
        mLoads.push_back(path);
        return picture;
    }
    std::vector<std::string> mLoads;
};

class LevelLoadTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        SetImageMgr(&mImages);
    }
    void TearDown() override
    {
        SetImageMgr(nullptr);
        BoardFixture::TearDown();
    }

    PictureCache mImages;
};

TEST_F(LevelLoadTest, EmptyLevelLoadsNoObjectsOfItsOwn)
{
    // An empty entry (tag 0) holds no object either.
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_blank", {0x57, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_TRUE(mBoard->mObjects.empty());
    const std::string path = WriteFile("_empty", {0x57, 0, 0, 0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(mBoard->LoadLevel(path));
    EXPECT_TRUE(mBoard->mObjects.empty());
    EXPECT_TRUE(mBoard->mNoBaseLevel);
    EXPECT_EQ(mBoard->mLevelName, path);
    EXPECT_TRUE(mApp.mDialogs.empty());
}

TEST_F(LevelLoadTest, BadFilesGiveTheLoadErrorAndAnEmptyBoard)
{
    std::vector<uint8_t> level = LevelBytes({NewPeg(100, 100), NewPeg(200, 100)});
    std::vector<uint8_t> tooNew = level;
    tooNew[0] = 88;
    std::vector<uint8_t> cut(level.begin(), level.end() - 6);
    struct Case
    {
        std::string mName;
        std::vector<uint8_t> mBytes;
        std::vector<uint8_t> mBase;
        std::wstring mMessage;
    };
    for (const Case& c :
         {Case{"_new", tooNew, {}, L"Save game version is too new."},
          Case{"_cut", cut, {}, L"Invalid Save Game"}, Case{"lvl", level, cut, L"Invalid _base Level"}})
    {
        mApp.mDialogs.clear();
        if (!c.mBase.empty())
            WriteFile("_base", c.mBase);
        EXPECT_FALSE(mBoard->LoadLevel(WriteFile(c.mName, c.mBytes))) << c.mName;
        ASSERT_EQ(mApp.mDialogs.size(), 1u) << c.mName;
        EXPECT_EQ(mApp.mDialogs[0].mId, 17);
        EXPECT_EQ(mApp.mDialogs[0].mHeader, L"Load Error");
        EXPECT_EQ(mApp.mDialogs[0].mLines, c.mMessage);
        EXPECT_TRUE(mBoard->mObjects.empty());
        EXPECT_TRUE(mBoard->mLevelName.empty());
    }
}

// Counters that a tick's step would run past the ends of an int, and places that are not finite
// numbers (an object's own, its path's centre, a point of a shape's outline), make the level
// damaged; the largest counters that leave room still load.
TEST_F(LevelLoadTest, CountersThatWouldOverflowAndPlacesNotFiniteAreRefused)
{
    const auto peg = [](float x, const std::function<void(PhysObj&)>& change)
    {
        PhysObj* obj = NewPeg(x, 100);
        change(*obj);
        return obj;
    };
    // A ball in play, whose record holds its tick counts.
    const auto ball = [](const std::function<void(Ball&)>& change)
    {
        Ball* obj = new Ball(false);
        obj->SetPos(200, 200);
        change(*obj);
        return obj;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        std::string mName;
        PhysObj* mObj;
        bool mLoads;
    };
    for (const Case& c :
         {
             Case{"deactivate_negative", peg(100, [](PhysObj& o) { o.mDeactivateCnt = INT_MIN; }), false},
             // The move's update counts it down: INT_MIN would run past the smallest int.
             Case{"stop_count_min", peg(100, [](PhysObj& o) { o.mMoveStopCnt = INT_MIN; }), false},
             Case{"stop_count_negative", peg(100, [](PhysObj& o) { o.mMoveStopCnt = -1; }), false},
             // A ball's streak counts down, its still ticks and its slides count up, and the rules
             // subtract its last hit's tick from the state's.
             Case{"ball_streak_min", ball([](Ball& b) { b.mStreakTicks = INT_MIN; }), false},
             Case{"ball_still_max", ball([](Ball& b) { b.mStillTicks = INT_MAX; }), false},
             Case{"ball_slides_max", ball([](Ball& b) { b.mStreakCount = INT_MAX; }), false},
             Case{"ball_last_hit_min", ball([](Ball& b) { b.mLastHitTick = INT_MIN; }), false},
             Case{"ball_counts_in_play",
                  ball(
                      [](Ball& b)
                      {
                          b.mStreakTicks = 20;
                          b.mStreakCount = 3;
                          b.mStillTicks = 25;
                          b.mTicksSinceRoll = 40;
                          b.mLastHitTick = 12;
                      }),
                  true},
             Case{"hit_timer_max", peg(100, [](PhysObj& o) { o.mZidInfo->mHitTimer = INT_MAX; }), false},
             Case{"hit_timer_negative", peg(100, [](PhysObj& o) { o.mZidInfo->mHitTimer = -3; }), false},
             Case{"flash_max", peg(100, [](PhysObj& o) { o.mZidInfo->mFlashCount = INT_MAX; }), false},
             Case{"blink_negative",
                  peg(100,
                      [](PhysObj& o)
                      {
                          o.mZidInfo->mFlashCount = INT_MIN;
                          o.mZidInfo->mFlashKind = ZidInfo::kBlinkKind;
                      }),
                  false},
             Case{"nan", NewPeg(nan, 100), false},
             Case{"infinite", NewPeg(200, infinity), false},
             // Held only by the hole, it would put the ball out at no place.
             Case{"exit_not_finite", NewHoleLeavingByALoop(200, 300, nan, 300), false},
             // Neither is an object's place as read: the path places the peg a tick later, and
             // the shape's box takes no NaN from its lines.
             Case{"path_centre_not_finite", NewPegOnAPathAround(200, 100, nan), false},
             Case{"shape_point_not_finite", NewBlockWithAPointAt(200, 300, nan), false},
             Case{"shape_point_infinite", NewBlockWithAPointAt(200, 300, -infinity), false},
             Case{"path_and_shape_placed", NewPegOnAPathAround(200, 100, 220), true},
             Case{"shape_placed", NewBlockWithAPointAt(200, 300, -60), true},
             Case{"counters_with_room",
                  peg(100,
                      [](PhysObj& o)
                      {
                          o.mDeactivateCnt = 4;
                          o.mMoveStopCnt = INT_MAX;
                          o.mZidInfo->mHitTimer = ZidInfo::kMaxCount;
                          o.mZidInfo->mFlashCount = ZidInfo::kMaxCount;
                      }),
                  true},
         })
    {
        mApp.mDialogs.clear();
        mBoard->Clear(true);
        ASSERT_TRUE(mBoard->mObjects.empty()) << c.mName;
        EXPECT_EQ(mBoard->LoadLevel(WriteFile(c.mName, LevelBytes({c.mObj, NewPeg(300, 100)}))), c.mLoads)
            << c.mName;
        EXPECT_EQ(mApp.mDialogs.size(), c.mLoads ? 0u : 1u) << c.mName;
        if (!c.mLoads)
        {
            EXPECT_TRUE(mBoard->mObjects.empty()) << c.mName;
        }
    }
}

// Damaged levels the fuzzer found, kept among its seeds: an object on a path that rides on itself,
// and a peg that fails part way through its record after naming itself as the object it leaves a
// hole by. Each file is refused with the load error, and nothing read from it is left behind
// (the leak checker tells), not even an object that holds itself.
TEST_F(LevelLoadTest, TheFuzzersDamagedLevelsAreRefusedAndLeaveNothing)
{
    for (const char* seed : {"mover-on-itself", "peg-leaving-by-itself"})
    {
        SCOPED_TRACE(seed);
        const std::string file = ReadFile(SourceRoot() + "/fuzz/seeds/levelfile/" + seed + ".dat");
        ASSERT_FALSE(file.empty());
        mApp.mDialogs.clear();
        ASSERT_TRUE(mBoard->mObjects.empty());
        Board::ObjectList objects;
        EXPECT_THROW(Board::ReadLevelFile(nullptr, reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                          objects),
                     DataReaderException);
        EXPECT_TRUE(objects.empty());

        const std::vector<uint8_t> bytes(file.begin(), file.end());
        EXPECT_FALSE(mBoard->LoadLevel(WriteFile(seed, bytes)));
        ASSERT_EQ(mApp.mDialogs.size(), 1u);
        EXPECT_EQ(mApp.mDialogs[0].mHeader, L"Load Error");
        EXPECT_TRUE(mBoard->mObjects.empty());
    }
}

// A level holding a hole that lets balls out by a new hole naming itself loads; nothing read from
// it is left behind when the next level replaces it (the leak checker tells).
TEST_F(LevelLoadTest, AHoleLeavingByAHoleNamingItselfGoesWithItsLevel)
{
    ASSERT_TRUE(mBoard->LoadLevel(
        WriteFile("loop", LevelBytes({NewHoleLeavingByALoop(200, 300, 450, 300), NewPeg(300, 100)}))));
    const Hole* hole = FindHoleLeavingByALoop(mBoard->mObjects);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(mBoard->FindObj(hole->mExitObj.get(), false), mBoard->mObjects.end())
        << "the exit stands on no list";
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_empty", {0x57, 0, 0, 0, 1, 0, 0, 0, 0})));
    EXPECT_TRUE(mBoard->mObjects.empty());
}

TEST_F(LevelLoadTest, MissingFileFailsWithoutAMessage)
{
    EXPECT_FALSE(mBoard->LoadLevel((mDir / "levels" / "nothing.dat").string()));
    EXPECT_TRUE(mApp.mDialogs.empty());
    EXPECT_EQ(GetLevelPath("../secret"), "");
    EXPECT_EQ(GetLevelPath("a/b"), "");
    EXPECT_FALSE(mBoard->LoadLevel(GetLevelPath("../levels/x")));
    EXPECT_EQ(GetLevelPath("stage1"), mDir.string() + "/levels/stage1.dat");
}

TEST_F(LevelLoadTest, BaseObjectsComeFirstThenThePictureThenTheLevel)
{
    WriteFile("_base", LevelBytes({NewPeg(10, 10)}));
    mImages.mPicture.mWidth = 827;
    mImages.mPicture.mHeight = 696;
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("pic1", LevelBytes({NewPeg(300, 300), NewPeg(320, 300)}))));
    ASSERT_EQ(mBoard->mObjects.size(), 4u);
    auto it = mBoard->mObjects.begin();
    EXPECT_TRUE((*it)->mBaseObj);
    ++it;
    EXPECT_TRUE((*it)->mBackground);
    EXPECT_FLOAT_EQ((*it)->GetXPos(), 325);
    EXPECT_FLOAT_EQ((*it)->GetYPos(), 280);
    EXPECT_FALSE((*it)->mImageCached) << "the cache loaded the picture for this level";
    ++it;
    EXPECT_FALSE((*it)->mBaseObj);
    EXPECT_EQ(Logic().mPegs.size(), 3u);
    ASSERT_TRUE(mBoard->LoadLevel(mBoard->mLevelName));
    EXPECT_TRUE((*std::next(mBoard->mObjects.begin()))->mImageCached) << "the picture was held already";

    mImages.mPicture.mWidth = 700;
    mImages.mPicture.mHeight = 500;
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("pic2", LevelBytes({NewPeg(300, 300)}))));
    const PhysObj& back = *std::next(mBoard->mObjects.begin())->get();
    EXPECT_FLOAT_EQ(back.GetXPos(), 325);
    EXPECT_FLOAT_EQ(back.GetYPos(), 260);

    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_pic3", LevelBytes({NewPeg(300, 300)}))));
    EXPECT_EQ(mBoard->mObjects.size(), 1u);
}

TEST_F(LevelLoadTest, ALevelLoadedAgainKeepsItsPictureAndANewOneReadsItsOwn)
{
    LoadingPictureCache images;
    SetImageMgr(&images);
    WriteFile("_base", LevelBytes({NewPeg(10, 10)}));
    const std::string first = WriteFile("pic1", LevelBytes({NewPeg(300, 300)}));
    ASSERT_TRUE(mBoard->LoadLevel(first));
    ASSERT_EQ(images.mLoads.size(), 1u);
    const Image* picture = mBoard->mBackgroundImage;
    ASSERT_NE(picture, nullptr);
    // Again by its path, and by the results' retry: the picture stays, nothing is read.
    ASSERT_TRUE(mBoard->LoadLevel(mBoard->mLevelName));
    mBoard->Reset();
    EXPECT_EQ(images.mLoads.size(), 1u);
    EXPECT_EQ(mBoard->mBackgroundImage, picture);
    EXPECT_EQ(images.mImageMap.size(), 1u);
    // Another level reads its own, and the first one's goes with the clearing.
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("pic2", LevelBytes({NewPeg(300, 300)}))));
    EXPECT_EQ(images.mLoads.size(), 2u);
    EXPECT_EQ(images.mImageMap.size(), 1u);
    mBoard->Clear(true);
    SetImageMgr(&mImages);
}

TEST_F(LevelLoadTest, ResetRestartsTheLevelInPlace)
{
    const std::string path = WriteFile("_again", LevelBytes({NewPeg(100, 100), NewPeg(200, 100)}));
    mBoard->mLevelName = path;
    mBoard->Reset();
    EXPECT_EQ(mBoard->mLevelName, path);
    EXPECT_EQ(mBoard->mObjects.size(), 2u);
    EXPECT_EQ(mBoard->mLevelAttempts, 1);
    Logic().mScore[0] = 400;
    mBoard->Reset();
    EXPECT_EQ(mBoard->mObjects.size(), 2u);
    EXPECT_EQ(mBoard->mLevelAttempts, 2);
    EXPECT_EQ(Logic().mScoreAtLevelStart[0], 0);

    mBoard->mLevelName.clear();
    mBoard->Reset();
    EXPECT_TRUE(mBoard->mObjects.empty());
    EXPECT_TRUE(mBoard->mMarqueeResetPending);
}

TEST_F(LevelLoadTest, LayersLeaveBallsOutAndKeepEqualDepthsInOrder)
{
    Ball* ball = new Ball(false);
    mBoard->AddObj(ball);
    std::vector<PhysObj*> sorted;
    for (float y : {300.0f, 100.0f, 100.0f})
    {
        PhysObj* obj = NewPeg(50, y);
        obj->mDrawSort = true;
        mBoard->AddObj(obj);
        sorted.push_back(obj);
    }
    PhysObj* plain = NewPeg(10, 10);
    mBoard->AddObj(plain);
    mBoard->CreateLayers();
    const std::vector<PhysObj*> expected = {plain, sorted[1], sorted[2], sorted[0]};
    EXPECT_EQ(mBoard->mMainLayer, expected);
    for (const auto* layer :
         {&mBoard->mBackgroundLayer, &mBoard->mForegroundLayer, &mBoard->mForeground2Layer})
        EXPECT_TRUE(layer->empty());
}

TEST_F(LevelLoadTest, BackgroundSwitchesUseTheirOwnSizeLimits)
{
    mImages.mPicture.mWidth = 500;
    mImages.mPicture.mHeight = 500;
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("pic5", LevelBytes({NewPeg(300, 300)}))));
    PhysObj& back = *mBoard->mObjects.front().get();
    ASSERT_TRUE(back.mBackground);
    back.mVisible = false;
    mBoard->CheckForBackground();
    EXPECT_FALSE(back.mVisible);
    EXPECT_FALSE(mBoard->mHasBackground);
    mBoard->SetShowBackground(true);
    EXPECT_TRUE(back.mVisible);
    EXPECT_TRUE(mBoard->mHasBackground);
}

TEST_F(LevelLoadTest, HiddenLevelsPlayOnlyInQuickPlayAndDuels)
{
    WriteFile("_secret", LevelBytes({NewPeg(100, 100)}));
    mApp.mGameMode = GAMEMODE_ADVENTURE;
    mBoard->LoadEasterEggLevel("_secret", 0);
    EXPECT_FALSE(mBoard->mEasterEggLevel);
    EXPECT_TRUE(mBoard->mObjects.empty());
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->LoadEasterEggLevel("_secret", 0);
    EXPECT_TRUE(mBoard->mEasterEggLevel);
    EXPECT_EQ(mBoard->mObjects.size(), 1u);
    mBoard->LoadEasterEggLevel("../levels/_secret", 0);
    EXPECT_TRUE(mBoard->mObjects.empty());
}

} // namespace
} // namespace Veze::Test
