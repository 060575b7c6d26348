// Streaming inflate for the patch archive loader: compressed bytes are collected in a 64 KiB
// input batch, inflated with zlib when the batch is full or flushed, and the inflated bytes wait
// in a growing ring buffer until they are read.
#pragma once

#include "services/content/CircularBuffer.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace DiffArchive
{

class ZipIn
{
public:
    static constexpr int32_t kInputSize = 65536;
    // Each inflate call writes into an area of about 1.1 x the input batch.
    static constexpr int32_t kOutputChunk = 72089;

    ZipIn();
    ~ZipIn();
    ZipIn(const ZipIn&) = delete;
    ZipIn& operator=(const ZipIn&) = delete;

    // Takes whole items of ITEMSIZE bytes and returns how many were taken; input that fits the
    // batch is only buffered. Nothing is taken after an error.
    int32_t AddData(const void* data, int32_t itemSize, int32_t itemCount);
    // Inflates what the batch holds; true when the end of the zlib stream was reached now.
    bool Flush();
    // Copies whole items out; a partial item is never consumed.
    int32_t ReadData(void* destination, int32_t itemSize, int32_t itemCount);
    int32_t GetDataAvailable() const { return mOutput.GetDataAvailable(); }
    // The most bytes the stream may inflate to; more is an error. 0: no limit.
    void SetOutputLimit(size_t limit) { mOutputLimit = limit; }
    bool HasFailed() const { return mError; }
    // The stream inflated to more than the limit.
    bool HasExceededLimit() const { return mOverLimit; }

private:
    bool InflateInput();

    z_stream mStream;
    uint8_t mInput[kInputSize];
    int32_t mInputSize = 0;
    CircularBuffer mOutput;
    bool mError = false;
    bool mInitFailed = false;
    bool mStreamEnded = false;
    bool mOverLimit = false;
    size_t mOutputLimit = 0;
    size_t mOutputTotal = 0;
};

} // namespace DiffArchive
