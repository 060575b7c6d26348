// Decision time of the computer opponent's shot search on a generated level, one core: the board
// copy a search starts with; one tick of a computer player's search (one frame of every
// candidate); a whole Zen search (241 balls over 500 frames); one tick of a hidden helper search
// (7 balls, 75 frames). The bundle is DARADUVOV_BUNDLE, else the bundle folder beside the
// benchmark; the level is DARADUVOV_LEVEL, else the first level file of the bundle.
//
// Targets: the copy under 2 ms; one tick of any search under 3 ms, so that the 10 ms tick holds
// with drawing; a whole Zen search under 50 ms of CPU.
#include "framework/platform/host/HostServices.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/PhysicsClasses.h"
#include "game/kit/GameUtil.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

std::string LevelPath()
{
    std::error_code ec;
    const char* env = std::getenv("DARADUVOV_BUNDLE");
    const std::string bundle =
        env != nullptr ? env
                       : (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "bundle").string();
    GetHostServices().mBundleDir = bundle + "/";
    if (const char* level = std::getenv("DARADUVOV_LEVEL"))
        return bundle + "/levels/" + level + ".dat";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(bundle + "/levels", ec))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".dat" && name[0] != '_')
            names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names.empty() ? std::string() : names.front();
}

// A board in a widget manager with the level loaded, its pegs shown and the first turn aiming.
struct SearchBoard
{
    SearchBoard()
    {
        RegisterPhysicsClasses();
        gPhysicalDisplayHeight = 768;
        mManager = std::make_unique<WidgetManager>(nullptr);
        mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
        mManager->AddWidget(mBoard.get());
        const std::string path = LevelPath();
        mLoaded = !path.empty() && mBoard->LoadLevel(path);
        if (!mLoaded)
            return;
        LogicMgr& logic = *mBoard->mLogicMgr;
        logic.SpeedTransition();
        logic.BeginTurn(false);
        for (int i = 0; i < 300 && (logic.mState != LOGIC_AIMING || logic.mGunLoadState != 0); ++i)
            mBoard->Update();
        logic.mAimAngle = 4.4f;
    }
    ~SearchBoard() { mManager->RemoveWidget(mBoard.get()); }

    void Start(int mode, int skill, int framesPerUpdate, int turnDelay)
    {
        AIMgr& ai = *mBoard->mAIMgr;
        AIMgr::mSkillLevel = skill;
        ai.mFramesPerUpdate = framesPerUpdate;
        ai.mTurnDelay = turnDelay;
        ai.BeginThinking(false, 4.4f, mode, mode == AIMgr::kHiddenHelper ? 8 : -1);
    }

    DaraduvovApp mApp;
    std::unique_ptr<WidgetManager> mManager;
    std::unique_ptr<Board> mBoard;
    bool mLoaded = false;
};

bool Skip(benchmark::State& state, const SearchBoard& board)
{
    if (board.mLoaded)
        return false;
    state.SkipWithError("no generated level (set DARADUVOV_BUNDLE or DARADUVOV_LEVEL)");
    return true;
}

void BM_BoardCopy(benchmark::State& state)
{
    SearchBoard board;
    if (Skip(state, board))
        return;
    for (auto _ : state)
    {
        board.Start(AIMgr::kComputer, 0, 1, 100);
        state.PauseTiming();
        board.mBoard->mAIMgr->Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoardCopy)->Unit(benchmark::kMillisecond);

void BM_ComputerSearchTick(benchmark::State& state)
{
    SearchBoard board;
    if (Skip(state, board))
        return;
    AIMgr& ai = *board.mBoard->mAIMgr;
    board.Start(AIMgr::kComputer, 0, 1, 100);
    for (auto _ : state)
    {
        if (ai.mFrameCounter >= ai.mFrameBudget)
        {
            state.PauseTiming();
            ai.Clear();
            board.Start(AIMgr::kComputer, 0, 1, 100);
            state.ResumeTiming();
        }
        ai.Update();
    }
}
BENCHMARK(BM_ComputerSearchTick)->Unit(benchmark::kMillisecond);

void BM_ZenSearch(benchmark::State& state)
{
    SearchBoard board;
    if (Skip(state, board))
        return;
    AIMgr& ai = *board.mBoard->mAIMgr;
    for (auto _ : state)
    {
        board.Start(AIMgr::kZen, 10, 1, 0);
        while (ai.mThinking)
            ai.Update();
        state.PauseTiming();
        ai.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZenSearch)->Unit(benchmark::kMillisecond);

void BM_HelperSearchTick(benchmark::State& state)
{
    SearchBoard board;
    if (Skip(state, board))
        return;
    AIMgr& ai = *board.mBoard->mAIMgr;
    board.Start(AIMgr::kHiddenHelper, 10, 75, 0);
    for (auto _ : state)
    {
        if (!ai.mThinking)
        {
            state.PauseTiming();
            ai.Clear();
            board.Start(AIMgr::kHiddenHelper, 10, 75, 0);
            state.ResumeTiming();
        }
        ai.Update();
    }
}
BENCHMARK(BM_HelperSearchTick)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Veze
