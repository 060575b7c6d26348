// Reads the first image of a GIF file: colour tables, the transparent index of a graphic control
// extension, the LZW code stream and interlaced row order.
#include "framework/graphics/ImageLib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace Veze::ImageLib
{

namespace
{

constexpr int kMaxCodes = 4096;
// Larger minimum code sizes would put the clear code outside the code tables; 0 leaves no room
// for the end code in the first code size.
constexpr int kMinMinCodeSize = 1;
constexpr int kMaxMinCodeSize = 11;
constexpr int kNoCode = -1;

// Byte reads from the file where every read is checked.
class GifInput
{
public:
    explicit GifInput(std::FILE* file) : mFile(file) {}

    // The next byte, or -1 at the end of the file.
    int Byte() { return std::fgetc(mFile); }
    bool Bytes(unsigned char* out, size_t count) { return std::fread(out, 1, count, mFile) == count; }
    bool Little16(int* value)
    {
        unsigned char bytes[2];
        if (!Bytes(bytes, 2))
            return false;
        *value = bytes[0] | bytes[1] << 8;
        return true;
    }
    // One sub-block into block; its length, or 0 at the terminator or the end of the file.
    int SubBlock(unsigned char* block)
    {
        const int count = Byte();
        if (count <= 0)
            return 0;
        const size_t read = std::fread(block, 1, size_t(count), mFile);
        return int(read);
    }
    void SkipSubBlocks()
    {
        unsigned char block[256];
        while (SubBlock(block) > 0)
        {
        }
    }

private:
    std::FILE* mFile;
};

struct ColorTable
{
    std::array<uint32_t, 256> mColors{};
    int mCount = 0;
};

bool ReadColorTable(GifInput& in, int flags, ColorTable* table)
{
    table->mCount = 1 << ((flags & 7) + 1);
    unsigned char rgb[3];
    for (int i = 0; i < table->mCount; ++i)
    {
        if (!in.Bytes(rgb, 3))
            return false;
        table->mColors[size_t(i)] =
            uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16 | 0xFF000000u;
    }
    return true;
}

// The transparent index named by the last data sub-block of a graphic control extension.
void ReadGraphicControl(GifInput& in, int* transparent)
{
    unsigned char block[256];
    int length = 0;
    while ((length = in.SubBlock(block)) > 0)
    {
        if (length >= 4 && (block[0] & 1))
            *transparent = block[3];
    }
}

// Reads blocks up to the image separator; false when the file ends or the trailer comes first.
bool FindImage(GifInput& in, int* transparent)
{
    for (;;)
    {
        const int byte = in.Byte();
        if (byte < 0 || byte == ';')
            return false;
        if (byte == ',')
            return true;
        if (byte != '!')
            continue;
        const int label = in.Byte();
        if (label == 0xF9)
            ReadGraphicControl(in, transparent);
        else if (label >= 0)
            in.SkipSubBlocks(); // application, comment and unknown extensions
    }
}

// The rows in the order they are stored: top to bottom, or the four passes of interlacing.
class RowOrder
{
public:
    RowOrder(int height, bool interlaced) : mHeight(height), mInterlaced(interlaced) {}
    int Row() const { return mRow; }
    void Next()
    {
        if (!mInterlaced)
        {
            ++mRow;
            return;
        }
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        mRow += kStep[mPass];
        while (mRow >= mHeight && mPass < 3)
        {
            ++mPass;
            mRow = kStart[mPass];
        }
    }

private:
    int mHeight;
    bool mInterlaced;
    int mPass = 0;
    int mRow = 0;
};

// The LZW decoder of the code stream; fixed tables and no allocation per pixel.
class LzwDecoder
{
public:
    LzwDecoder(GifInput& in, int minCodeSize) : mIn(in), mMinCodeSize(minCodeSize)
    {
        mClear = 1 << minCodeSize;
        mEnd = mClear + 1;
        Reset();
        for (int code = 0; code < mClear; ++code)
            mSuffix[size_t(code)] = static_cast<uint8_t>(code);
    }

    // The next pixel index, or -1 when decoding has ended.
    int NextIndex()
    {
        if (mStackSize == 0 && !Decode())
            return -1;
        return mStack[size_t(--mStackSize)];
    }

private:
    void Reset()
    {
        mCodeSize = mMinCodeSize + 1;
        mCodeMask = (1 << mCodeSize) - 1;
        mAvailable = mClear + 2;
        mOldCode = kNoCode;
    }

    // The next code of the stream, or -1 at its end.
    int ReadCode()
    {
        while (mBitsHeld < mCodeSize)
        {
            if (mBlockPos >= mBlockSize)
            {
                mBlockSize = mIn.SubBlock(mBlock.data());
                mBlockPos = 0;
                if (mBlockSize < 1)
                    return -1;
            }
            mAccumulator |= uint32_t(mBlock[size_t(mBlockPos++)]) << mBitsHeld;
            mBitsHeld += 8;
        }
        const int code = int(mAccumulator & uint32_t(mCodeMask));
        mAccumulator >>= mCodeSize;
        mBitsHeld -= mCodeSize;
        return code;
    }

    bool Push(int value)
    {
        if (mStackSize >= int(mStack.size()))
            return false;
        mStack[size_t(mStackSize++)] = static_cast<uint8_t>(value);
        return true;
    }

    // Puts the pixels of the next code on the stack; false when decoding ends.
    bool Decode()
    {
        int code = ReadCode();
        while (code == mClear)
        {
            Reset();
            code = ReadCode();
        }
        if (code < 0 || code > mAvailable || code == mEnd)
            return false;
        if (mOldCode == kNoCode)
        {
            // After a clear only a root code is meaningful.
            if (code >= mClear)
                return false;
            mFirst = mSuffix[size_t(code)];
            mOldCode = code;
            return Push(mFirst);
        }
        const int inCode = code;
        if (code >= mAvailable)
        {
            if (!Push(mFirst))
                return false;
            code = mOldCode;
        }
        while (code >= mClear)
        {
            if (!Push(mSuffix[size_t(code)]))
                return false;
            code = mPrefix[size_t(code)];
        }
        mFirst = mSuffix[size_t(code)];
        if (!Push(mFirst))
            return false;
        // A full table takes no more entries; codes keep their size until the next clear.
        if (mAvailable < kMaxCodes)
        {
            mPrefix[size_t(mAvailable)] = static_cast<uint16_t>(mOldCode);
            mSuffix[size_t(mAvailable)] = static_cast<uint8_t>(mFirst);
            ++mAvailable;
            if ((mAvailable & mCodeMask) == 0 && mAvailable < kMaxCodes)
            {
                ++mCodeSize;
                mCodeMask += mAvailable;
            }
        }
        mOldCode = inCode;
        return true;
    }

    GifInput& mIn;
    int mMinCodeSize;
    int mClear = 0;
    int mEnd = 0;
    int mCodeSize = 0;
    int mCodeMask = 0;
    int mAvailable = 0;
    int mOldCode = kNoCode;
    int mFirst = 0;
    std::array<uint16_t, kMaxCodes> mPrefix{};
    std::array<uint8_t, kMaxCodes> mSuffix{};
    std::array<uint8_t, kMaxCodes + 1> mStack{};
    int mStackSize = 0;
    std::array<unsigned char, 256> mBlock{};
    int mBlockSize = 0;
    int mBlockPos = 0;
    uint32_t mAccumulator = 0;
    int mBitsHeld = 0;
};

// At most how many pixels BYTES of LZW data decode to: every code takes CODEBITS bits at least,
// and the k-th code since a clear gives at most k pixels (and never more than the table holds).
uint64_t LzwFillablePixels(uint64_t bytes, int codeBits)
{
    if (bytes == kUnboundedPixels)
        return kUnboundedPixels;
    const uint64_t codes = bytes * 8 / uint64_t(codeBits);
    const uint64_t ramp = std::min<uint64_t>(codes, kMaxCodes);
    return ramp * (ramp + 1) / 2 + (codes - ramp) * kMaxCodes;
}

// Decodes the pixels into image; false when an index lies outside the colour table.
bool DecodePixels(GifInput& in, int minCodeSize, const ColorTable& colors, int transparent, bool interlaced,
                  Image* image)
{
    auto decoder = std::make_unique<LzwDecoder>(in, minCodeSize);
    RowOrder rows(image->mHeight, interlaced);
    for (int decoded = 0; decoded < image->mHeight; ++decoded, rows.Next())
    {
        uint32_t* out = image->GetBits() + size_t(rows.Row()) * size_t(image->mWidth);
        for (int x = 0; x < image->mWidth; ++x)
        {
            const int index = decoder->NextIndex();
            // A stream that ends early leaves the rest of the image transparent black.
            if (index < 0)
                return true;
            if (index == transparent)
                out[x] = 0;
            else if (index < colors.mCount)
                out[x] = colors.mColors[size_t(index)];
            else
                return false;
        }
    }
    return true;
}

} // namespace

Image* ReadGIFImage(std::FILE* file)
{
    GifInput in(file);
    unsigned char signature[6];
    if (!in.Bytes(signature, 6))
        return nullptr;
    if (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0)
        return nullptr;

    unsigned char screen[7];
    if (!in.Bytes(screen, 7))
        return nullptr;
    ColorTable globalColors;
    if ((screen[4] & 0x80) && !ReadColorTable(in, screen[4], &globalColors))
        return nullptr;

    int transparent = kNoCode;
    if (!FindImage(in, &transparent))
        return nullptr;
    unsigned char descriptor[9];
    if (!in.Bytes(descriptor, 9))
        return nullptr;
    const int width = int(int16_t(uint16_t(descriptor[4] | descriptor[5] << 8)));
    const int height = int(int16_t(uint16_t(descriptor[6] | descriptor[7] << 8)));
    const int flags = descriptor[8];
    if (width <= 0 || height <= 0)
        return nullptr;
    ColorTable localColors;
    if ((flags & 0x80) && !ReadColorTable(in, flags, &localColors))
        return nullptr;
    const ColorTable& colors = (flags & 0x80) ? localColors : globalColors;

    const int minCodeSize = in.Byte();
    if (minCodeSize < kMinMinCodeSize || minCodeSize > kMaxMinCodeSize)
        return nullptr;
    if (!CheckPictureSize("GIF file", uint64_t(width), uint64_t(height),
                          LzwFillablePixels(BytesLeftInFile(file), minCodeSize + 1)))
        return nullptr;
    auto image = std::make_unique<Image>();
    image->mWidth = width;
    image->mHeight = height;
    image->mBits.assign(size_t(width) * size_t(height), 0);
    if (!DecodePixels(in, minCodeSize, colors, transparent, (flags & 0x40) != 0, image.get()))
        return nullptr;
    return image.release();
}

} // namespace Veze::ImageLib
