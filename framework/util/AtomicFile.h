// Files replaced whole: the contents go to a temporary file in the target's folder, which is
// flushed to the disk and renamed over the target only when every step succeeded. A crash, a full
// disk or a failed write never leaves a half-written file where the old one was; the old file
// stays until the new one is complete. The caller gives the new file's permissions. The first
// write of a file in a process removes the temporary files an earlier writer left when it was
// killed mid-write (a live writer holds a lock on its own).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace Veze
{

// Owner-only: preferences, settings and anything secret.
constexpr unsigned kPrivateFileMode = 0600;
// Readable by others: documents, saves and data files.
constexpr unsigned kDocumentFileMode = 0644;

class AtomicFile
{
public:
    AtomicFile() = default;
    // An unfinished file is discarded: the target keeps its old contents.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts a new version of the file at path (its folder must exist) with the given mode;
    // false when the temporary file cannot be made.
    bool Open(const std::string& path, unsigned mode);
    // The same with the temporary file named TEMPSTEM plus a random suffix, for folders that are
    // searched by a name pattern the usual temporary name would match. TEMPSTEM must lie in the
    // target's folder.
    bool Open(const std::string& path, unsigned mode, const std::string& tempStem);
    bool IsOpen() const { return mStream != nullptr; }
    // The buffered stream onto the temporary file, for writers that stream their output.
    std::FILE* Stream() const { return mStream; }
    // Appends bytes; false (and the commit fails) when they could not all be written.
    bool Write(const void* data, size_t length);
    // Marks the new version as failed: Commit will discard it.
    void Fail() { mFailed = true; }
    // Flushes, syncs and closes the temporary file, then renames it over the target. False when
    // any step (or an earlier write) failed: the temporary file is removed, the target unchanged.
    bool Commit();
    // Drops the new version; the target keeps its old contents.
    void Discard();

private:
    std::FILE* mStream = nullptr;
    std::string mPath;
    std::string mTempPath;
    bool mFailed = false;
};

// Whether NAME (a file name without its folder) is that of a writer's temporary file: a target's
// name followed by "." and six letters or digits. One is left behind by a program killed while
// it wrote; folders listed by a name pattern leave them out.
bool IsAtomicFileTemporary(const std::string& name);

// Replaces the file at path with the bytes given, as AtomicFile does; false when it could not.
bool WriteFileAtomically(const std::string& path, const void* data, size_t length, unsigned mode);

// How many set-aside copies of one damaged file are kept.
constexpr int kSetAsideCopies = 3;

// Where the copy of PATH set aside AGE times ago lies: AGE 0 (the newest) is PATH followed by
// ".bad", an older one that followed by "." and its age ("NAME.bad.1", "NAME.bad.2").
std::string SetAsideCopyName(const std::string& path, int age);

// Renames a damaged file to its name followed by ".bad", so that what it held can be rescued:
// each copy set aside before moves one age on first (the oldest of kSetAsideCopies is dropped),
// so a second damaged file of the same name does not replace the first one's copy. Each move is
// logged under COMPONENT, each line starting with LABEL (what the file is: "Player data",
// "Preferences"). False, with nothing moved after the failed step and errno telling why, when
// the file is not there or a rename fails.
bool SetAsideDamagedFile(const std::string& path, const char* component, const std::string& label);

} // namespace Veze
