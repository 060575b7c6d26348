/*
 * Checks the binary format that DataWriter produces and DataReader consumes, in memory and in
 * files. The layout table pins exact bytes, while the round-trip tests pair a write routine with a
 * check routine that must make the same calls in the same order, since the stream carries no field
 * tags. Bits share a byte until eight are used, EndBit is called or another kind of field is
 * written, so both sides have to end their runs at the same places. The remaining tests cover
 * buffer growth, replacing a file on Close, and the reader's lasting failure state.
 */
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace Veze
{
namespace
{

std::string Bytes(const DataWriter& w)
{
    return std::string(reinterpret_cast<const char*>(w.GetDataPtr()), w.GetDataLen());
}

// Gives upper-case pairs separated by single spaces, the form the table's expected strings must
// have for the comparison to hold.
std::string Hex(const std::string& bytes)
{
    std::string out;
    // Exactly two digits, the space and the terminating zero.
    char buf[4];
    // Unsigned, so that a byte such as 0xFF prints as FF and is not widened to a negative int with
    // more digits.
    for (unsigned char c : bytes)
    {
        snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    // Drops the last separator; pop_back on an empty string would be undefined.
    if (!out.empty())
        out.pop_back();
    return out;
}

// One sequence of writes and the bytes it must give. The function runs twice, on a memory writer
// and on a file writer, so it must not keep state between runs.
struct LayoutCase
{
    const char* name;
    std::function<void(DataWriter&)> write;
    const char* hex;
};

// Numbers are stored lowest byte first: 1.0f is 0x3F800000 and comes out as 00 00 80 3F. A string
// is preceded by a two-byte count of bytes, not characters, so three wide characters of four bytes
// each give 0C 00.
const LayoutCase kLayouts[] = {
    {"long 1", [](DataWriter& w) { w.WriteLong(1); }, "01 00 00 00"},
    {"long -1", [](DataWriter& w) { w.WriteLong(static_cast<uint32_t>(-1)); }, "FF FF FF FF"},
    {"short", [](DataWriter& w) { w.WriteShort(0x1234); }, "34 12"},
    {"float 1.0", [](DataWriter& w) { w.WriteFloat(1.0f); }, "00 00 80 3F"},
    {"bool", [](DataWriter& w) { w.WriteBool(true); }, "01"},
    {"empty string", [](DataWriter& w) { w.WriteString(std::string()); }, "00 00"},
    {"wide abc", [](DataWriter& w) { w.WriteString(std::wstring(L"abc")); },
     "0C 00 61 00 00 00 62 00 00 00 63 00 00 00"},
    {"bits 101",
     [](DataWriter& w)
     {
         // The first bit goes into the lowest place: 1 + 0 + 4 = 05.
         w.WriteBit(true);
         w.WriteBit(false);
         w.WriteBit(true);
         w.EndBit();
     },
     "05"},
    {"nine bits",
     [](DataWriter& w)
     {
         // Eight bits fill the first byte and the ninth starts another. There is no EndBit here,
         // so the half-used byte must already count in the memory writer's length.
         for (int i = 0; i < 9; ++i)
             w.WriteBit(true);
     },
     "FF 01"},
    {"bits then long",
     [](DataWriter& w)
     {
         // Bits 0, 1, 1 give 2 + 4 = 06. The long does not use the five places left over; it
         // starts at the next byte.
         w.WriteBit(false);
         w.WriteBit(true);
         w.WriteBit(true);
         w.WriteLong(7);
     },
     "06 07 00 00 00"},
    {"two runs with EndBit",
     [](DataWriter& w)
     {
         // The second EndBit finds no open run and must add no byte. The two bits after it then
         // share a new byte: 1 + 2 = 03.
         w.WriteBit(true);
         w.EndBit();
         w.EndBit();
         w.WriteBit(true);
         w.WriteBit(true);
     },
     "01 03"},
    {"an empty write ends a run of bits",
     [](DataWriter& w)
     {
         // Without the empty write between them both bits would share one byte, 03.
         w.WriteBit(true);
         w.WriteBytes("", 0);
         w.WriteBit(true);
     },
     "01 01"},
    {"mixed",
     [](DataWriter& w)
     {
         // AB is the byte, 02 00 68 69 the counted string, 01 the single bit in a byte of its own,
         // and 02 01 the short.
         w.WriteByte(0xAB);
         w.WriteString(std::string("hi"));
         w.WriteBit(true);
         w.WriteShort(0x0102);
     },
     "AB 02 00 68 69 01 02 01"},
};

// Every layout comes out the same from memory mode and from file mode.
TEST(DataWriterTest, FieldLayoutsInMemoryAndFile)
{
    Veze::Test::TempDir dir;
    for (const LayoutCase& c : kLayouts)
    {
        SCOPED_TRACE(c.name);
        DataWriter mem;
        mem.OpenMemory(0);
        c.write(mem);
        // Compared while the writer is still open, because Close releases the memory buffer.
        EXPECT_EQ(Hex(Bytes(mem)), c.hex);

        DataWriter file;
        ASSERT_TRUE(file.OpenFile(dir.File("out.dat")));
        c.write(file);
        // Must come before the file is read: the target path gets its new content only on Close.
        // Each case replaces the file left by the one before.
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(Hex(Veze::Test::ReadFile(dir.File("out.dat"))), c.hex);
    }
}

// A run whose first bit found the buffer full (and grew it) goes on in the same byte.
TEST(DataWriterTest, ARunOfBitsBegunInAFullBufferGoesOn)
{
    DataWriter w;
    w.OpenMemory(0);
    const std::string fill(32, 'x');
    w.WriteBytes(fill.data(), fill.size());
    w.WriteBit(true);
    w.WriteBit(false);
    w.WriteBit(true);
    // 32 bytes of fill and one byte for all three bits. If growing the buffer lost the open run,
    // the later bits would take bytes of their own and the length would be larger.
    ASSERT_EQ(w.GetDataLen(), 33u);
    EXPECT_EQ(w.GetDataPtr()[32], 0x05);
}

// The count has only 16 bits, and the content is cut to match it, so the reader stays in step with
// what follows. 65537 characters leave 65537 - 65536 = 1 byte; 16385 wide characters are 65540
// bytes, which leaves 4, a single character.
TEST(DataWriterTest, LongStringsKeepTheirLengthModulo65536)
{
    DataWriter w;
    w.OpenMemory(0);
    w.WriteString(std::string(65537, 'x'));
    EXPECT_EQ(w.GetDataLen(), 2u + 1u);
    w.WriteString(std::wstring(16385, L'y'));
    EXPECT_EQ(w.GetDataLen(), 3u + 2u + 4u);

    DataReader r;
    r.OpenMemory(w.GetDataPtr(), w.GetDataLen(), false);
    std::string s;
    std::wstring ws;
    r.ReadString(s);
    r.ReadString(ws);
    EXPECT_EQ(s, "x");
    EXPECT_EQ(ws, L"y");
}

// SetLong is bounded by the allocated size and not by the length written so far. Its positions
// here sit on both sides of that bound: a long at 28 covers bytes 28 to 31 of 32, while one at 29
// would need byte 32.
TEST(DataWriterTest, MemoryBufferGrowsByDoubling)
{
    DataWriter w;
    w.OpenMemory(10);
    const std::string big(100, 'z');
    w.WriteBytes(big.data(), 32);
    EXPECT_EQ(w.GetDataLen(), 32u);
    w.SetLong(0x11223344, 28); // still inside the 32 allocated bytes
    EXPECT_EQ(Bytes(w).substr(28), "\x44\x33\x22\x11");
    w.SetLong(5, 29); // would cross the end of the allocation: ignored
    EXPECT_EQ(Bytes(w).substr(28), "\x44\x33\x22\x11");
    // The 33rd byte forces the growth from 32 to 64 that the next call relies on.
    w.WriteByte(1);
    w.SetLong(5, 60); // grown to 64: inside now, the length stays
    EXPECT_EQ(w.GetDataLen(), 33u);
    w.SetLong(5, 61); // past the allocation: AddressSanitizer reports a write there

    DataWriter once;
    once.OpenMemory(0);
    // A single write may need more than one doubling: 100 bytes do not fit in 64, so the buffer
    // goes to 128, and 124 is the last position where a long fits.
    once.WriteBytes(big.data(), 100);
    once.SetLong(9, 124); // 128 bytes allocated
    once.SetLong(9, 125); // past them
    EXPECT_EQ(once.GetDataLen(), 100u);

    // After Close the pointer is null and the length zero, so the bytes have to be copied or read
    // before it.
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(w.GetDataLen(), 0u);
    EXPECT_EQ(w.GetDataPtr(), nullptr);
}

// The way to store a count that is known only after its items: remember GetPos, write a
// placeholder long, write the items, then overwrite the placeholder. The patch leaves the length
// and the write position as they were.
TEST(DataWriterTest, SetLongPatchesACount)
{
    DataWriter w;
    w.OpenMemory(0);
    const uint32_t at = w.GetPos();
    w.WriteLong(0);
    w.WriteByte(9);
    w.SetLong(5, at);
    EXPECT_EQ(Hex(Bytes(w)), "05 00 00 00 09");
}

// Calls on a writer that was never opened have no effect, and Close still returns true because
// there was nothing that could fail.
TEST(DataWriterTest, UnopenedWriterDropsEverything)
{
    DataWriter w;
    w.WriteLong(1);
    w.WriteBit(true);
    w.EndBit();
    w.SetLong(1, 0);
    EXPECT_EQ(w.GetDataLen(), 0u);
    EXPECT_TRUE(w.Close());
}

TEST(DataWriterTest, FileAppearsOnlyWhenClosedAndReplacesTheOldOne)
{
    Veze::Test::TempDir dir;
    const std::string path = dir.File("save.dat");
    Veze::Test::WriteFile(path, "old");
    DataWriter w;
    ASSERT_TRUE(w.OpenFile(path));
    w.WriteLong(0x01020304);
    w.WriteBit(true); // pending bit byte flushed by Close
    // The old content must still be readable here, although a long and a bit have already been
    // written.
    EXPECT_EQ(Veze::Test::ReadFile(path), "old");
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(Veze::Test::ReadFile(path), std::string("\x04\x03\x02\x01\x01", 5));
}

TEST(DataWriterTest, FailuresAreReportedAndKeepTheOldFile)
{
    Veze::Test::TempDir dir;
    DataWriter w;
    // Fails at once because the parent folder does not exist. The writer then counts as not
    // opened, which is why Close returns true below.
    EXPECT_FALSE(w.OpenFile(dir.File("missing/save.dat")));
    EXPECT_TRUE(w.Close());

    // The rename into place fails when the target is a folder that holds something.
    const std::string folder = dir.File("taken");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    Veze::Test::WriteFile(folder + "/inside", "x");
    // Opening succeeds although the target is a folder, since the data goes to a temporary first;
    // the conflict shows only in the result of Close.
    ASSERT_TRUE(w.OpenFile(folder));
    w.WriteLong(1);
    EXPECT_FALSE(w.Close());

    // A write beyond the file size limit fails: the old file stays and no temporary is left.
    const std::string path = dir.File("save.dat");
    Veze::Test::WriteFile(path, "old");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. Ignored, it lets the write past the limit return an
    // error that the writer can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(w.OpenFile(path));
    const std::string big(10000, 'b');
    w.WriteBytes(big.data(), big.size());
    // The result is kept so that the limit and the signal handler are restored before the checks
    // and the directory listing run.
    const bool closed = w.Close();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(closed);
    EXPECT_EQ(Veze::Test::ReadFile(path), "old");
    std::string names;
    if (DIR* d = opendir(dir.Path().c_str()))
    {
        while (dirent* e = readdir(d))
            names += std::string(e->d_name) + " ";
        closedir(d);
    }
    // The trailing dot matters: the targets themselves are listed as "save.dat " and "taken ", so
    // only a leftover name with something appended after a dot matches.
    EXPECT_EQ(names.find("save.dat."), std::string::npos) << names;
    EXPECT_EQ(names.find("taken."), std::string::npos) << names;
}

TEST(DataReaderTest, ReadsBackWhatWasWritten)
{
    Veze::Test::TempDir dir;
    // Has to stay in step with the check below, call for call, EndBit included.
    auto write = [](DataWriter& w)
    {
        w.WriteByte(200);
        w.WriteShort(0xBEEF);
        w.WriteLong(static_cast<uint32_t>(-5));
        w.WriteFloat(-2.5f);
        w.WriteBool(true);
        w.WriteString(std::string("caf\xC3\xA9"));
        w.WriteString(std::wstring(L"\u00e9\U0001F600"));
        w.WriteBit(true);
        w.WriteBit(false);
        w.WriteBit(true);
        w.EndBit();
        w.WriteBit(true);
        w.WriteString(std::string("z"));
    };
    auto check = [](DataReader& r)
    {
        EXPECT_EQ(r.ReadByte(), 200);
        EXPECT_EQ(r.ReadShort(), 0xBEEF);
        EXPECT_EQ(static_cast<int>(r.ReadLong()), -5);
        EXPECT_EQ(r.ReadFloat(), -2.5f);
        EXPECT_TRUE(r.ReadBool());
        std::wstring widened;
        // Each byte becomes one wide character with no UTF-8 decoding, so the two bytes C3 A9 come
        // back as two characters and not as one é.
        r.ReadStringToWString(widened);
        EXPECT_EQ(widened, std::wstring(L"caf\u00c3\u00a9"));
        std::wstring wide;
        r.ReadString(wide);
        EXPECT_EQ(wide, std::wstring(L"\u00e9\U0001F600"));
        EXPECT_TRUE(r.ReadBit());
        EXPECT_FALSE(r.ReadBit());
        EXPECT_TRUE(r.ReadBit());
        // Mirrors the writer's EndBit. Without it the next read would take bit 3 of the old byte,
        // which is 0, instead of bit 0 of the new one.
        r.EndBit();
        EXPECT_TRUE(r.ReadBit());
        std::string z;
        r.ReadString(z);
        EXPECT_EQ(z, "z");
        // Everything has been consumed, so one more byte must fail.
        EXPECT_THROW(r.ReadByte(), DataReaderException);
    };

    DataWriter mem;
    mem.OpenMemory(0);
    write(mem);
    DataReader fromMem;
    // The reader is not given ownership, so the writer must stay open for as long as the reader
    // uses its buffer.
    fromMem.OpenMemory(mem.GetDataPtr(), mem.GetDataLen(), false);
    check(fromMem);

    DataWriter file;
    ASSERT_TRUE(file.OpenFile(dir.File("f.dat")));
    write(file);
    ASSERT_TRUE(file.Close());
    DataReader fromFile;
    ASSERT_TRUE(fromFile.OpenFile(dir.File("f.dat")));
    check(fromFile);
}

// A long stream of every field kind, bit runs broken by other fields and by the buffer
// filling up: the memory buffer (growing many times from its first size) and the file hold the
// same bytes, and both read back field for field.
TEST(DataReaderTest, LongMixedStreamAcrossBufferGrowth)
{
    constexpr int kFields = 5000;
    auto write = [](DataWriter& w)
    {
        for (int i = 0; i < kFields; ++i)
        {
            // Seven kinds of field in rotation; the switch in the check below must match this one
            // case for case.
            switch (i % 7)
            {
            case 0:
                w.WriteByte(static_cast<uint8_t>(i));
                break;
            case 1:
                w.WriteShort(static_cast<uint16_t>(i * 31));
                break;
            case 2:
                // The unsigned product wraps modulo 2^32, which is well defined and spreads values
                // over all four bytes.
                w.WriteLong(static_cast<uint32_t>(i) * 2654435761u);
                break;
            case 3:
                w.WriteFloat(static_cast<float>(i) / 7.0f);
                break;
            case 4:
                w.WriteString(std::string(static_cast<size_t>(i % 23), static_cast<char>('a' + i % 26)));
                break;
            // Runs of 0 to 10 bits, so some write nothing and some spill into a second byte.
            case 5:
                for (int b = 0; b < i % 11; ++b)
                    w.WriteBit((i + b) % 3 == 0);
                break;
            default:
                // Follows directly on the run of the previous case. An even i starts a new byte,
                // an odd i continues the open one: i = 12 writes one bit, and the bit of i = 13
                // joins it in the same byte.
                if (i % 2 == 0)
                    w.EndBit();
                w.WriteBit(i % 4 == 0);
                break;
            }
        }
    };
    auto check = [](DataReader& r)
    {
        for (int i = 0; i < kFields; ++i)
        {
            // Names the failing field. The assertions leave the lambda at the first mismatch,
            // since every later field would be read from the wrong place.
            SCOPED_TRACE(i);
            switch (i % 7)
            {
            case 0:
                ASSERT_EQ(r.ReadByte(), static_cast<uint8_t>(i));
                break;
            case 1:
                ASSERT_EQ(r.ReadShort(), static_cast<uint16_t>(i * 31));
                break;
            case 2:
                ASSERT_EQ(r.ReadLong(), static_cast<uint32_t>(i) * 2654435761u);
                break;
            case 3:
                ASSERT_EQ(r.ReadFloat(), static_cast<float>(i) / 7.0f);
                break;
            case 4:
            {
                std::string text;
                r.ReadString(text);
                ASSERT_EQ(text, std::string(static_cast<size_t>(i % 23), static_cast<char>('a' + i % 26)));
                break;
            }
            case 5:
                for (int b = 0; b < i % 11; ++b)
                    ASSERT_EQ(r.ReadBit(), (i + b) % 3 == 0);
                break;
            default:
                if (i % 2 == 0)
                    r.EndBit();
                ASSERT_EQ(r.ReadBit(), i % 4 == 0);
                break;
            }
        }
        EXPECT_EQ(r.GetBytesLeft(), 0u);
    };

    Veze::Test::TempDir dir;
    DataWriter mem;
    mem.OpenMemory(0);
    write(mem);
    DataWriter file;
    ASSERT_TRUE(file.OpenFile(dir.File("long.dat")));
    write(file);
    ASSERT_TRUE(file.Close());
    const std::string fileBytes = Veze::Test::ReadFile(dir.File("long.dat"));
    // Makes sure the stream is long enough to mean something: more than 8000 bytes take a 32-byte
    // buffer through eight doublings, to 8192.
    ASSERT_GT(fileBytes.size(), 8000u);
    ASSERT_EQ(Bytes(mem), fileBytes);

    DataReader fromMem;
    fromMem.OpenMemory(mem.GetDataPtr(), mem.GetDataLen(), false);
    check(fromMem);
    DataReader fromFile;
    ASSERT_TRUE(fromFile.OpenFile(dir.File("long.dat")));
    check(fromFile);
}

// Strings of every short length, read again into strings of the same length (overwritten in
// place) and of other lengths.
TEST(DataReaderTest, StringsReadIntoStringsOfAnyLength)
{
    DataWriter w;
    w.OpenMemory(0);
    std::vector<std::string> texts;
    // Two texts of each length, in different letters. The second is read over a string that
    // already has its length, so any character not overwritten would show.
    for (size_t n = 0; n <= 40; ++n)
        for (char c : {'a', 'q'})
        {
            texts.push_back(std::string(n, c));
            w.WriteString(texts.back());
        }
    DataReader r;
    r.OpenMemory(w.GetDataPtr(), w.GetDataLen(), false);
    // Kept across all reads, so each text lands on what the previous one left; the first read has
    // to shrink it to nothing.
    std::string reused = "longer than any of the short ones";
    for (const std::string& expected : texts)
    {
        r.ReadString(reused);
        ASSERT_EQ(reused, expected);
    }
    EXPECT_EQ(r.GetBytesLeft(), 0u);
}

// After one failed read everything else fails too, even requests that the remaining bytes could
// satisfy, until the reader is opened again.
TEST(DataReaderTest, FailureIsSticky)
{
    const uint8_t block[] = {1, 2, 3};
    DataReader r;
    r.OpenMemory(block, 3, false);
    EXPECT_TRUE(r.CanReadBytes(3));
    EXPECT_FALSE(r.CanReadBytes(4));
    // A negative count is refused and not taken as a huge or trivially satisfied one.
    EXPECT_FALSE(r.CanReadBytes(-1));
    EXPECT_THROW(r.ReadLong(), DataReaderException);
    // Zero bytes are refused only because of the failure; a reader that has not failed allows
    // them.
    EXPECT_FALSE(r.CanReadBytes(0));
    EXPECT_THROW(r.ReadByte(), DataReaderException);
    EXPECT_THROW(r.ReadBytesFromMem(0), DataReaderException);

    r.OpenMemory(block, 3, false); // reopening starts afresh
    EXPECT_EQ(r.ReadByte(), 1);
}

TEST(DataReaderTest, UnopenedAndMissingSourcesThrow)
{
    DataReader r;
    EXPECT_TRUE(r.CanReadBytes(0));
    EXPECT_FALSE(r.CanReadBytes(1));
    EXPECT_THROW(r.ReadByte(), DataReaderException);
    EXPECT_THROW(r.ReadBytesFromMem(1), DataReaderException);
    r.OpenMemory(nullptr, 0, false); // an empty block is still a block
    EXPECT_NO_THROW(r.ReadBytesFromMem(0));
    EXPECT_THROW(r.ReadByte(), DataReaderException);
    Veze::Test::TempDir dir;
    // A failed open leaves nothing to read from, so the next read throws as on a reader never
    // opened.
    EXPECT_FALSE(r.OpenFile(dir.File("absent.dat")));
    EXPECT_THROW(r.ReadBit(), DataReaderException);

    Veze::Test::WriteFile(dir.File("short.dat"), "ab");
    ASSERT_TRUE(r.OpenFile(dir.File("short.dat")));
    EXPECT_EQ(r.GetBytesLeft(), 2u);
    // Four bytes wanted and two left. The failure lasts in file mode as well, so the single byte
    // after it throws although two were there.
    EXPECT_THROW(r.ReadLong(), DataReaderException);
    EXPECT_THROW(r.ReadByte(), DataReaderException);
}

TEST(DataReaderTest, OddByteValues)
{
    const uint8_t block[] = {0x02, 0x06, 0x00, 'a', 0, 0, 0, 'b', 'c', 0xA5, 0xFF};
    DataReader r;
    r.OpenMemory(block, sizeof block, false);
    EXPECT_FALSE(r.ReadBit()); // the very first read is bit 0 of the first byte
    EXPECT_TRUE(r.ReadBit());
    r.OpenMemory(block, sizeof block, false);
    // The byte is 2, not 1, and still reads as true.
    EXPECT_TRUE(r.ReadBool());
    std::wstring w = L"old";
    r.ReadString(w); // a count of 6: one character, two dropped bytes
    EXPECT_EQ(w, L"a");
    // 11 bytes minus 1 for the bool, 2 for the count and the 6 it announces. The dropped bytes are
    // consumed, so the next field starts in the right place.
    EXPECT_EQ(r.GetBytesLeft(), 2u);
    const uint8_t* inside = r.ReadBytesFromMem(1);
    // The result points into the caller's block and is not a copy, so it is valid only while that
    // block lives.
    EXPECT_EQ(inside, block + 9);
    EXPECT_TRUE(r.ReadBit()); // the bit index is 0 after ReadBytesFromMem: a new byte
}

// Bytes taken from the block between two bit reads leave the run of bits where it was.
TEST(DataReaderTest, BytesFromTheBlockLeaveTheBitRunAlone)
{
    const uint8_t block[] = {0b0000'0101, 0xEE, 0xDD, 0b0000'0010};
    DataReader r;
    r.OpenMemory(block, sizeof block, false);
    EXPECT_TRUE(r.ReadBit());
    EXPECT_EQ(r.ReadBytesFromMem(2), block + 1);
    EXPECT_FALSE(r.ReadBit()); // bit 1 of the first byte, not bit 0 of a new one
    EXPECT_TRUE(r.ReadBit());
    // Without this the reads below would go on with bits 3 and 4 of the first byte, both 0, and
    // the last check would fail.
    r.EndBit();
    EXPECT_FALSE(r.ReadBit()); // a new run begins at the byte after those taken
    EXPECT_TRUE(r.ReadBit());
}

// The count claims 65535 bytes where two remain. It must be checked before the string is touched,
// so the caller keeps its old value, and the reader is left in the failed state.
TEST(DataReaderTest, DamagedStringCountLeavesTheStringAlone)
{
    const uint8_t block[] = {0xFF, 0xFF, 'a', 'b'};
    DataReader r;
    r.OpenMemory(block, sizeof block, false);
    std::string s = "kept";
    EXPECT_THROW(r.ReadString(s), DataReaderException);
    EXPECT_EQ(s, "kept");
    EXPECT_FALSE(r.CanReadBytes(0));
}

TEST(DataReaderTest, OwnedBlockIsFreed)
{
    auto* block = new unsigned char[4]{1, 0, 0, 0};
    DataReader r;
    // Passing true hands the block, allocated with new[], to the reader; the test must not delete
    // it itself.
    r.OpenMemory(block, 4, true);
    EXPECT_EQ(r.ReadLong(), 1u);
    r.Close(); // LeakSanitizer reports it otherwise
}

} // namespace
} // namespace Veze
