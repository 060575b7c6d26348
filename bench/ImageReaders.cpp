// A GIF and a TGA of a few dozen bytes whose headers claim 8192 x 8192 pixels, read from memory:
// the time a reader takes to turn away such a file (or, if it does not, to allocate and clear
// the pixels it promises).
#include "framework/graphics/ImageLib.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

std::string Little16(int value)
{
    return {char(value & 0xFF), char(value >> 8)};
}

// Two colours and one pixel of LZW data (clear, index 0, end).
std::string HugeGif()
{
    return "GIF89a" + Little16(8192) + Little16(8192) + std::string("\x80\x00\x00", 3) +
           std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + "," + Little16(0) + Little16(0) + Little16(8192) +
           Little16(8192) + std::string("\x00\x02\x02\x44\x01\x00;", 7);
}

// An 18-byte header and two pixels.
std::string HugeTga()
{
    std::string header(12, '\0');
    header[2] = 2;
    return header + Little16(8192) + Little16(8192) + std::string("\x20\x28", 2) + std::string(8, '\x7F');
}

void Read(benchmark::State& state, const std::string& bytes, Veze::ImageLib::Image* (*reader)(std::FILE*))
{
    std::string copy = bytes;
    for (auto _ : state)
    {
        std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
        std::unique_ptr<Veze::ImageLib::Image> image(reader(file));
        std::fclose(file);
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_HugeHeaderGIF(benchmark::State& state)
{
    Read(state, HugeGif(), Veze::ImageLib::ReadGIFImage);
}
// Target: refused at once (microseconds, no pixel memory).
BENCHMARK(BM_HugeHeaderGIF)->Unit(benchmark::kMicrosecond);

void BM_HugeHeaderTGA(benchmark::State& state)
{
    Read(state, HugeTga(), Veze::ImageLib::ReadTGAImage);
}
// Target: refused at once (microseconds, no pixel memory).
BENCHMARK(BM_HugeHeaderTGA)->Unit(benchmark::kMicrosecond);

} // namespace
