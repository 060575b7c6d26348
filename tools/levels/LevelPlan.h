// The levels of the game: every level of both editions' stages and the hidden levels, with the
// names, ace scores and looks the designer and the catalogues use.
#pragma once

#include "game/kit/Edition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Levels
{

struct LevelPlan
{
    std::string mName;        // file name: "levels/" + name + ".dat"
    std::string mDisplayName; // the name players read
    int mStage = 0;           // catalogue stage, -1 for a hidden level
    int mIndex = 0;           // place in its stage
    int mDifficulty = 0;      // 0 (first level) upwards
    int mVariant = 0;         // which throw of the designer's dice makes the level
    int mAceScore = 0;
    uint32_t mSky = 0;    // main colour of the background
    uint32_t mAccent = 0; // second colour of the background
};

// The stages and their levels as the game counts them.
using Veze::kFirstEditionStages;
using Veze::kLevelsPerStage;
using Veze::kStages;

// The 115 catalogue levels in stage order, then the four hidden levels.
const std::vector<LevelPlan>& AllLevelPlans();
// The plan of a level by file name, or null.
const LevelPlan* FindLevelPlan(const std::string& name);

} // namespace Veze::Levels
