// The head of a saved replay file as the list of saved replays reads it: the file's version,
// its caption and recording time (from version 84 on), its shot count, and the first fields of
// the first shot's board snapshot (challenge, level name, duel). Every length is checked against
// the bytes left; a damaged file stops the reading with the fields read so far. Also the caption
// change, which rewrites a file under a new caption without touching its shot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Veze
{

struct ReplayFileHeader
{
    // Files from this version on carry a caption and a recording time.
    static constexpr int kCaptionVersion = 84;
    // The version written now, of the file and of its snapshots.
    static constexpr int kVersion = 87;

    int mVersion = 0;
    std::wstring mCaption;
    // Seconds since 1970; only from kCaptionVersion on.
    int32_t mTime = 0;
    int mShotCount = 0;
    int mShotLength = 0;
    int mSnapshotVersion = 0;
    int mChallengeId = 0;
    std::string mLevelName;
    bool mDuel = false;
};

// Reads the head of a replay file's bytes; false when the file stops short, a length runs past
// its end, a caption's byte count is not a multiple of 4, the shot count is not 1, or the
// snapshot's marker is off or its version is newer than kVersion. Fields read before the fault
// keep their values.
bool ReadReplayFileHeader(const uint8_t* data, size_t size, ReplayFileHeader& header);

// Gives the replay file at PATH a new caption: the file is written again as version kVersion
// with the caption, its recording time (the file's modification time when it has none) and
// every block of the replay. The file is read as the writes asked for so far leave it, and the
// new one is written as a player file (through the file writer, after those writes), waiting
// for the write's answer. False, leaving the file as it was, when it cannot be read, is older
// than the block table (version 50), a block runs past its end, or the new file could not be
// written.
bool ChangeReplayCaption(const std::string& path, const std::wstring& caption);

} // namespace Veze
