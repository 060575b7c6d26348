// A ball dropped onto a field of pegs, a floor and a polygon: the same trajectory and the same
// contacts on every run, and the same after the board is saved and loaded in the middle.
#include "tests/game/board/PhysicsTestSupport.h"

#include <cstring>

namespace Veze::Test
{
namespace
{

// Runs a small simulation and demands equality to the bit, first between two fresh runs, then
// between an unbroken run and one saved and loaded after 250 ticks. BuildField fills a MiniBoard,
// and Step advances it by one tick and appends ball states and contacts to a Trace. Contacts name
// objects by their index on the board, so traces from different boards can be compared as long as
// the objects are added in the same order.
class PhysicsIntegrationTest : public PhysicsTest
{
};

struct Frame
{
    // Raw float bits, so no tolerance hides a drift, and 0 and -0 count as different.
    uint32_t x, y, vx, vy;
    bool operator==(const Frame&) const = default;
};

struct Contact
{
    int ballIndex;
    int objIndex;
    int tick;
    bool operator==(const Contact&) const = default;
};

struct Trace
{
    std::vector<Frame> frames;
    std::vector<Contact> contacts;
};

uint32_t Bits(float f)
{
    // Copying the bytes is a defined way to read a float's representation; a pointer cast would
    // break the aliasing rules.
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

void BuildField(MiniBoard& board)
{
    // Numbering restarts for each field, so repeated runs give their objects the same mSortId.
    PhysObj::mCurSortId = 0;
    // Odd rows are shifted by 20, half the spacing of 40, so row 1 starts at (240, 195). The 54
    // pegs take indices 0 to 53.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 9; ++col)
            board.Add(MakePeg(static_cast<float>(220 + col * 40 + (row % 2) * 20),
                              static_cast<float>(150 + row * 45)));
    Line* floor = board.Add(new Line(100, 560, 700, 560));
    floor->mBallStopReset = true;
    board.Add(new Line(100, 0, 100, 560));
    board.Add(new Line(700, 560, 700, 0));
    Poly* ramp = new Poly();
    ramp->AddPoint(0, 0);
    ramp->AddPoint(120, 40);
    ramp->AddPoint(0, 40);
    ramp->Close();
    ramp->ActualSetPos(330, 440);
    board.Add(ramp);
    Hole* bucket = new Hole();
    bucket->SetPos(650, 550);
    bucket->SetSize(60, 20);
    board.Add(bucket);
    board.Add(MakeBall(397, 40, 1.3f, 0));
    board.Add(MakeBall(430, 60, -0.7f, 0.4f));
}

int IndexOf(const MiniBoard& board, const PhysObj* obj)
{
    for (size_t i = 0; i < board.mObjs.size(); ++i)
        if (board.mObjs[i].get() == obj)
            return static_cast<int>(i);
    // Marks an object that is not on this board.
    return -1;
}

void Step(MiniBoard& board, int tick, Trace& run)
{
    board.Tick();
    for (const Ball* ball : board.mBalls)
        run.frames.push_back({Bits(ball->mX), Bits(ball->mY), Bits(ball->mVelX), Bits(ball->mVelY)});
    for (const CollisionInfo& info : board.mMgr.mCollisions)
        run.contacts.push_back({IndexOf(board, info.mBall.get()), IndexOf(board, info.mObj.get()), tick});
}

constexpr int kTicks = 600;
constexpr int kSaveTick = 250;

Trace RunStraight()
{
    MiniBoard board;
    BuildField(board);
    Trace run;
    for (int tick = 0; tick < kTicks; ++tick)
        Step(board, tick, run);
    return run;
}

// Writes the board's objects as a saved game does and reads them into a new board.
void SaveAndLoad(MiniBoard& from, MiniBoard& to)
{
    PhysObj::mSyncType = 0;
    DataWriter writer;
    writer.OpenMemory(4096);
    {
        // The inner block ends the writing sync before the bytes are taken from the writer.
        DataSync sync(writer);
        sync.SetVersion(87);
        DataSync_SyncSTLVectorImplSimple(sync, from.mObjs, DataSyncFunc_SyncSmartPtrFactory<PhysObj>(), true);
    }
    std::vector<uint8_t> bytes(writer.GetDataPtr(), writer.GetDataPtr() + writer.GetDataLen());

    // Reading makes new objects, so the numbering restarts as it does in BuildField.
    PhysObj::mCurSortId = 0;
    std::vector<SmartPtr<PhysObj>> objs;
    DataReader reader;
    reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    DataSync sync(reader);
    sync.SetVersion(87);
    DataSync_SyncSTLVectorImplSimple(sync, objs, DataSyncFunc_SyncSmartPtrFactory<PhysObj>(), true);
    // A failure here leaves only this helper, with the new board still empty; the caller's check
    // of the object counts then stops the test.
    ASSERT_EQ(reader.GetBytesLeft(), 0u);
    // Adding in stored order keeps the indices equal on both boards. The board takes its own
    // reference, so the objects live on when this vector goes.
    for (SmartPtr<PhysObj>& obj : objs)
        to.Add(obj.get());
}

TEST_F(PhysicsIntegrationTest, EveryRunIsTheSame)
{
    const Trace first = RunStraight();
    const Trace second = RunStraight();
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.contacts, second.contacts);
    // The field is busy: pegs, the ramp or the walls and the floor are all met.
    EXPECT_GT(first.contacts.size(), 20u);
}

TEST_F(PhysicsIntegrationTest, SaveAndLoadInTheMiddleChangesNothing)
{
    const Trace straight = RunStraight();

    Trace resumed;
    MiniBoard before;
    BuildField(before);
    for (int tick = 0; tick < kSaveTick; ++tick)
        Step(before, tick, resumed);
    MiniBoard after;
    SaveAndLoad(before, after);
    ASSERT_EQ(after.mObjs.size(), before.mObjs.size());
    // Ticks 0 to 249 ran on the first board and 250 to 599 run here into the same trace, which
    // thus covers the same 600 ticks as the unbroken run.
    for (int tick = kSaveTick; tick < kTicks; ++tick)
        Step(after, tick, resumed);

    EXPECT_EQ(resumed.frames, straight.frames);
    EXPECT_EQ(resumed.contacts, straight.contacts);
}

} // namespace
} // namespace Veze::Test
