// Linear interpolation between two key values; the fraction is not clamped.
#pragma once

namespace Veze
{

template <typename T> T tlerp(float t, const T& a, const T& b)
{
    return a + t * (b - a);
}

} // namespace Veze
