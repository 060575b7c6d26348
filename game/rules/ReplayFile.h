// Replay files "userdata/replays/Replay%d.gvr": a long version, the description (16-bit byte
// count and UTF-32LE characters), a long save time (seconds since 1970), a 16-bit count of sync
// points and each sync point as a long length and its bytes. A file whose leading long is below
// 50 is an old bare board record, one sync point; from 50 to 83 the count follows the version
// directly. The browser reads the head of a file with ReplayFileHeader.h.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace Veze
{

class DataWriter;

constexpr int kReplayFileVersion = 87;

// The folder of the saved replays under the player's documents folder, ending in "/".
std::string GetReplayFolder();
// The path of replay file NUMBER in that folder.
std::string GetReplayFilePath(int number);
// Whether a file of that folder named NAME is listed as a saved replay: its name holds ".gvr"
// and it is not the temporary file of a write that never ended.
bool IsListedReplayName(const std::string& name);

// The bytes of a replay file holding one sync point.
std::vector<uint8_t> MakeReplayFile(const std::wstring& description, std::time_t savedAt,
                                    const DataWriter& point);

// Splits the bytes of a replay file into its sync points (new writers owned by the caller, also
// when the answer is false). False when a field is cut short, a sync point is longer than the
// rest of the file, or the file holds no sync point (there is no shot to play); the points read
// before stay in POINTS.
bool ReadReplayFileSyncPoints(const uint8_t* data, size_t size, std::vector<DataWriter*>& points);

} // namespace Veze
