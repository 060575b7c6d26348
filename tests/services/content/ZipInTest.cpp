/*
 * Checks the streaming inflater and the ring buffer through which bytes can be queued and read
 * back in order. ZipIn collects compressed input into batches of kInputSize and inflates a batch
 * when more input arrives or Flush is called, so the tests flush before they read the complete
 * output. CircularBuffer is tested by itself for wrapping, growing and returning its storage to
 * the shared pool.
 */
#include "services/content/ZipIn.h"
#include "services/content/BufferPool.h"
#include "services/content/CircularBuffer.h"

#include "tests/support/PatchArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using DiffArchive::CircularBuffer;
using DiffArchive::ZipIn;

// A generator with a fixed seed, so each run sees the same bytes and a shorter pattern is a prefix
// of a longer one. The top byte is taken because the low bits of such a generator repeat after
// short periods.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes)
    {
        state = state * 1103515245 + 12345;
        c = char(state >> 24);
    }
    return bytes;
}

// Returns only what has been inflated so far; input still waiting in a batch is missed unless the
// caller flushes first.
std::string ReadAll(ZipIn& zip)
{
    std::string out(size_t(zip.GetDataAvailable()), '\0');
    EXPECT_EQ(zip.ReadData(out.data(), 1, int32_t(out.size())), int32_t(out.size()));
    return out;
}

TEST(ZipInTest, FullBatchWaitsForTheNextAddOrFlush)
{
    // Incompressible input, so a full batch inflates to visible output.
    const std::string plain = Pattern(200000);
    const std::string packed = Veze::Test::Compress(plain);
    // Without input beyond one batch, the second AddData below would have nothing to push the
    // first batch through.
    ASSERT_GT(packed.size(), size_t(ZipIn::kInputSize));

    ZipIn zip;
    EXPECT_EQ(zip.AddData(packed.data(), 1, ZipIn::kInputSize), ZipIn::kInputSize);
    EXPECT_EQ(zip.GetDataAvailable(), 0);
    const int32_t rest = int32_t(packed.size()) - ZipIn::kInputSize;
    EXPECT_EQ(zip.AddData(packed.data() + ZipIn::kInputSize, 1, rest), rest);
    EXPECT_GT(zip.GetDataAvailable(), 0);
    EXPECT_TRUE(zip.Flush());
    EXPECT_EQ(ReadAll(zip), plain);
}

// With 3 bytes available, one item of 4 bytes reads nothing and consumes nothing; asking for 4
// items of 1 byte then returns the 3.
TEST(ZipInTest, ReadsOnlyWholeItems)
{
    const std::string packed = Veze::Test::Compress("abc");
    ZipIn zip;
    zip.AddData(packed.data(), 1, int32_t(packed.size()));
    zip.Flush();
    uint8_t four[4];
    EXPECT_EQ(zip.ReadData(four, 4, 1), 0);
    EXPECT_EQ(zip.GetDataAvailable(), 3);
    EXPECT_EQ(zip.ReadData(four, 1, 4), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(four), 3), "abc");
}

TEST(ZipInTest, IgnoresBytesAfterTheStreamAndStopsAtCorruption)
{
    const std::string packed = Veze::Test::Compress("hello") + "trailing junk";
    ZipIn zip;
    // The junk counts as accepted, though none of it reaches the output.
    EXPECT_EQ(zip.AddData(packed.data(), 1, int32_t(packed.size())), int32_t(packed.size()));
    EXPECT_TRUE(zip.Flush());
    EXPECT_FALSE(zip.HasFailed());
    EXPECT_EQ(ReadAll(zip), "hello");

    std::string bad = Veze::Test::Compress(Pattern(1000));
    // XOR with a non-zero value changes the byte whatever it was.
    bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x55);
    ZipIn broken;
    broken.AddData(bad.data(), 1, int32_t(bad.size()));
    broken.Flush();
    EXPECT_TRUE(broken.HasFailed());
    EXPECT_FALSE(broken.HasExceededLimit());
    // Once the stream has failed, further input is refused with a count of 0.
    EXPECT_EQ(broken.AddData("x", 1, 1), 0);
}

// Passing the limit is a failure too; HasExceededLimit tells it apart from corrupt data, for which
// it stays false.
TEST(ZipInTest, OutputLimitStopsTheStream)
{
    const std::string packed = Veze::Test::Compress(std::string(100000, 'z'));
    ZipIn zip;
    zip.SetOutputLimit(50000);
    zip.AddData(packed.data(), 1, int32_t(packed.size()));
    zip.Flush();
    EXPECT_TRUE(zip.HasFailed());
    EXPECT_TRUE(zip.HasExceededLimit());
}

TEST(CircularBufferTest, WrappedDataKeepsItsOrderWhenTheBufferGrows)
{
    CircularBuffer ring(16);
    // The buffer may be larger than requested, so the sizes below derive from the real capacity.
    // With 16, 12 bytes go in and 8 come out; of the next 7, 4 fill the end and 3 land at the
    // start.
    const int32_t capacity = ring.GetCapacity();
    const std::string first = Pattern(size_t(capacity - 4));
    ASSERT_TRUE(ring.WriteData(reinterpret_cast<const uint8_t*>(first.data()), int32_t(first.size())));
    ring.Consume(capacity - 8);
    // Unread: the last 4 bytes of FIRST; the next write wraps past the end.
    const std::string second = "0123456";
    ASSERT_TRUE(ring.WriteData(reinterpret_cast<const uint8_t*>(second.data()), 7));
    ASSERT_EQ(ring.GetDataAvailable(), 11);
    // This one does not fit and makes it grow.
    const std::string third = Pattern(size_t(capacity));
    ASSERT_TRUE(ring.WriteData(reinterpret_cast<const uint8_t*>(third.data()), int32_t(third.size())));
    EXPECT_GT(ring.GetCapacity(), capacity);

    std::string out(size_t(ring.GetDataAvailable()), '\0');
    EXPECT_EQ(ring.PeekData(reinterpret_cast<uint8_t*>(out.data()), int32_t(out.size())),
              int32_t(out.size()));
    EXPECT_EQ(out, first.substr(first.size() - 4) + second + third);
}

// The inner block destroys the ring before the last count, which shows that its buffer went back.
// The pool must hold a free buffer at the start for the count to drop by one.
TEST(CircularBufferTest, TakesItsStorageFromThePool)
{
    ASSERT_TRUE(DiffArchive::gUsingBufferPool);
    const size_t pooled = DiffArchive::gBufferPool.GetPooledCount();
    {
        CircularBuffer ring(1024);
        EXPECT_GE(ring.GetCapacity(), 1024);
        EXPECT_EQ(DiffArchive::gBufferPool.GetPooledCount(), pooled - 1);
    }
    EXPECT_EQ(DiffArchive::gBufferPool.GetPooledCount(), pooled);
}

} // namespace
