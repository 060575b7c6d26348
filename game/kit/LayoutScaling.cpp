// Scales the layout constants by the layout scale factor of the device's resolution type.
#include "game/kit/LayoutConstantTable.h"
#include "game/kit/LayoutConstants.h"

namespace Veze
{

namespace
{

// Multiplies the layout constants in place by one whole factor, entry by entry through
// gLayoutConstants. An entry's mScaling can exempt it, and a null mInts sends it to the float
// version. The products overwrite the stored values, so calls compound: factor 2 applied twice
// gives four times the start.
void ScaleInts(const LayoutConstantInfo& info, int factor)
{
    for (int i = 0; i < info.mCount; ++i)
    {
        int& value = info.mInts[i];
        // With factor 2 a -1 stays -1 here, while a -2 becomes -4.
        if (info.mScaling == LayoutScaling::KeepNegativeOne && value == -1)
            continue;
        value *= factor;
    }
}

void ScaleFloats(const LayoutConstantInfo& info, int factor)
{
    const float scale = static_cast<float>(factor);
    for (int i = 0; i < info.mCount; ++i)
        info.mFloats[i] *= scale;
}

} // namespace

void scaleLayoutConstants(int factor)
{
    for (const LayoutConstantInfo& info : gLayoutConstants)
    {
        if (info.mScaling == LayoutScaling::AsStored)
            continue;
        if (info.mInts != nullptr)
            ScaleInts(info, factor);
        else
            ScaleFloats(info, factor);
    }
}

} // namespace Veze
