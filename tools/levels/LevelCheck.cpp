// The winnability check and the search for winning throws.
#include "tools/levels/LevelCheck.h"

#include "framework/platform/host/HostServices.h"
#include "game/app/DaraduvovApp.h"
#include "game/kit/GameUtil.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelPlan.h"
#include "tools/levels/LevelPlay.h"

#include <chrono>
#include <iomanip>
#include <map>

namespace Veze::Levels
{
namespace
{

// The levels named, or every level the designer plans when none is.
std::vector<std::string> LevelsOrAll(const std::vector<std::string>& names)
{
    std::vector<std::string> levels = names;
    if (levels.empty())
        for (const LevelPlan& plan : AllLevelPlans())
            levels.push_back(plan.mName);
    return levels;
}

// Plays from the given bundle on the landscape screen the levels are made for.
void PlayOnBundle(const std::string& bundle)
{
    GetHostServices().mBundleDir = bundle;
    gPhysicalDisplayHeight = 768;
}

} // namespace

int CheckLevels(const std::string& bundle, const std::vector<std::string>& names, std::ostream& out)
{
    const std::vector<std::string> levels = LevelsOrAll(names);
    PlayOnBundle(bundle);
    DaraduvovApp app;
    const PlaySettings settings;
    struct StageSum
    {
        int mLevels = 0;
        int mWon = 0;
        int mShots = 0;
        int mInTheWay = 0; // moving objects, bricks and emitters
    };
    std::map<int, StageSum> stages;
    int failures = 0;
    out << std::left << std::setw(18) << "level" << std::setw(7) << "stage" << std::setw(6) << "pegs"
        << std::setw(8) << "bricks" << std::setw(8) << "moving" << std::setw(10) << "emitters" << std::setw(7)
        << "shots" << std::setw(10) << "score"
        << "result\n";
    for (const std::string& name : levels)
    {
        const LevelPlan* plan = FindLevelPlan(name);
        const int stage = plan != nullptr ? plan->mStage : -1;
        const auto start = std::chrono::steady_clock::now();
        const PlayResult r = PlayLevel(&app, bundle + "levels/" + name + ".dat", settings);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        failures += r.mWon ? 0 : 1;
        StageSum& sum = stages[stage];
        ++sum.mLevels;
        sum.mWon += r.mWon ? 1 : 0;
        sum.mShots += r.mShots;
        sum.mInTheWay += r.mMoving + r.mBricks + r.mEmitters;
        out << std::setw(18) << name << std::setw(7) << stage << std::setw(6) << r.mPegs << std::setw(8)
            << r.mBricks << std::setw(8) << r.mMoving << std::setw(10) << r.mEmitters << std::setw(7)
            << r.mShots << std::setw(10) << r.mScore
            << (!r.mLoaded ? "does not load"
                : r.mWon   ? "won"
                           : "LOST, goal pegs left: " + std::to_string(r.mGoalsLeft))
            << "  (" << std::fixed << std::setprecision(1) << seconds << " s)\n"
            << std::flush;
    }
    out << "\nstage  levels  won  shots/level  moving+bricks+emitters/level\n";
    for (const auto& [stage, sum] : stages)
        out << std::setw(7) << (stage < 0 ? std::string("hidden") : std::to_string(stage)) << std::setw(8)
            << sum.mLevels << std::setw(5) << sum.mWon << std::fixed << std::setprecision(1) << std::setw(13)
            << static_cast<double>(sum.mShots) / sum.mLevels
            << static_cast<double>(sum.mInTheWay) / sum.mLevels << "\n";
    out << failures << " of " << levels.size() << " levels not won\n";
    return failures;
}

int FindWinningVariants(const std::string& bundle, const std::vector<std::string>& names, int firstVariant,
                        int lastVariant, const std::string& scratch, std::ostream& out)
{
    const std::vector<std::string> levels = LevelsOrAll(names);
    PlayOnBundle(bundle);
    DaraduvovApp app;
    int failures = 0;
    for (const std::string& name : levels)
    {
        const LevelPlan* found = FindLevelPlan(name);
        if (found == nullptr)
        {
            out << "// " << name << ": no such level\n";
            ++failures;
            continue;
        }
        LevelPlan plan = *found;
        const int layout = MainLayout(plan);
        const std::string path = scratch + name + ".dat";
        int won = -1;
        for (int variant = firstVariant; variant <= lastVariant && won < 0; ++variant)
        {
            plan.mVariant = variant;
            if (MainLayout(plan) != layout)
                continue;
            if (!WriteFileBytes(path, LevelFileBytes(DesignLevel(plan))))
            {
                out << "// " << name << ": cannot write " << path << "\n";
                break;
            }
            if (PlayLevel(&app, path, PlaySettings()).mWon)
                won = variant;
        }
        if (won < 0)
        {
            out << "// " << name << ": no throw from " << firstVariant << " to " << lastVariant << " won\n";
            ++failures;
        }
        else
            out << "{\"" << name << "\", " << won << "},\n";
        out << std::flush;
    }
    return failures;
}

} // namespace Veze::Levels
