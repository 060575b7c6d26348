// The base level merged into every level: the side walls, the free-ball bucket on its sliding
// path with its side pieces and lid, the pyramid of the Pyramid power, the two flippers and the
// five finale buckets.
#pragma once

#include "tools/levels/LevelObjects.h"

namespace Veze::Levels
{

// The finale buckets from left to right: sub-id and score.
struct FeverBucket
{
    int mSubId;
    int mScore;
};
inline constexpr FeverBucket kFeverBuckets[5] = {{4, 10000}, {2, 50000}, {1, 100000}, {3, 25000}, {5, 5000}};

// The bucket's path: a horizontal swing about the middle of the bottom.
inline constexpr float kBucketY = 548;
inline constexpr int kBucketRadius = 260;
inline constexpr int kBucketTime = 500;

ObjectVec BuildBaseLevel();

} // namespace Veze::Levels
