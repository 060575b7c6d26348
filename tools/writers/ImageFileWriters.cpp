// Image files written through libjpeg, or byte by byte (GIF with its LZW coding, TGA).
#include "tools/writers/ImageFileWriters.h"

#include "framework/graphics/JpegWriter.h"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace Veze
{

// Fills the whole picture with one colour and hands it to the overload below at quality 100, whose
// exceptions pass through.
void WriteJPEG(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * size_t(height) * 3);
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    WriteJPEG(path, width, height, rgb, 100);
}

void WriteJPEG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality)
{
    if (rgb.size() != size_t(width) * size_t(height) * 3)
        throw std::runtime_error("the pixels do not match the size of " + path);
    const std::vector<uint8_t> bytes = EncodeJPEG(width, height, rgb, quality);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    // An empty result from the encoder counts as a failed write.
    const bool written = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path);
}

namespace
{

void Put16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Packs codes of varying size into GIF sub-blocks, least significant bit first.
class CodeWriter
{
public:
    // New bits go above those still waiting. At most 7 wait between calls, so a 12-bit code fits
    // the accumulator easily. Codes 4, 1 and 5 at 3 bits each make 0x14C: byte 0x4C goes out and
    // one bit waits.
    void Write(int code, int size)
    {
        mAccumulator |= uint32_t(code) << mBits;
        mBits += size;
        while (mBits >= 8)
        {
            mBytes += char(mAccumulator & 0xFF);
            mAccumulator >>= 8;
            mBits -= 8;
        }
    }
    // The last partial byte is padded with zero bits. A block's length is a single byte, so 600
    // bytes become blocks of 255, 255 and 90, and a zero length ends the stream.
    std::string Finish()
    {
        if (mBits > 0)
            mBytes += char(mAccumulator & 0xFF);
        std::string out;
        for (size_t i = 0; i < mBytes.size(); i += 255)
        {
            const std::string block = mBytes.substr(i, 255);
            out += char(block.size());
            out += block;
        }
        out += '\0';
        return out;
    }

private:
    std::string mBytes;
    uint32_t mAccumulator = 0;
    int mBits = 0;
};

} // namespace

// The prefix is the code of the longest run already in the table; a run is emitted when the next
// index no longer extends it. With minCodeSize 2, clear is 4, the end code 5 and the first new
// entry 6, so the indices 1, 1, 1 become the codes 4, 1, 6, 5.
std::string LzwStream(int minCodeSize, const std::vector<uint8_t>& indices)
{
    const int clear = 1 << minCodeSize;
    CodeWriter writer;
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    // The code size follows the decoder, whose table runs one entry behind the encoder's.
    int size = minCodeSize + 1;
    int decoderAvailable = clear + 2;
    bool first = true;
    auto emit = [&](int code)
    {
        writer.Write(code, size);
        // The decoder adds no entry for the first code after a clear, so that one is not counted.
        if (first)
        {
            first = false;
            return;
        }
        ++decoderAvailable;
        // With minCodeSize 2 the count starts at 6 and reaches 8 on the third emitted code, so the
        // fourth takes 4 bits. The limit of 4096 keeps codes at 12 bits.
        if ((decoderAvailable & ((1 << size) - 1)) == 0 && decoderAvailable < 4096)
            ++size;
    };
    writer.Write(clear, size);
    int prefix = -1;
    for (const uint8_t index : indices)
    {
        if (prefix < 0)
        {
            prefix = index;
            continue;
        }
        const auto found = table.find({prefix, index});
        if (found != table.end())
        {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        // Once the table is full it stays as it is; no second clear is sent, and coding goes on
        // with the entries there are.
        if (next < 4096)
            table[{prefix, index}] = next++;
        prefix = index;
    }
    // The last run is still pending here. Empty input has none and gives only the clear and end
    // codes.
    if (prefix >= 0)
        emit(prefix);
    writer.Write(clear + 1, size);
    return char(minCodeSize) + writer.Finish();
}

std::string GifBytes(const GifSpec& spec)
{
    // A GIF colour table holds a power of two of entries, at least 2. Five colours give 3 bits and
    // 8 entries, the last three black, and the flags 0x82.
    int bits = 1;
    while ((1 << bits) < int(spec.mColors.size()))
        ++bits;
    std::string table;
    for (int i = 0; i < (1 << bits); ++i)
    {
        const uint32_t c = i < int(spec.mColors.size()) ? spec.mColors[size_t(i)] : 0;
        // GIF stores red first, so red is the low byte of each colour.
        table += char(c & 0xFF);
        table += char((c >> 8) & 0xFF);
        table += char((c >> 16) & 0xFF);
    }
    const int tableFlags = 0x80 | (bits - 1);

    std::string out = "GIF89a";
    Put16(out, spec.mWidth);
    Put16(out, spec.mHeight);
    out += char(spec.mLocalTable || spec.mColors.empty() ? 0 : tableFlags);
    out += '\0';
    out += '\0';
    if (!spec.mLocalTable && !spec.mColors.empty())
        out += table;
    if (spec.mWithExtensions)
    {
        // The lengths are given because the literals contain zero bytes, at which a plain string
        // conversion would stop.
        out += std::string("\x21\xFE\x05hello\x00", 9);
        out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }
    // Index 0 can be transparent too; a negative value leaves the block out.
    if (spec.mTransparent >= 0)
    {
        out += std::string("\x21\xF9\x04\x01\x00\x00", 6);
        out += char(spec.mTransparent);
        out += '\0';
    }
    out += ',';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, spec.mWidth);
    Put16(out, spec.mHeight);
    // Only the flag changes for interlacing; mIndices go out in the order given.
    out += char((spec.mLocalTable ? tableFlags : 0) | (spec.mInterlaced ? 0x40 : 0));
    if (spec.mLocalTable)
        out += table;
    out += LzwStream(spec.mMinCodeSize, spec.mIndices);
    out += ';';
    return out;
}

// The header is 18 bytes, with no colour map. The pixel bytes follow unchanged, so their layout
// must already suit pixelDepth and descriptor.
std::string TgaBytes(int width, int height, int pixelDepth, int descriptor,
                     const std::vector<uint8_t>& pixelBytes)
{
    std::string out(12, '\0');
    out[2] = 2; // uncompressed true colour
    Put16(out, width);
    Put16(out, height);
    out += char(pixelDepth);
    out += char(descriptor);
    out.append(pixelBytes.begin(), pixelBytes.end());
    return out;
}

} // namespace Veze
