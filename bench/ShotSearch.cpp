// Decision time of the computer opponent's shot search on a generated level, one core: the board
// copy a search starts with; one tick of a computer player's search (one frame of every
// candidate); a whole Zen search (241 balls over 500 frames); one tick of a hidden helper search
// (7 balls, 75 frames). The bundle is DARADUVOV_BUNDLE, else the bundle folder beside the
// benchmark; the level is DARADUVOV_LEVEL, else the first level file of the bundle. The cases
// named ...OnDensest play the densest level of the bundle instead: the level file whose board,
// loaded as the game loads it, holds the most zids (round pegs and bricks), named with its count
// in the cases' label.
//
// Targets, on either level: the copy under 2 ms; one tick of any search under 3 ms, so that the
// 10 ms tick holds with drawing; a whole Zen search under 50 ms of CPU.
#include "framework/platform/host/HostServices.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/PhysObj.h"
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

std::string BundleDir()
{
    std::error_code ec;
    const char* env = std::getenv("DARADUVOV_BUNDLE");
    const std::string bundle =
        env != nullptr ? env
                       : (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "bundle").string();
    GetHostServices().mBundleDir = bundle + "/";
    return bundle;
}

// The bundle's level files that a stage can name (the base level, starting with "_", left out),
// in the order of their names.
std::vector<std::string> LevelFiles()
{
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BundleDir() + "/levels", ec))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".dat" && name[0] != '_')
            names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string FirstLevelPath()
{
    if (const char* level = std::getenv("DARADUVOV_LEVEL"))
        return BundleDir() + "/levels/" + level + ".dat";
    const std::vector<std::string> names = LevelFiles();
    return names.empty() ? std::string() : names.front();
}

size_t CountZids(const Board& board)
{
    return size_t(std::count_if(board.mObjects.begin(), board.mObjects.end(),
                                [](const SmartPtr<PhysObj>& obj) { return obj->mZidInfo != nullptr; }));
}

struct Densest
{
    std::string mPath;
    size_t mZids = 0;
};

// A board in a widget manager with the level loaded, its pegs shown and the first turn aiming.
struct SearchBoard
{
    explicit SearchBoard(const std::string& path)
    {
        MakeBoard();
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
    // An empty board, for loading levels one after another.
    SearchBoard() { MakeBoard(); }
    ~SearchBoard() { mManager->RemoveWidget(mBoard.get()); }

    void MakeBoard()
    {
        RegisterPhysicsClasses();
        gPhysicalDisplayHeight = 768;
        mManager = std::make_unique<WidgetManager>(nullptr);
        mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
        mManager->AddWidget(mBoard.get());
    }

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

// Loads every level file of the bundle on one board, once for the whole run.
Densest FindDensest()
{
    static const Densest densest = []
    {
        Densest found;
        SearchBoard board;
        for (const std::string& path : LevelFiles())
        {
            if (!board.mBoard->LoadLevel(path))
                continue;
            const size_t zids = CountZids(*board.mBoard);
            if (zids > found.mZids)
                found = {path, zids};
        }
        return found;
    }();
    return densest;
}

enum class Level
{
    First,
    Densest,
};

std::string LevelPath(Level level)
{
    return level == Level::First ? FirstLevelPath() : FindDensest().mPath;
}

bool Skip(benchmark::State& state, const SearchBoard& board, Level level)
{
    if (board.mLoaded)
    {
        if (level == Level::Densest)
        {
            const Densest densest = FindDensest();
            state.SetLabel(std::filesystem::path(densest.mPath).stem().string() + ", " +
                           std::to_string(densest.mZids) + " zids");
        }
        return false;
    }
    state.SkipWithError("no generated level (set DARADUVOV_BUNDLE or DARADUVOV_LEVEL)");
    return true;
}

void BoardCopy(benchmark::State& state, Level level)
{
    SearchBoard board(LevelPath(level));
    if (Skip(state, board, level))
        return;
    for (auto _ : state)
    {
        board.Start(AIMgr::kComputer, 0, 1, 100);
        state.PauseTiming();
        board.mBoard->mAIMgr->Clear();
        state.ResumeTiming();
    }
}
void BM_BoardCopy(benchmark::State& state)
{
    BoardCopy(state, Level::First);
}
BENCHMARK(BM_BoardCopy)->Unit(benchmark::kMillisecond);
void BM_BoardCopyOnDensest(benchmark::State& state)
{
    BoardCopy(state, Level::Densest);
}
BENCHMARK(BM_BoardCopyOnDensest)->Unit(benchmark::kMillisecond);

void ComputerSearchTick(benchmark::State& state, Level level)
{
    SearchBoard board(LevelPath(level));
    if (Skip(state, board, level))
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
void BM_ComputerSearchTick(benchmark::State& state)
{
    ComputerSearchTick(state, Level::First);
}
BENCHMARK(BM_ComputerSearchTick)->Unit(benchmark::kMillisecond);
void BM_ComputerSearchTickOnDensest(benchmark::State& state)
{
    ComputerSearchTick(state, Level::Densest);
}
BENCHMARK(BM_ComputerSearchTickOnDensest)->Unit(benchmark::kMillisecond);

void ZenSearch(benchmark::State& state, Level level)
{
    SearchBoard board(LevelPath(level));
    if (Skip(state, board, level))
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
void BM_ZenSearch(benchmark::State& state)
{
    ZenSearch(state, Level::First);
}
BENCHMARK(BM_ZenSearch)->Unit(benchmark::kMillisecond);
void BM_ZenSearchOnDensest(benchmark::State& state)
{
    ZenSearch(state, Level::Densest);
}
BENCHMARK(BM_ZenSearchOnDensest)->Unit(benchmark::kMillisecond);

void HelperSearchTick(benchmark::State& state, Level level)
{
    SearchBoard board(LevelPath(level));
    if (Skip(state, board, level))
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
void BM_HelperSearchTick(benchmark::State& state)
{
    HelperSearchTick(state, Level::First);
}
BENCHMARK(BM_HelperSearchTick)->Unit(benchmark::kMillisecond);
void BM_HelperSearchTickOnDensest(benchmark::State& state)
{
    HelperSearchTick(state, Level::Densest);
}
BENCHMARK(BM_HelperSearchTickOnDensest)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Veze
