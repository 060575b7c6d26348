// The framework's random numbers: a Mersenne Twister (MT19937) whose results have the top bit
// cleared, and the one global generator behind Rand. The global generator is seeded once with
// 4357 and never again, so the sequence of Rand results is the same on every run.
#pragma once

#include <cstdint>

namespace Veze
{

class MTRand
{
public:
    static constexpr int kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    constexpr MTRand() { SRand(kDefaultSeed); }

    // Reseeds with the standard MT19937 seeding; a seed of 0 counts as 4357.
    constexpr void SRand(uint32_t seed)
    {
        if (seed == 0)
            seed = kDefaultSeed;
        mState[0] = seed;
        for (int i = 1; i < kStateSize; ++i)
            mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
        mIndex = kStateSize;
    }

    // The next number, 0 to 2,147,483,647.
    int Next() { return NextNoAssert(); }
    int NextNoAssert();

private:
    void Regenerate();

    uint32_t mState[kStateSize] = {};
    int32_t mIndex = kStateSize;
};

// Constant-initialised, so that it is ready before any other static initialiser runs.
extern constinit MTRand gCommonMTRand;

// The next number of the global generator, 0 to 2,147,483,647. Not locked: main thread only.
int Rand();

} // namespace Veze
