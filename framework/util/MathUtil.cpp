// Single-precision helpers for angles, pulses and interpolation.
#include "framework/util/MathUtil.h"

#include <climits>

#include <cmath>
#include <cstdint>

namespace Veze
{
namespace
{

float Canonical(float angle, float full)
{
    if (angle >= 0.0f && angle < full)
        return angle;
    if (angle < 0.0f)
        return full - std::fmod(-angle, full);
    return std::fmod(angle, full);
}

float Triangle(int64_t phase, int period)
{
    const float rising = static_cast<float>(phase) / static_cast<float>(period);
    if (phase <= period)
        return rising;
    return static_cast<float>(2 * int64_t{period} - phase) / static_cast<float>(period);
}

} // namespace

void RotateXY(float& x, float& y, float centerX, float centerY, float angle)
{
    const float dx = x - centerX;
    const float dy = y - centerY;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    x = centerX + dx * c + dy * s;
    y = centerY + dy * c - dx * s;
}

float GetCanonicalAngleDeg(float degrees)
{
    return Canonical(degrees, 360.0f);
}

float GetCanonicalAngleRad(float radians)
{
    return Canonical(radians, 6.2831855f);
}

float PulseVal(int time, int period)
{
    // No pulse without a period (the cycle would divide by zero); counted wide as below.
    if (period < 1)
        return 0.0f;
    return Triangle(time % (2 * int64_t{period}), period);
}

float PulseVal(int time, int period, int hold)
{
    // No pulse without a period or with a negative rest (the cycle would divide by zero); the
    // cycle is counted wide so that long periods cannot overflow it.
    if (period < 1 || hold < 0)
        return 0.0f;
    const int64_t phase = time % (int64_t{hold} + 2 * int64_t{period});
    if (phase < hold)
        return 0.0f;
    return Triangle(phase - hold, period);
}

float InterpValF(int time, int duration, float from, float to)
{
    if (time >= duration)
        return to;
    const float f = static_cast<float>(time) / static_cast<float>(duration);
    return f * to + (1.0f - f) * from;
}

float InterpValF(int time, int firstDuration, int secondDuration, float a, float b, float c)
{
    if (time < firstDuration)
    {
        const float f = static_cast<float>(time) / static_cast<float>(firstDuration);
        return f * b + (1.0f - f) * a;
    }
    if (time >= firstDuration + secondDuration)
        return c;
    const float f = static_cast<float>(time - firstDuration) / static_cast<float>(secondDuration);
    return f * c + (1.0f - f) * b;
}

float LinearCombineF(float weight, float a, float b)
{
    return weight * a + (1.0f - weight) * b;
}

int ToIntSaturated(float value)
{
    if (!(value > -2147483648.0f))
        return std::isnan(value) ? 0 : INT_MIN;
    if (value >= 2147483648.0f)
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace Veze
