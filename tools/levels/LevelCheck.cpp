// The winnability check and the search for winning throws.
#include "tools/levels/LevelCheck.h"

#include "framework/platform/host/HostServices.h"
#include "game/app/DaraduvovApp.h"
#include "game/kit/GameUtil.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelPlan.h"
#include "tools/levels/LevelPlay.h"

#include <algorithm>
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
    // An unknown name in the list is kept as it is; the callers decide what becomes of it.
    if (levels.empty())
        for (const LevelPlan& plan : AllLevelPlans())
            levels.push_back(plan.mName);
    return levels;
}

// Plays from the given bundle on the landscape screen the levels are made for.
void PlayOnBundle(const std::string& bundle)
{
    // Both settings are global, so they hold for every level played afterwards; the callers make
    // them before they construct the app.
    GetHostServices().mBundleDir = bundle;
    gPhysicalDisplayHeight = 768;
}

} // namespace

std::vector<std::string> ShareOfLevels(int k, int n)
{
    std::vector<std::string> levels;
    const std::vector<LevelPlan>& plans = AllLevelPlans();
    // With k = 2 and n = 3 this takes the plans at indices 1, 4, 7 and so on, so the shares 1 to n
    // together hold each level once. Both k and n must be at least 1, since a step of 0 would
    // never reach the end.
    for (size_t i = static_cast<size_t>(k - 1); i < plans.size(); i += static_cast<size_t>(n))
        levels.push_back(plans[i].mName);
    return levels;
}

LevelVerdict JudgeLevel(DaraduvovApp* app, const std::string& levelPath)
{
    LevelVerdict verdict;
    for (int draw = 1; draw <= kDraws; ++draw)
    {
        PlaySettings settings;
        // The draw number is the seed, so a level meets the same kDraws seeds on every run and
        // verdicts can be compared.
        settings.mSeed = static_cast<uint32_t>(draw);
        const PlayResult r = PlayLevel(app, levelPath, settings);
        if (draw == 1)
            verdict.mFirst = r;
        // A file that does not load ends the judging at once. When that happens on the first draw,
        // the wins stay 0 and the verdict does not pass.
        if (!r.mLoaded)
            return verdict;
        // Taken over lost draws too, so a level that passes can still show a longest dry run above
        // kMostDryShots.
        verdict.mLongestDry = std::max(verdict.mLongestDry, r.mLongestDry);
        // A win after 6 scoreless shots in a row counts as a lost draw, and its shots stay out of
        // the sum, which keeps mWonShots / mWins the average of the counted wins.
        if (r.mWon && r.mLongestDry <= kMostDryShots)
        {
            ++verdict.mWins;
            verdict.mWonShots += r.mShots;
        }
    }
    return verdict;
}

