// Names, difficulty and colours of every level.
#include "tools/levels/LevelPlan.h"

#include <cctype>

namespace Veze::Levels
{
namespace
{

// Five display names a stage, in play order.
const char* const kNames[kStages][kLevelsPerStage] = {
    {"First Light", "Pebble Path", "Little Arches", "Dewdrop Steps", "Morning Swing"},
    {"Lantern Row", "Honey Comb", "Garden Gate", "Twin Hills", "Cricket Song"},
    {"Snail Spiral", "Puddle Hop", "Willow Weave", "Button Box", "Dandelion Drift"},
    {"Turning Tide", "Carousel", "Wind Vane", "Sliding Doors", "Paper Mill"},
    {"Orbit Dance", "Clockwork Orchard", "Moth Circle", "Rolling Barrels", "Pendulum Park"},
    {"Brick Bridge", "Curved Canyon", "Hollow Log", "Ring Road", "Lighthouse Steps"},
    {"Ember Bloom", "Spark Falls", "Foxfire Hollow", "Comet Tail", "Firefly Lane"},
    {"Crystal Cave", "Echo Chamber", "Glass Garden", "Frost Fern", "Icicle Hall"},
    {"Starry Loom", "Night Market", "Moon Mill", "Owl Tower", "Silver Current"},
    {"Storm Wheel", "Thunder Steps", "Rain Drum", "Cloud Castle", "Gale Gardens"},
    {"Summit Gears", "Sky Lattice", "Final Orbit", "Crown Spiral", "Last Lantern"},
    {"Coral Cradle", "Tidepool", "Kelp Forest", "Sea Glass", "Shell Spiral"},
    {"Reef Wheel", "Bubble Lift", "Current Loop", "Anchor Drop", "Lagoon Lights"},
    {"Sandstone Arch", "Dune Waves", "Oasis Ring", "Mirage", "Camel Steps"},
    {"Cactus Bloom", "Sun Dial", "Scarab Spin", "Canyon Echo", "Desert Stars"},
    {"Copper Works", "Piston Valley", "Cog Garden", "Steam Loop", "Rivet Row"},
    {"Gear Galaxy", "Boiler Room", "Spring Coil", "Lever Hall", "Brass Orbit"},
    {"Misty Marsh", "Frog Chorus", "Reed Maze", "Lily Wheel", "Heron Glide"},
    {"Bog Lantern", "Willow Whirl", "Fen Fireflies", "Swamp Clock", "Moss Bridge"},
    {"Cloud Harbor", "Kite Festival", "Balloon Rise", "Sky Ferry", "Wind Harp"},
    {"Aurora Steps", "Polar Spin", "Glacier Gate", "Snow Globe", "Northern Loom"},
    {"Comet Forge", "Nebula Nest", "Planet Swing", "Meteor Rain", "Star Anvil"},
    {"Eclipse", "Celestial Clock", "Galaxy Gate", "Cosmic Crown", "Grand Finale"},
};

// The hidden levels' file names and display names.
const char* const kHidden[4][2] = {{"hobnard", "Peg Party"},
                                   {"veltu", "Upside Garden"},
                                   {"grandol", "Grand Carousel"},
                                   {"lubrakvospen", "Bonus Vault"}};

// Sky and accent colour of each stage's backgrounds.
const uint32_t kStageColours[kStages][2] = {
    {0x8FD3F4, 0xFFE29A}, {0x9ED8A0, 0xFFF1B8}, {0xA7C8F0, 0xF6B8D1}, {0x7FC4D8, 0xF9D976},
    {0xB4A7E6, 0xFFD3A5}, {0xD9A77A, 0xF4E1C1}, {0xE58A5C, 0xFFD166}, {0x9FD6E8, 0xE8F7FF},
    {0x2E3A6E, 0xC9D6FF}, {0x5D6D8C, 0xB8C6DB}, {0x6A4C93, 0xFFCA3A}, {0x48B8C8, 0xFFE5B4},
    {0x2F8FA8, 0x9BF6FF}, {0xE8C07D, 0xFFF3D6}, {0xD98E4A, 0xFFD8A8}, {0xA0674B, 0xE9C46A},
    {0x7A5C3E, 0xF4A261}, {0x6B9E78, 0xD8F3DC}, {0x4F7C5A, 0xB7E4C7}, {0x87BFEA, 0xFFFFFF},
    {0x5FA8D3, 0xCAF0F8}, {0x3A2C6B, 0xFF9ECD}, {0x1B1F3B, 0xFFD700},
};

// Display names the board keeps where the name the level's file is made from promises what a
// level of its stage cannot show (a swing before anything moves, a crown beside a spiral, a maze,
// a fern): the names say what the boards show (reeds, a curtain of swaying strands).
const struct
{
    const char* mName;
    const char* mDisplayName;
} kShownNames[] = {
    {"morningswing", "Morning Dew"},
    {"crownspiral", "High Spiral"},
    {"reedmaze", "Reed Beds"},
    {"frostfern", "Frost Curtain"},
};

// The throw of the designer's dice each level is made from where the first throw did not make a
// level the computer opponent wins on most draws of its goal pegs; absent means the first. Found
// with the tool's search (contentgen --find-variants), which keeps a level's main shape.
const struct
{
    const char* mName;
    int mVariant;
} kVariants[] = {
    {"glassgarden", 1},
    {"cloudharbor", 1},
    {"emberbloom", 1},
    {"lighthousesteps", 1},
    {"glaciergate", 1},
    {"buttonbox", 1},
    {"lagoonlights", 1},
    {"planetswing", 2},
    {"crownspiral", 3},
    {"windharp", 1},
    {"owltower", 1},
    {"galegardens", 1},
    {"grandfinale", 1},
};

std::string FileNameOf(const std::string& display)
{
    std::string name;
    for (char c : display)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<LevelPlan> MakePlans()
{
    std::vector<LevelPlan> plans;
    for (int stage = 0; stage < kStages; ++stage)
    {
        // The second edition starts a little above the first and climbs to the same top.
        const bool second = stage >= kFirstEditionStages;
        const int step = second ? stage - kFirstEditionStages + 2 : stage;
        for (int index = 0; index < kLevelsPerStage; ++index)
        {
            LevelPlan plan;
            plan.mDisplayName = kNames[stage][index];
            plan.mName = FileNameOf(plan.mDisplayName);
            plan.mStage = stage;
            plan.mIndex = index;
            plan.mDifficulty = step;
            plan.mAceScore = 150000 + 20000 * step + 5000 * index;
            plan.mSky = kStageColours[stage][0];
            plan.mAccent = kStageColours[stage][1];
            plans.push_back(plan);
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        LevelPlan plan;
        plan.mName = kHidden[i][0];
        plan.mDisplayName = kHidden[i][1];
        plan.mStage = -1;
        plan.mIndex = i;
        plan.mDifficulty = 4 + 2 * i;
        plan.mAceScore = 400000;
        plan.mSky = kStageColours[(7 * i + 3) % kStages][0];
        plan.mAccent = kStageColours[(7 * i + 3) % kStages][1];
        plans.push_back(plan);
    }
    for (LevelPlan& plan : plans)
        for (const auto& shown : kShownNames)
            if (plan.mName == shown.mName)
                plan.mDisplayName = shown.mDisplayName;
    for (LevelPlan& plan : plans)
        for (const auto& v : kVariants)
            if (plan.mName == v.mName)
                plan.mVariant = v.mVariant;
    return plans;
}

} // namespace

const std::vector<LevelPlan>& AllLevelPlans()
{
    static const std::vector<LevelPlan> plans = MakePlans();
    return plans;
}

const LevelPlan* FindLevelPlan(const std::string& name)
{
    for (const LevelPlan& plan : AllLevelPlans())
        if (plan.mName == name)
            return &plan;
    return nullptr;
}

} // namespace Veze::Levels
