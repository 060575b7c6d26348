// The achievement catalogue: the 29 achievements the game reports to the score service, each with
// its badge picture, its title and description, and the service's identifier. Only the
// identifier is read by the game; the rest describes the achievement. The table is constant and
// lives for the whole run.
#pragma once

namespace Veze
{

class Image;

struct AchievementInfo
{
    // The handle of the badge picture (bound with its resource group).
    Image* const* mBadge;
    const wchar_t* mTitle;
    const wchar_t* mDescription;
    const char* mGameCenterId;
};

inline constexpr int kNumAchievementInfos = 29;

// The catalogue, kNumAchievementInfos rows.
const AchievementInfo* GetAchievementInfos();

} // namespace Veze
