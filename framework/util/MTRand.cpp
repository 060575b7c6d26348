// The Mersenne Twister generator and the global sequence.
#include "framework/util/MTRand.h"

namespace Veze
{

constinit MTRand gCommonMTRand;

void MTRand::Regenerate()
{
    constexpr int kShift = 397;
    constexpr uint32_t kTwist = 0x9908B0DFu;
    constexpr uint32_t kUpper = 0x80000000u;
    constexpr uint32_t kLower = 0x7FFFFFFFu;
    // Renews the state in place and must run upward: from i = 227 on, i + 397 wraps to words
    // already renewed in this pass, and the sequence depends on that.
    for (int i = 0; i < kStateSize; ++i)
    {
        const uint32_t y = (mState[i] & kUpper) | (mState[(i + 1) % kStateSize] & kLower);
        mState[i] = mState[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) != 0 ? kTwist : 0u);
    }
    mIndex = 0;
}

int MTRand::NextNoAssert()
{
    // SRand leaves mIndex at 624, so the first draw after seeding regenerates; each pass then
    // serves 624 draws.
    if (mIndex >= kStateSize)
        Regenerate();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<int>(y & 0x7FFFFFFFu);
}

int Rand()
{
    return gCommonMTRand.Next();
}

} // namespace Veze
