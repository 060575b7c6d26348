// The launcher head's picture (IMAGE_IP_SHOOTER): a round head with the muzzle below it, in three
// poses one under the other (idle, firing, just fired), the muzzle pulled in as it fires and
// pushed out just after. Its cel size and proportions, as fractions of a pose's cel: the picture
// table sizes the picture and the painter draws with them. The level generator keeps a room for
// the head that holds the picture (a test holds every drawn pixel inside it), and every level's
// objects clear of that room.
#pragma once

namespace Veze::Levels
{

struct LauncherHeadArt
{
    // A pose's cel: a square of this many pixels.
    static constexpr int kCelSize = 96;
    // The head: a disc above the cel's middle.
    static constexpr double kHeadRise = 0.06;   // of the cel's height
    static constexpr double kHeadRadius = 0.30; // of the cel's smaller side
    // The muzzle: a bar down the cel's middle, from the head's middle.
    static constexpr double kMuzzleHalfWidth = 0.12; // of the cel's width
    static constexpr double kMuzzleTop = -0.14;      // below the middle, of the cel's height
    static constexpr double kMuzzleLength = 0.36;    // of the cel's height
    // The muzzle's shift along the cel in each pose, of the cel's height.
    static constexpr int kPoses = 3;
    static constexpr double kRecoil[kPoses] = {0, -0.08, 0.02};
};

} // namespace Veze::Levels
