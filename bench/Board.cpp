// The play field in a shot: board ticks per second with one sub-step per tick (normal play)
// and with eight (the fast-forward form of a tick), over a level of 80 pegs and two walls, the
// ball fired again from the launcher whenever it leaves the field so that the shot never ends;
// and the board's frame drawn on headless Mesa (llvmpipe), in milliseconds per frame, each
// frame waited for by reading a pixel back; and the replay sync point of the board mid-shot,
// taken (once per shot) and restored with its click block (each replay), in microseconds; and a
// whole frame of the board (a frame's ticks and the drawing into the recording GL, no driver).
#include "game/rules/Board.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/board/Line.h"
#include "game/board/PhysicsClasses.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/LogicMgr.h"

#include "bench/RecordedDrawing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Veze
{
namespace
{

std::vector<uint8_t> FieldLevel()
{
    std::list<SmartPtr<PhysObj>> objects;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 10; ++col)
        {
            Ball* peg = new Ball(true);
            peg->SetPos(static_cast<float>(145 + col * 40 + (row % 2) * 20),
                        static_cast<float>(150 + row * 40));
            peg->SetIsZid(true);
            objects.emplace_back(peg);
        }
    objects.emplace_back(new Line(0, 0, 0, 560));
    objects.emplace_back(new Line(650, 560, 650, 0));
    PhysObj::mSyncType = 1;
    DataWriter writer;
    writer.OpenMemory(4096);
    DataSync sync(writer);
    int version = 87;
    int form = 1;
    sync.SetVersion(version);
    sync.SyncLong(version);
    sync.SyncByte(form);
    DataSync_SyncSTLListImplSimple(sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    sync.SyncPointers();
    PhysObj::mSyncType = 0;
    const uint8_t* data = writer.GetDataPtr();
    return std::vector<uint8_t>(data, data + writer.GetDataLen());
}

// A board in a widget manager with the field loaded and a ball in flight.
struct ShotBoard
{
    ShotBoard()
    {
        RegisterPhysicsClasses();
        mManager = std::make_unique<WidgetManager>(nullptr);
        mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
        mManager->AddWidget(mBoard.get());
        const std::vector<uint8_t> level = FieldLevel();
        Board::ObjectList objects;
        Board::ReadLevelFile(nullptr, level.data(), level.size(), objects);
        for (SmartPtr<PhysObj>& obj : objects)
            mBoard->AddObj(obj.get());
        mBoard->SetupLevel();
        mBoard->mLogicMgr->BeginTurn(false);
        mBoard->mLogicMgr->mGunLoadState = 0;
        Refire();
    }
    ~ShotBoard() { mManager->RemoveWidget(mBoard.get()); }

    // Keeps the shot going: a new ball from the launcher whenever the last one has left, and
    // the shot's timers held so that the stuck check is never forced.
    void Refire()
    {
        LogicMgr& logic = *mBoard->mLogicMgr;
        if (!mBoard->mBalls.empty())
            return;
        mAngle = mAngle > 300 ? 240 : mAngle + 7;
        logic.SetState(LOGIC_AIMING);
        logic.mBallsLeft[0] = 10;
        mBoard->Reload();
        logic.SetGunAngle(DegToRad(static_cast<float>(mAngle)));
        mBoard->mGun->SetAngle(logic.mAimAngle, true);
        const SmartPtr<Ball> ball = mBoard->mGun->Fire(false);
        mBoard->AddObj(ball.get());
        logic.BeginShot(false);
    }

    void Tick(int subSteps)
    {
        for (int step = 0; step < subSteps; ++step)
        {
            mBoard->UpdateMgrs();
            mBoard->UpdateObjects(step != subSteps - 1);
        }
        LogicMgr& logic = *mBoard->mLogicMgr;
        logic.mShotTicks = 0;
        logic.mRemovePegsTimer = 0;
        if (logic.mState != LOGIC_SHOT || mBoard->mBalls.empty())
        {
            mBoard->KillAllBalls();
            Refire();
        }
    }

    DaraduvovApp mApp;
    std::unique_ptr<WidgetManager> mManager;
    std::unique_ptr<Board> mBoard;
    int mAngle = 240;
};

// Argument: sub-steps per board tick.
void BM_BoardShotTick(benchmark::State& state)
{
    ShotBoard board;
    const int subSteps = static_cast<int>(state.range(0));
    for (auto _ : state)
        board.Tick(subSteps);
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Target: at least 400 000 ticks per second with one sub-step and one ball in flight, as on the
// physics benchmark's boards.
BENCHMARK(BM_BoardShotTick)->Arg(1)->Arg(8);

void BM_BoardDraw(benchmark::State& state)
{
    HeadlessGLContext context;
    if (!context.Create())
    {
        state.SkipWithError("no headless EGL display");
        return;
    }
    SetScreenSize(768, 1024);
    SetWorldRotation(0);
    InitGraphics();
    gPhysicalDisplayHeight = 768;
    ShotBoard board;
    for (auto _ : state)
    {
        board.Tick(1);
        BeginFrame();
        Graphics screen;
        board.mBoard->Draw(&screen);
        EndFrame();
        SwitchToMainContext();
        benchmark::DoNotOptimize(context.ReadPixels(context.MainFrameBuffer(), 0, 0, 1, 1));
    }
}
BENCHMARK(BM_BoardDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Target: under 2 ms a frame. A frame at 30 a second runs three or four 10 ms ticks; every picture
// the board asks for is the recording set-up's one square, so that each draws.
void BM_BoardFrameRecorded(benchmark::State& state)
{
    Bench::RecordedDrawing drawing;
    std::vector<Image**> handles;
    for (int id = FIRST_IMAGE_ID; id <= LAST_IMAGE_ID; ++id)
        if (gResources[id] != nullptr)
            handles.push_back(static_cast<Image**>(gResources[id]));
    for (Image** handle : handles)
        *handle = &drawing.mImage;
    {
        ShotBoard board;
        int frame = 0;
        for (auto _ : state)
        {
            for (int tick = 0; tick < (++frame % 3 == 0 ? 4 : 3); ++tick)
                board.Tick(1);
            BeginFrame();
            Graphics screen;
            board.mBoard->Draw(&screen);
            EndFrame();
        }
    }
    for (Image** handle : handles)
        *handle = nullptr;
}
BENCHMARK(BM_BoardFrameRecorded)->Unit(benchmark::kMillisecond);

void BM_GetSyncPoint(benchmark::State& state)
{
    ShotBoard board;
    for (int tick = 0; tick < 50; ++tick)
        board.Tick(1);
    for (auto _ : state)
    {
        const std::unique_ptr<DataWriter> point(board.mBoard->GetSyncPoint());
        benchmark::DoNotOptimize(point->GetDataLen());
    }
}
BENCHMARK(BM_GetSyncPoint)->Unit(benchmark::kMicrosecond);

void BM_SetSyncPoint(benchmark::State& state)
{
    ShotBoard board;
    for (int tick = 0; tick < 50; ++tick)
        board.Tick(1);
    board.mBoard->GetReplayPoint();
    for (int tick = 0; tick < 100; ++tick)
        board.Tick(1);
    board.mBoard->mLogicMgr->WriteClickTimes();
    DataWriter* point = board.mBoard->mSyncPoints.back();
    for (auto _ : state)
    {
        if (!board.mBoard->SetSyncPoint(point, true))
        {
            state.SkipWithError("the sync point did not read");
            return;
        }
    }
}
BENCHMARK(BM_SetSyncPoint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Veze
