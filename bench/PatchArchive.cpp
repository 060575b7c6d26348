// Loading a 10 MiB patch archive: reading the file in pieces, inflating the body into the ring
// buffer and reading the file lists and instructions out of it.
#include "services/content/Archive.h"
#include "services/content/Sha256.h"

#include "framework/util/VezeCommon.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

std::string U32(uint32_t value)
{
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// One final-state entry per file and one addition each, FILES files of SIZE bytes of mildly
// compressible data.
std::string MakeArchive(int files, size_t size)
{
    std::string entries;
    std::string instructions;
    uint32_t state = 1;
    for (int f = 0; f < files; ++f)
    {
        std::string content(size, '\0');
        for (char& c : content)
        {
            state = state * 1103515245 + 12345;
            c = char('a' + (state >> 28));
        }
        unsigned char digest[SHA256_DIGEST_SIZE];
        sha256_ctx ctx;
        sha256_begin(&ctx);
        sha256_hash(reinterpret_cast<const unsigned char*>(content.data()), content.size(), &ctx);
        sha256_end(digest, &ctx);
        const std::string name = "file" + std::to_string(f) + ".dat";
        entries += U32(uint32_t(f)) + U32(0) + std::string(reinterpret_cast<char*>(digest), sizeof digest) +
                   U32(uint32_t(name.size()));
        for (char c : name)
            entries += std::string{c, '\0'};
        instructions += "ADD " + U32(uint32_t(f)) + U32(uint32_t(size)) + content;
    }
    const std::string body = U32(0) + U32(uint32_t(files)) + entries + U32(uint32_t(files)) + instructions;
    uLongf packedSize = compressBound(uLong(body.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(body.data()), uLong(body.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    return "DIFFARCH" + U32(0) + packed;
}

void BM_LoadArchive(benchmark::State& state)
{
    char path[] = "/tmp/bench-archive-XXXXXX";
    const int fd = mkstemp(path);
    const std::string bytes = MakeArchive(40, (size_t(10) << 20) / 40);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
    {
        state.SkipWithError("cannot write the archive");
        return;
    }
    close(fd);
    const std::wstring widePath = Veze::VezeCommon::UTF8StringToWString(path);
    for (auto _ : state)
    {
        DiffArchive::Archive archive;
        if (!archive.LoadFromFile(widePath))
            state.SkipWithError("archive did not load");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (int64_t(10) << 20));
    unlink(path);
}
// No target of the game: content updates are applied at start-up between two runs; this shows
// what a large archive costs.
BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond);

} // namespace
