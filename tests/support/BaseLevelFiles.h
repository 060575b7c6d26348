// Level files for tests, written with the board objects' own records: the bytes of a level, and
// a small base level holding what the rules look for by id (the moving free-ball bucket and its
// lid, the five fever buckets) for tests that play over a base level of their own.
#pragma once

#include "framework/data/RefCount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{
class PhysObj;
}

namespace Veze::Test
{

// The bytes of a level file holding OBJECTS (in the level-file form of VERSION). Takes
// ownership of the objects: they let go of each other when the file is written.
std::vector<uint8_t> LevelFileBytes(const std::vector<PhysObj*>& objects, int version = 87);
// Writes BYTES to PATH; false when the file cannot be written.
bool WriteLevelFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Where the base level puts its parts, in board units of the play area.
constexpr float kBucketX = 325;
constexpr float kBucketY = 540;
constexpr int kBucketTravel = 260;
constexpr float kFeverY = 545;
// The fever buckets from left to right: sub-ids 5, 3, 1, 2, 4 worth 5000, 25000, 100000, 50000
// and 10000.
constexpr int kFeverSubIds[5] = {5, 3, 1, 2, 4};
constexpr int kFeverScores[6] = {0, 100000, 50000, 25000, 10000, 5000};

// The base level's objects: the "freeball" hole riding a horizontal mover across the bottom,
// the "freeballcover" lid on the same path (shut), and five "fever" holes, inactive until the
// finale, side by side along the bottom. MOVING false keeps the bucket still at the centre.
std::vector<PhysObj*> BaseLevelObjects(bool moving = true);
// Writes BaseLevelObjects() as "_base.dat" into LEVELSDIR.
bool WriteBaseLevel(const std::string& levelsDir, bool moving = true);

} // namespace Veze::Test
