// The base level merged into every level: the side walls, the free-ball bucket on its sliding
// path with its side pieces and lid, the pyramid of the Pyramid power, the two flippers and the
// five finale buckets.
#pragma once

#include "game/board/Hole.h"
#include "tools/levels/LevelObjects.h"

namespace Veze::Levels
{

// The finale buckets from left to right: sub-id and score. Bucket N scores the board's N-th
// bonus score (1 the highest), so each shows the picture made for its score.
struct FeverBucket
{
    int mSubId;
    int mScore;
};
constexpr FeverBucket FeverBucketOf(int subId)
{
    return {subId, kBonusHoleScores[subId - 1]};
}
inline constexpr FeverBucket kFeverBuckets[5] = {FeverBucketOf(4), FeverBucketOf(2), FeverBucketOf(1),
                                                 FeverBucketOf(3), FeverBucketOf(5)};

// The bucket's path: a horizontal swing about the middle of the bottom.
inline constexpr float kBucketY = 548;
inline constexpr int kBucketRadius = 260;
inline constexpr int kBucketTime = 500;

ObjectVec BuildBaseLevel();

} // namespace Veze::Levels
