// Inflating the compressed body of a patch archive in 64 KiB batches.
#include "services/content/ZipIn.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace DiffArchive
{

ZipIn::ZipIn()
{
    std::memset(&mStream, 0, sizeof mStream);
    if (inflateInit(&mStream) != Z_OK)
    {
        mError = true;
        mInitFailed = true;
    }
}

ZipIn::~ZipIn()
{
    if (!mInitFailed)
        inflateEnd(&mStream);
}

int32_t ZipIn::AddData(const void* data, int32_t itemSize, int32_t itemCount)
{
    if (mError || data == nullptr || itemSize <= 0 || itemCount <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    int32_t taken = 0;
    while (!mError && taken < itemCount)
    {
        const int32_t fit = std::min((kInputSize - mInputSize) / itemSize, itemCount - taken);
        std::memcpy(mInput + mInputSize, bytes + size_t(taken) * size_t(itemSize),
                    size_t(fit) * size_t(itemSize));
        mInputSize += fit * itemSize;
        taken += fit;
        // A batch is inflated only when more input waits for room, so input that fills it
        // exactly stays buffered until the next call or a flush.
        if (taken < itemCount && mInputSize >= kInputSize - itemSize)
        {
            InflateInput();
            mInputSize = 0;
        }
        else if (fit == 0)
            break;
    }
    return taken;
}

bool ZipIn::Flush()
{
    if (mError || mInputSize == 0)
        return false;
    const bool ended = InflateInput();
    mInputSize = 0;
    return ended;
}

bool ZipIn::InflateInput()
{
    // Whatever follows the end of the zlib stream is never inflated.
    if (mStreamEnded)
        return false;
    std::vector<uint8_t> output(kOutputChunk);
    mStream.next_in = mInput;
    mStream.avail_in = uInt(mInputSize);
    for (;;)
    {
        mStream.next_out = output.data();
        mStream.avail_out = uInt(kOutputChunk);
        const int result = inflate(&mStream, Z_NO_FLUSH);
        // No progress possible: the batch was used up just as the output area filled.
        if (result == Z_BUF_ERROR && mStream.avail_in == 0)
            return false;
        // A call that ends in an error keeps nothing it produced: only the bytes of the calls
        // before it stay readable.
        if (result != Z_OK && result != Z_STREAM_END)
        {
            mError = true;
            return false;
        }
        const int32_t produced = kOutputChunk - int32_t(mStream.avail_out);
        mOutputTotal += size_t(produced);
        if (mOutputLimit != 0 && mOutputTotal > mOutputLimit)
        {
            mError = true;
            mOverLimit = true;
            return false;
        }
        if (!mOutput.WriteData(output.data(), produced))
        {
            mError = true;
            return false;
        }
        if (result == Z_STREAM_END)
        {
            mStreamEnded = true;
            return true;
        }
        if (mStream.avail_out != 0)
            return false;
    }
}

int32_t ZipIn::ReadData(void* destination, int32_t itemSize, int32_t itemCount)
{
    if (itemSize <= 0 || itemCount <= 0 || int64_t(itemSize) * itemCount > INT32_MAX)
        return 0;
    // Whole items only: as many as are both asked for and complete, copied in one piece.
    const int32_t copied = std::min(itemCount, mOutput.GetDataAvailable() / itemSize);
    mOutput.PeekData(static_cast<uint8_t*>(destination), copied * itemSize);
    mOutput.Consume(copied * itemSize);
    return copied;
}

} // namespace DiffArchive
