// Font metrics shared by every font: the centred height and the decoration offset.
#include "framework/graphics/Font.h"

namespace Veze
{

int Font::GetCenteredHeight()
{
    const int aboveBaseline = mAscent - mMaxCharOffsetY;
    if (aboveBaseline >= 1)
        return aboveBaseline / 2;
    return mMaxCharHeight / 2;
}

int Font::GetDecorationOffset()
{
    const float height = float(mMaxCharHeight);
    const int middle = int(height / 2.0 + 0.5);
    return middle - GetCenteredHeight();
}

} // namespace Veze