int CheckLevels(const std::string& bundle, const std::vector<std::string>& names, std::ostream& out)
{
    const std::vector<std::string> levels = LevelsOrAll(names);
    PlayOnBundle(bundle);
    DaraduvovApp app;
    struct StageSum
    {
        int mLevels = 0;
        int mPassed = 0;
        int mWins = 0;
        int mWonShots = 0;
        int mZids = 0;
        int mInTheWay = 0; // moving objects, bricks and emitters
    };
    // Ordered by stage, so the hidden levels, under -1, head the summary.
    std::map<int, StageSum> stages;
    int failures = 0;
    out << std::left << std::setw(18) << "level" << std::setw(7) << "stage" << std::setw(6) << "zids"
        << std::setw(8) << "bricks" << std::setw(8) << "moving" << std::setw(10) << "emitters" << std::setw(6)
        << "wins" << std::setw(7) << "shots" << std::setw(5) << "dry"
        << "result\n";
    for (const std::string& name : levels)
    {
        const LevelPlan* plan = FindLevelPlan(name);
        // A name the plans do not hold is still played, and is summed up in the row of the hidden
        // levels.
        const int stage = plan != nullptr ? plan->mStage : -1;
        const auto start = std::chrono::steady_clock::now();
        const LevelVerdict v = JudgeLevel(&app, bundle + "levels/" + name + ".dat");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Zids, bricks, moving parts and emitters are read from the first draw alone; only wins,
        // shots and dry runs cover the other draws.
        const PlayResult& r = v.mFirst;
        failures += v.Passes() ? 0 : 1;
        StageSum& sum = stages[stage];
        ++sum.mLevels;
        sum.mPassed += v.Passes() ? 1 : 0;
        sum.mWins += v.mWins;
        sum.mWonShots += v.mWonShots;
        sum.mZids += r.mPegs;
        sum.mInTheWay += r.mMoving + r.mBricks + r.mEmitters;
        // With 8 draws and 6 wins needed, 5 counted wins print "5/8" and "LOST on 3 draws". The
        // average shots fall back to 0.0 when there is no win to divide by.
        out << std::setw(18) << name << std::setw(7) << stage << std::setw(6) << r.mPegs << std::setw(8)
            << r.mBricks << std::setw(8) << r.mMoving << std::setw(10) << r.mEmitters << std::setw(6)
            << (std::to_string(v.mWins) + "/" + std::to_string(kDraws)) << std::setw(7) << std::fixed
            << std::setprecision(1) << (v.mWins > 0 ? double(v.mWonShots) / v.mWins : 0.0) << std::setw(5)
            << v.mLongestDry
            << (!r.mLoaded   ? "does not load"
                : v.Passes() ? "won"
                             : "LOST on " + std::to_string(kDraws - v.mWins) + " draws")
            << "  (" << std::setprecision(1) << seconds << " s)\n"
            << std::flush;
    }
    out << "\nstage  levels  passed  wins  zids/level  shots/win  moving+bricks+emitters/level\n";
    // A stage enters the map only when a level is added to it, so mLevels is at least 1 in these
    // divisions.
    for (const auto& [stage, sum] : stages)
        out << std::setw(7) << (stage < 0 ? std::string("hidden") : std::to_string(stage)) << std::setw(8)
            << sum.mLevels << std::setw(8) << sum.mPassed << std::setw(6) << sum.mWins << std::fixed
            << std::setprecision(1) << std::setw(12) << static_cast<double>(sum.mZids) / sum.mLevels
            << std::setw(11) << (sum.mWins > 0 ? static_cast<double>(sum.mWonShots) / sum.mWins : 0.0)
            << static_cast<double>(sum.mInTheWay) / sum.mLevels << "\n";
    out << failures << " of " << levels.size() << " levels not won on " << kLeastWins << " of their "
        << kDraws << " draws\n";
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
        // A copy, because the search changes the variant while the shared plans must stay as they
        // are.
        LevelPlan plan = *found;
        const int layout = MainLayout(plan);
        const std::string path = scratch + name + ".dat";
        // Stays -1 until a throw passes, which also ends the loop, so variants are expected to be
        // 0 or more.
        int won = -1;
        int best = 0;
        for (int variant = firstVariant; variant <= lastVariant && won < 0; ++variant)
        {
            plan.mVariant = variant;
            if (MainLayout(plan) != layout)
                continue;
            // Each throw overwrites the one before it in the same scratch file. DesignLevel keeps
            // the level clear of the earlier plans as their present variants make them, so a
            // winner found here does not affect the levels searched after it; entering it in the
            // plans can change how later levels come out.
            if (!WriteFileBytes(path, LevelFileBytes(DesignLevel(plan))))
            {
                out << "// " << name << ": cannot write " << path << "\n";
                // Leaves won at -1, so the level is also reported below as having no winning throw
                // and is counted as one failure.
                break;
            }
            const LevelVerdict v = JudgeLevel(&app, path);
            if (v.Passes())
                won = variant;
            else
                best = std::max(best, v.mWins);
        }
        // An empty range of variants ends here too, with a best of 0. Failures are printed as C++
        // comments and winners as table entries, such as {"honeycomb", 3}, so the two can stand
        // together in the table's source.
        if (won < 0)
        {
            out << "// " << name << ": no throw from " << firstVariant << " to " << lastVariant << " won on "
                << kLeastWins << " draws, the best on " << best << "\n";
            ++failures;
        }
        else
            out << "{\"" << name << "\", " << won << "},\n";
        out << std::flush;
    }
    return failures;
}

} // namespace Veze::Levels
