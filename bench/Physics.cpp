// Physics ticks per second: a board of 100 round pegs and 10 polygons (walls, a floor and
// scattered shapes) with 1 ball, and with 5 balls, stepped in the board's per-tick order (every
// object's Update, the collision manager's update, the plain move of the unpaired balls). Balls
// are dropped again from the top every 400 ticks so that they keep moving through the field.
//
// The pegs stand either on an exact grid, where whole rows and columns share box edges, or
// slightly off it, as hand-placed pegs do: shared edges must cost the endpoint sort nothing, so
// both layouts should run at about the same speed.
#include "framework/data/RefCount.h"
#include "game/board/Ball.h"
#include "game/board/CollisionMgr.h"
#include "game/board/PhysicsStep.h"
#include "game/board/Poly.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace Veze;

constexpr int kRedropTicks = 400;

class Field
{
public:
    Field(int balls, bool aligned)
    {
        PhysObj::mCurSortId = 0;
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col)
            {
                Ball* peg = new Ball(true);
                const float dx = aligned ? 0 : static_cast<float>((row * 7 + col * 3) % 11) * 0.37f;
                const float dy = aligned ? 0 : static_cast<float>((col * 5 + row) % 13) * 0.29f;
                peg->SetPos(static_cast<float>(160 + col * 50 + (row % 2) * 25) + dx,
                            static_cast<float>(120 + row * 38) + dy);
                peg->SetIsZid(true);
                Add(peg);
            }
        AddRect(70, 0, 20, 600);
        AddRect(710, 0, 20, 600);
        AddRect(70, 560, 660, 20);
        for (int i = 0; i < 7; ++i)
        {
            Poly* shape = new Poly();
            shape->AddPoint(0, 0);
            shape->AddPoint(40, 15);
            shape->AddPoint(10, 35);
            shape->Close();
            shape->ActualSetPos(static_cast<float>(130 + i * 80), static_cast<float>(510 - (i % 3) * 20));
            Add(shape);
        }
        for (int i = 0; i < balls; ++i)
        {
            Ball* ball = new Ball(false);
            Add(ball);
            mBalls.push_back(ball);
        }
        Redrop();
    }

    ~Field()
    {
        for (SmartPtr<PhysObj>& obj : mObjs)
            mMgr.RemoveObj(obj.get());
    }

    void Tick()
    {
        if (++mTick % kRedropTicks == 0)
            Redrop();
        StepPhysics(mObjs, mMgr, mBalls);
    }

private:
    void Add(PhysObj* obj)
    {
        mObjs.emplace_back(obj);
        mMgr.AddObj(obj);
        obj->AddedToGame();
    }

    void AddRect(float x, float y, float w, float h)
    {
        Poly* rect = new Poly();
        rect->InitFromRect(x, y, w, h);
        Add(rect);
    }

    void Redrop()
    {
        ++mDrop;
        for (size_t i = 0; i < mBalls.size(); ++i)
        {
            const float spread = static_cast<float>((mDrop * 7 + static_cast<int>(i) * 3) % 11) - 5;
            mBalls[i]->SetAbsPos(300 + static_cast<float>(i) * 45, 30);
            mBalls[i]->SetVelocity(spread * 0.6f, 1);
        }
    }

    std::vector<SmartPtr<PhysObj>> mObjs;
    std::vector<Ball*> mBalls;
    CollisionMgr mMgr;
    int mTick = 0;
    int mDrop = 0;
};

void RunField(benchmark::State& state, int balls)
{
    Field field(balls, state.range(0) != 0);
    for (auto _ : state)
        field.Tick();
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PhysicsOneBall(benchmark::State& state)
{
    RunField(state, 1);
}

void BM_PhysicsFiveBalls(benchmark::State& state)
{
    RunField(state, 5);
}

// Argument 1: pegs on an exact grid; 0: pegs slightly off it.
// Target: at least 400 000 ticks per second on both boards (the computer opponent and replays step
// many ticks per frame).
BENCHMARK(BM_PhysicsOneBall)->Arg(1)->Arg(0);
// Target: at least 250 000 ticks per second on both boards.
BENCHMARK(BM_PhysicsFiveBalls)->Arg(1)->Arg(0);

} // namespace
