// The winnability check.
#include "tools/levels/LevelCheck.h"

#include "framework/platform/host/HostServices.h"
#include "framework/util/MTRand.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/GameUtil.h"
#include "tools/levels/LevelPlan.h"
#include "tools/levels/LevelShotSearch.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>

#include <unistd.h>

namespace Veze::Levels
{

int CheckLevels(const std::string& bundle, const std::vector<std::string>& names, std::ostream& out)
{
    std::vector<std::string> levels = names;
    if (levels.empty())
        for (const LevelPlan& plan : AllLevelPlans())
            if (plan.mStage >= 0)
                levels.push_back(plan.mName);
    GetHostServices().mBundleDir = bundle;
    gPhysicalDisplayHeight = 768;
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("levelcheck_" + std::to_string(::getpid()))).string() +
        "/";
    std::filesystem::create_directories(scratch);
    DaraduvovApp app;
    AngleSweepSearch search(&app, scratch, 29);
    int failures = 0;
    out << std::left << std::setw(20) << "level" << std::setw(7) << "stage" << std::setw(6) << "pegs"
        << std::setw(8) << "bricks" << std::setw(8) << "moving" << std::setw(10) << "emitters" << std::setw(7)
        << "shots" << std::setw(10) << "score"
        << "result\n";
    for (const std::string& name : levels)
    {
        const LevelPlan* plan = FindLevelPlan(name);
        gCommonMTRand.SRand(1234);
        const auto start = std::chrono::steady_clock::now();
        const PlayResult r = PlayLevel(&app, bundle + "levels/" + name + ".dat", search);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        failures += r.mWon ? 0 : 1;
        out << std::setw(20) << name << std::setw(7) << (plan != nullptr ? plan->mStage : -1) << std::setw(6)
            << r.mPegs << std::setw(8) << r.mBricks << std::setw(8) << r.mMoving << std::setw(10)
            << r.mEmitters << std::setw(7) << r.mShots << std::setw(10) << r.mScore
            << (!r.mLoaded ? "does not load"
                : r.mWon   ? "won"
                           : "LOST")
            << "  (" << std::fixed << std::setprecision(1) << seconds << " s)\n"
            << std::flush;
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    out << failures << " of " << levels.size() << " levels not won\n";
    return failures;
}

} // namespace Veze::Levels
