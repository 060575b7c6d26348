// The background picture of a level (827 x 696, centred on the play area): a sky in the
// stage's colours with glows, stars or bubbles and layers of hills, kept soft so that the pegs
// stand out.
#pragma once

#include <cstdint>
#include <vector>

namespace Veze::Levels
{
struct LevelPlan;
}

namespace Veze::Content
{

inline constexpr int kBackgroundWidth = 827;
inline constexpr int kBackgroundHeight = 696;

// Whether the level's sky is a night sky (dark, with stars and a small moon) rather than a day's.
bool IsNight(const Levels::LevelPlan& plan);

// The light source's disc: its middle and radius in the picture's pixels.
struct BackgroundSun
{
    double mX = 0;
    double mY = 0;
    double mRadius = 0;
};
BackgroundSun SunOf(const Levels::LevelPlan& plan);

// Straight RGBA pixels, row by row.
std::vector<uint32_t> PaintLevelBackground(const Levels::LevelPlan& plan);

// The pixels as three bytes each, red, green and blue.
std::vector<uint8_t> RgbBytes(const std::vector<uint32_t>& rgba);

} // namespace Veze::Content
