// Throughput of the content update's SHA-256 on one core, fed in the 2048-byte pieces the patch
// applier uses and in one call (target: 1 GB/s or more on a processor with SHA instructions).
#include "services/content/Sha256.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

void BM_Sha256(benchmark::State& state)
{
    const size_t piece = size_t(state.range(0));
    std::vector<unsigned char> data(size_t(1) << 20);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 31 + 7);
    unsigned char digest[SHA256_DIGEST_SIZE];
    for (auto _ : state)
    {
        sha256_ctx ctx;
        sha256_begin(&ctx);
        for (size_t done = 0; done < data.size(); done += piece)
            sha256_hash(data.data() + done, piece, &ctx);
        sha256_end(digest, &ctx);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Sha256)->Arg(2048)->Arg(1 << 20);

} // namespace
