// The values of every layout constant, taken when the snapshot is made and put back when it goes,
// since scaling changes globals that outlive a test.
#pragma once

#include "game/kit/LayoutConstantTable.h"

#include <cstddef>
#include <vector>

namespace Veze::Test
{

class LayoutSnapshot
{
public:
    LayoutSnapshot()
    {
        for (const LayoutConstantInfo& info : gLayoutConstants)
            for (int i = 0; i < info.mCount; ++i)
                mStored.push_back(Value(info, i));
    }
    ~LayoutSnapshot()
    {
        std::size_t n = 0;
        for (const LayoutConstantInfo& info : gLayoutConstants)
            for (int i = 0; i < info.mCount; ++i, ++n)
            {
                if (info.mInts != nullptr)
                    info.mInts[i] = static_cast<int>(mStored[n]);
                else
                    info.mFloats[i] = static_cast<float>(mStored[n]);
            }
    }
    LayoutSnapshot(const LayoutSnapshot&) = delete;
    LayoutSnapshot& operator=(const LayoutSnapshot&) = delete;

    // Entry i of the constant or array.
    static double Value(const LayoutConstantInfo& info, int i)
    {
        return info.mInts != nullptr ? info.mInts[i] : info.mFloats[i];
    }

    // Every entry in table order, as taken.
    std::vector<double> mStored;
};

} // namespace Veze::Test
