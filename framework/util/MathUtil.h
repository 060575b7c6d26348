// Small maths helpers of the game code, all in single precision: turning a point about a centre,
// wrapping angles, triangle pulses, linear interpolation over one or two spans, and a linear
// blend; and drawing a text with a drop shadow.
#pragma once

#include "framework/util/StringUtil.h"

#include <type_traits>

namespace Veze
{

// Turns (x, y) about (centerX, centerY); on a screen whose y axis points down a positive angle
// (radians) turns counter-clockwise.
void RotateXY(float& x, float& y, float centerX, float centerY, float angle);
// Wraps into 0 to 360; a negative multiple of 360 gives 360.
float GetCanonicalAngleDeg(float degrees);
// Wraps into 0 to 2 pi, the same way.
float GetCanonicalAngleRad(float radians);
// A triangle pulse: 0 at time 0, 1 at period, 0 again at twice the period, repeating. Negative
// times are not mirrored; a period below 1 (or a negative hold) gives 0.
float PulseVal(int time, int period);
// The same pulse after a rest of hold at 0 in every cycle.
float PulseVal(int time, int period, int hold);
// From from at time 0 to to at duration, to from then on (no clamping below 0).
float InterpValF(int time, int duration, float from, float to);
// From a to b over the first duration, then from b to c over the second, c from then on.
float InterpValF(int time, int firstDuration, int secondDuration, float a, float b, float c);
// weight x a + (1 - weight) x b.
float LinearCombineF(float weight, float a, float b);
// Float to int toward zero, saturating at the int range (NaN gives 0): for values that come from
// files, where a plain conversion could overflow.
int ToIntSaturated(float value);

// Draws the text in the packed shadow colour (0xAARRGGBB, an alpha of 0 meaning opaque) offset
// down and right, then in the context's own colour at (x, y); the context's colour is left as
// it was. Written over the context type so that it needs only GetColor, SetColor and DrawString
// of the drawing context (Graphics).
template <class Context>
void DrawStringWithShadow(Context& g, const VezeString& text, int x, int y, int shadowColor, int offset)
{
    const auto previous = g.GetColor();
    using ColorType = std::remove_cvref_t<decltype(previous)>;
    g.SetColor(ColorType(shadowColor));
    g.DrawString(text, x + offset, y + offset);
    g.SetColor(previous);
    g.DrawString(text, x, y);
}

} // namespace Veze
