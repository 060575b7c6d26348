// Reading the head of a replay file with every length checked, and the caption change.
#include "game/rules/ReplayFileHeader.h"

#include "game/data/PlayerFiles.h"

#include <sys/stat.h>

#include <cstring>
#include <utility>
#include <vector>

namespace Veze
{

namespace
{

// The snapshot fields before the challenge id, and the version from which a snapshot carries
// the duel flag.
constexpr int kSnapshotLongsBeforeChallenge = 4;
constexpr int kSnapshotDuelVersion = 52;
// The first version whose replay is stored in a table of blocks.
constexpr int kFirstBlockTableVersion = 50;

// A read position over a block of bytes that refuses to run past its end.
class ByteCursor
{
public:
    ByteCursor(const uint8_t* data, size_t size) : mData(data), mLeft(size) {}

    size_t Left() const { return mLeft; }
    const uint8_t* Here() const { return mData; }

    bool Skip(size_t n)
    {
        if (n > mLeft)
            return false;
        mData += n;
        mLeft -= n;
        return true;
    }
    bool Unsigned(int bytes, uint32_t& value)
    {
        if (size_t(bytes) > mLeft)
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t{mData[i]} << (8 * i);
        return Skip(size_t(bytes));
    }
    bool Long(int32_t& value)
    {
        uint32_t bits = 0;
        if (!Unsigned(4, bits))
            return false;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Short(int& value)
    {
        uint32_t bits = 0;
        if (!Unsigned(2, bits))
            return false;
        value = static_cast<int>(bits);
        return true;
    }
    bool Byte(int& value)
    {
        uint32_t bits = 0;
        if (!Unsigned(1, bits))
            return false;
        value = static_cast<int>(bits);
        return true;
    }
    // A 16-bit byte count, then 32-bit characters; the count must be a multiple of 4.
    bool WideString(std::wstring& value)
    {
        int count = 0;
        if (!Short(count) || count % 4 != 0 || size_t(count) > mLeft)
            return false;
        std::wstring chars(size_t(count / 4), L'\0');
        for (wchar_t& c : chars)
        {
            uint32_t code = 0;
            Unsigned(4, code);
            c = static_cast<wchar_t>(code);
        }
        value.swap(chars);
        return true;
    }
    bool NarrowString(std::string& value)
    {
        int count = 0;
        if (!Short(count) || size_t(count) > mLeft)
            return false;
        value.assign(reinterpret_cast<const char*>(mData), size_t(count));
        return Skip(size_t(count));
    }

private:
    const uint8_t* mData;
    size_t mLeft;
};

void PutLong(std::vector<uint8_t>& out, uint32_t value, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The caption and time of a file; for an old file the time is the file's modification time.
bool ReadCaptionAndTime(ByteCursor& cursor, const std::string& path, ReplayFileHeader& header)
{
    if (header.mVersion >= ReplayFileHeader::kCaptionVersion)
        return cursor.WideString(header.mCaption) && cursor.Long(header.mTime);
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    header.mTime = static_cast<int32_t>(status.st_mtime);
    return true;
}

bool ReadSnapshotStart(ByteCursor shot, ReplayFileHeader& header)
{
    int32_t version = 0;
    int marker = 0;
    if (!shot.Long(version) || !shot.Byte(marker))
        return false;
    header.mSnapshotVersion = version;
    if (marker == 0 || version > ReplayFileHeader::kVersion)
        return false;
    int32_t skipped = 0;
    for (int i = 0; i < kSnapshotLongsBeforeChallenge; ++i)
    {
        if (!shot.Long(skipped))
            return false;
    }
    int32_t challenge = 0;
    if (!shot.Long(challenge) || !shot.NarrowString(header.mLevelName))
        return false;
    header.mChallengeId = challenge;
    if (version >= kSnapshotDuelVersion)
    {
        int bits = 0;
        if (!shot.Byte(bits))
            return false;
        header.mDuel = (bits & 1) != 0;
    }
    return true;
}

} // namespace

bool ReadReplayFileHeader(const uint8_t* data, size_t size, ReplayFileHeader& header)
{
    ByteCursor cursor(data, size);
    int32_t version = 0;
    if (!cursor.Long(version))
        return false;
    header.mVersion = version;
    if (version >= ReplayFileHeader::kCaptionVersion &&
        !(cursor.WideString(header.mCaption) && cursor.Long(header.mTime)))
        return false;
    if (!cursor.Short(header.mShotCount) || header.mShotCount != 1)
        return false;
    int32_t length = 0;
    if (!cursor.Long(length) || length < 0 || size_t(length) > cursor.Left())
        return false;
    header.mShotLength = length;
    return ReadSnapshotStart(ByteCursor(cursor.Here(), size_t(length)), header);
}

bool ChangeReplayCaption(const std::string& path, const std::wstring& caption)
{
    // The replay just saved may still be on its way to the disk: its queued bytes are read, and
    // the new file takes the writer's queue after it.
    std::vector<unsigned char> bytes;
    if (ReadPlayerFile(path, bytes) != PlayerFileRead::Loaded || caption.size() * 4 > 0xFFFF)
        return false;
    ByteCursor cursor(bytes.data(), bytes.size());
    ReplayFileHeader header;
    // Older files keep their replay without the block table: a length read from them would be
    // garbage, so they are not rewritten.
    if (!cursor.Long(header.mVersion) || header.mVersion < kFirstBlockTableVersion ||
        !ReadCaptionAndTime(cursor, path, header) || !cursor.Short(header.mShotCount))
        return false;
    // Every block is kept, each checked against what remains before anything is written.
    std::vector<std::pair<const uint8_t*, int32_t>> blocks;
    for (int i = 0; i < header.mShotCount; ++i)
    {
        int32_t length = 0;
        if (!cursor.Long(length) || length < 0 || size_t(length) > cursor.Left())
            return false;
        blocks.emplace_back(cursor.Here(), length);
        cursor.Skip(size_t(length));
    }

    std::vector<uint8_t> out;
    PutLong(out, ReplayFileHeader::kVersion);
    PutLong(out, uint32_t(caption.size() * 4), 2);
    for (const wchar_t c : caption)
        PutLong(out, static_cast<uint32_t>(c));
    PutLong(out, static_cast<uint32_t>(header.mTime));
    PutLong(out, uint32_t(blocks.size()), 2);
    for (const auto& [block, length] : blocks)
    {
        PutLong(out, static_cast<uint32_t>(length));
        out.insert(out.end(), block, block + length);
    }
    // The player sees the new caption only once it is in the file.
    return WritePlayerFileAndWait(path, out.data(), out.size());
}

} // namespace Veze
