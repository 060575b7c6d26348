// Where the player files live and how they reach the disk: the documents folder, whole-file
// reads, writes through a temporary file renamed into place, and damaged files set aside with
// ".bad" so that nothing the player earned is thrown away.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Veze
{

class DataSync;

// The documents folder, ending in "/".
std::string GetPlayerDocumentsDir();

// The application's short version string, told to the player by the update notice ("---" while
// the bundle does not state one).
std::wstring GetPlayerAppVersion();

// The localized text of a string id from the application's table, or the default when there is
// no application or the table has none.
std::wstring GetPlayerLocString(int id, const std::wstring& defaultText);

// Reads the whole file; false when it cannot be opened or read.
bool ReadPlayerFile(const std::string& path, std::vector<unsigned char>& bytes);

// What came of reading a player file into its owner's state.
enum class PlayerFileRead
{
    Missing, // the file could not be opened or read; nothing was synced
    Loaded,  // the state was read and its pointers resolved
    Damaged  // the reader found the bytes damaged part way; the file is left where it is
};

// Reads the whole file and runs the state through a reading DataSync over its bytes, then
// resolves the synced pointers.
PlayerFileRead SyncPlayerFile(const std::string& path, const std::function<void(DataSync&)>& syncState);

// Writes the bytes as the whole file: into a temporary file beside it, flushed to the disk and
// renamed over the old one, so a failed write leaves the old file as it was. Creates the
// file's folder first. Failures are logged and reported.
bool WritePlayerFile(const std::string& path, const void* data, size_t length);

// Renames a damaged file to its name followed by ".bad" (replacing an older one) and logs it.
bool SetAsidePlayerFile(const std::string& path);

// Removes the file; true also when there was none.
bool ErasePlayerFile(const std::string& path);

} // namespace Veze
