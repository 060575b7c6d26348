// The launcher head's picture (IMAGE_IP_SHOOTER): a round head with the muzzle below it, in three
// poses one under the other (idle, firing, just fired), the muzzle pulled in as it fires and
// pushed out just after. Its proportions, as fractions of a pose's cel: the painter draws with
// them, and the level generator keeps every level's objects clear of what they cover.
#pragma once

namespace Veze::Content
{

struct LauncherHeadArt
{
    // The head: a disc a little above the cel's middle.
    static constexpr double kHeadRise = 0.05;   // of the cel's height
    static constexpr double kHeadRadius = 0.32; // of the cel's smaller side
    // The muzzle: a bar down the cel's middle, from just below the middle.
    static constexpr double kMuzzleHalfWidth = 0.12; // of the cel's width
    static constexpr double kMuzzleTop = 0.05;       // below the middle, of the cel's height
    static constexpr double kMuzzleLength = 0.42;    // of the cel's height
    // The muzzle's shift along the cel in each pose, of the cel's height.
    static constexpr int kPoses = 3;
    static constexpr double kRecoil[kPoses] = {0, -0.08, 0.06};
};

} // namespace Veze::Content
