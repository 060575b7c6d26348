// A long drop of five balls through pegs standing on an exact grid (whole rows and columns share
// box edges), walls, a floor, polygons and a bucket: every contact, in order, with the ball's
// exact position at that moment, must match the committed recording. Replays and the rules rely
// on this order, so a change of the collision manager that alters it fails here.
//
// To rewrite the recording after a deliberate change of the physics, run this test with
// DARADUVOV_RECORD_GRID_DROP=1 and commit the new file.
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/support/SourceRoot.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace Veze::Test
{
namespace
{

constexpr int kTicks = 6000;
constexpr int kRedropTicks = 400;
constexpr int kBalls = 5;

std::string RecordingPath()
{
    return SourceRoot() + "/tests/game/board/data/grid-drop-contacts.txt";
}

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

int IndexOf(const MiniBoard& board, const PhysObj* obj)
{
    for (size_t i = 0; i < board.mObjs.size(); ++i)
        if (board.mObjs[i].get() == obj)
            return static_cast<int>(i);
    return -1;
}

void BuildGrid(MiniBoard& board)
{
    PhysObj::mCurSortId = 0;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            board.Add(MakePeg(static_cast<float>(160 + col * 50 + (row % 2) * 25),
                              static_cast<float>(120 + row * 38)));
    for (const float x : {70.0f, 710.0f})
    {
        Poly* wall = new Poly();
        wall->InitFromRect(x, 0, 20, 600);
        board.Add(wall);
    }
    Line* floor = board.Add(new Line(90, 580, 710, 580));
    floor->mBallStopReset = true;
    for (int i = 0; i < 7; ++i)
    {
        Poly* shape = new Poly();
        shape->AddPoint(0, 0);
        shape->AddPoint(40, 15);
        shape->AddPoint(10, 35);
        shape->Close();
        shape->ActualSetPos(static_cast<float>(130 + i * 80), static_cast<float>(510 - (i % 3) * 20));
        board.Add(shape);
    }
    Hole* bucket = new Hole();
    bucket->SetPos(400, 560);
    bucket->SetSize(60, 20);
    board.Add(bucket);
    for (int i = 0; i < kBalls; ++i)
        board.Add(MakeBall(300 + static_cast<float>(i) * 45, 30, 0, 1));
}

void Redrop(MiniBoard& board, int drop)
{
    for (size_t i = 0; i < board.mBalls.size(); ++i)
    {
        const float spread = static_cast<float>((drop * 7 + static_cast<int>(i) * 3) % 11) - 5;
        board.mBalls[i]->SetAbsPos(300 + static_cast<float>(i) * 45, 30);
        board.mBalls[i]->SetVelocity(spread * 0.6f, 1);
    }
}

// One line per contact: tick, ball index, object index, the ball's position bits.
std::string RunDrop()
{
    MiniBoard board;
    BuildGrid(board);
    std::ostringstream out;
    for (int tick = 0; tick < kTicks; ++tick)
    {
        if (tick % kRedropTicks == 0)
            Redrop(board, tick / kRedropTicks);
        board.Tick();
        for (const CollisionInfo& info : board.mMgr.mCollisions)
            out << tick << ' ' << IndexOf(board, info.mBall.get()) << ' ' << IndexOf(board, info.mObj.get())
                << ' ' << std::hex << Bits(info.mBall->mX) << ' ' << Bits(info.mBall->mY) << std::dec << '\n';
    }
    return out.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class GridDropRecordingTest : public PhysicsTest
{
};

TEST_F(GridDropRecordingTest, EveryContactMatchesTheRecording)
{
    const std::string run = RunDrop();
    if (std::getenv("DARADUVOV_RECORD_GRID_DROP") != nullptr)
    {
        std::ofstream(RecordingPath(), std::ios::binary) << run;
        GTEST_SKIP() << "recording rewritten: " << RecordingPath();
    }
    std::ifstream file(RecordingPath(), std::ios::binary);
    ASSERT_TRUE(file) << RecordingPath();
    std::stringstream recorded;
    recorded << file.rdbuf();

    const std::vector<std::string> expected = Lines(recorded.str());
    const std::vector<std::string> actual = Lines(run);
    // The drop is long and busy: thousands of contacts of every kind.
    ASSERT_GT(expected.size(), 1000u);
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "contact " << i << " (tick ball object x y)";
    EXPECT_EQ(actual.size(), expected.size());
}

} // namespace
} // namespace Veze::Test
