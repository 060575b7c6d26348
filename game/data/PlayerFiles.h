// Where the player files live and how they reach the disk: the documents folder, whole-file
// reads, writes through a temporary file renamed into place, and damaged files set aside with
// ".bad" (a few copies of each, the newest first) so that nothing the player earned is thrown
// away.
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

// What came of reading a player file.
enum class PlayerFileRead
{
    Missing,    // there is no such file; nothing was synced
    Unreadable, // the file is there but could not be read (permissions, a folder in its place,
                // an I/O error): logged, and never replaced by WritePlayerFile in this run
    Loaded,     // the state was read whole and its pointers resolved
    Damaged     // the bytes are damaged (cut short, a value out of range, bytes left over); the
                // file is left where it is
};

// Reads the whole file: Missing, Unreadable or Loaded.
PlayerFileRead ReadPlayerFile(const std::string& path, std::vector<unsigned char>& bytes);

// Reads the whole file and runs the state through a reading DataSync over its bytes, then
// resolves the synced pointers. A record that leaves bytes unread is damaged; so is one whose
// syncing throws DataReaderException (a version out of range, say).
PlayerFileRead SyncPlayerFile(const std::string& path, const std::function<void(DataSync&)>& syncState);

// Writes the bytes as the whole file through the file writer (its thread while the application
// runs): into a temporary file beside it, flushed to the disk and renamed over the old one, so a
// failed write leaves the old file as it was. Creates the file's folder first. A file found
// unreadable in this run is left alone (false). Failures are reported; each file's failures are
// logged once until it is written again. False also when the write ran at once and failed.
// Until the write is done, ReadPlayerFile reads the bytes given here.
bool WritePlayerFile(const std::string& path, const void* data, size_t length);

// As WritePlayerFile, and waits for the write's answer (after the writes asked for before it):
// true only once the file is on the disk. For a change the player is told of at once: its
// failure is the caller's to tell, and is not handed to the write-failed handler below.
bool WritePlayerFileAndWait(const std::string& path, const void* data, size_t length);

// Called once, with the error number, at the first failed write of a player file in this run
// (a read-only folder, a full disk), on the thread that wrote it; null by default. The
// application tells the player. Not for a write waited for (WritePlayerFileAndWait).
void SetPlayerFileWriteFailedHandler(std::function<void(int error)> handler);

// Sets a damaged player file aside as SetAsideDamagedFile does (NAME.bad, the older copies one
// age on), once the writes asked for before it are on the disk.
bool SetAsidePlayerFile(const std::string& path);

// Removes the file in its turn after the writes asked for before (true also when there was
// none). With afterWriteOf, the file is kept when that file's last write failed.
bool ErasePlayerFile(const std::string& path, const std::string& afterWriteOf = std::string());

// As ErasePlayerFile, and waits for the removal's answer (after the writes asked for before it):
// true only once the file is gone (or was not there).
bool ErasePlayerFileAndWait(const std::string& path);

// Waits until the player files asked for so far are on the disk (before the folder is listed).
void WaitForPlayerFiles();

} // namespace Veze
