// Feeds arbitrary bytes to the replay browser's readers: the head of a replay file, and the caption
// change that writes a file again under a new caption. Nothing may crash or overflow; a head that
// reads whole has one shot whose length fits the file; a caption change that succeeds leaves a
// file whose head reads the new caption, the recording time and the same shots, and a change that
// fails leaves the file as it was.
#include "fuzz/ScratchFolder.h"
#include "game/rules/ReplayFileHeader.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Veze;
    using FuzzScratch::Check;
    using FuzzScratch::ReadFile;
    if (size > 1 << 20)
        return 0;
    ReplayFileHeader header;
    if (ReadReplayFileHeader(data, size, header))
    {
        Check(header.mShotCount == 1);
        Check(header.mShotLength >= 0 && size_t(header.mShotLength) <= size);
        Check(header.mSnapshotVersion <= ReplayFileHeader::kVersion);
    }

    const std::string path = FuzzScratch::WriteFile("Replay1.gvr", data, size);
    if (path.empty())
        return 0;
    const std::wstring caption = L"Caption \u00e9\U0001F600";
    if (!ChangeReplayCaption(path, caption))
    {
        Check(ReadFile(path) == std::vector<uint8_t>(data, data + size));
        return 0;
    }
    const std::vector<uint8_t> written = ReadFile(path);
    ReplayFileHeader after;
    const bool whole = ReadReplayFileHeader(written.data(), written.size(), after);
    Check(after.mVersion == ReplayFileHeader::kVersion && after.mCaption == caption);
    // The shots are carried over unchanged: a file whose head read whole reads whole again, with
    // the same snapshot.
    if (header.mVersion >= ReplayFileHeader::kCaptionVersion)
        Check(after.mTime == header.mTime);
    if (ReadReplayFileHeader(data, size, header))
    {
        Check(whole && after.mShotLength == header.mShotLength);
        Check(after.mLevelName == header.mLevelName && after.mChallengeId == header.mChallengeId &&
              after.mDuel == header.mDuel);
    }
    return 0;
}
