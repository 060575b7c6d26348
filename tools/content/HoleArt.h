// The pictures of the board's holes, sized to where the holes draw them: the finale's five bins
// with their score planks, the planks' lit twins, the halo behind a plank and the glow of a bin a
// ball fell into, and the free-ball bucket's open mouth. A finale bin stands at the bottom of the
// field with its plank above it; every picture stays inside the field the board shows.
#pragma once

#include <cairo.h>

namespace Veze::Content
{

struct ImageSpec;

// The pieces, chosen by the spec's param.
enum HolePiece
{
    kFinaleBin = 1, // a finale bin, its open mouth along the top
    kBucketMouth,   // the free-ball bucket's open mouth, seen over its front
    kBonusPlank,    // a bin's score plank, the words in the label
    kBonusPlankLit, // the same plank lit, with the light around it
    kBonusHalo,     // the soft ring of light behind a plank
    kBonusGlow,     // the light over a bin a ball fell into, in the colour
};

// Sizes in pixels of the 1024 x 768 layout, where a board unit is 1.28 pixels. A finale bin is
// drawn centred 5 units above its hole's middle and ends 3 pixels above the field's bottom; its
// plank's top lies 45 units above the middle (50 for the middle-right bin), just above the bin.
// The lit plank and the halo are drawn 15 units higher than the plank: they reach as far round
// it on every side, so that they stand centred on it. The glow is drawn from 55 units above the
// hole's middle down to the field's bottom.
inline constexpr int kFinaleBinWidth = 160;
inline constexpr int kFinaleBinHeight = 30;
inline constexpr int kBonusPlankWidth = 128;
inline constexpr int kBonusPlankHeight = 36;
inline constexpr int kBonusLightMargin = 19;
inline constexpr int kBonusHaloWidth = 160;
inline constexpr int kBonusGlowWidth = 168;
inline constexpr int kBonusGlowHeight = 80;
// The free-ball bucket's mouth, as wide as the top of the bucket's front.
inline constexpr int kBucketMouthWidth = 118;
inline constexpr int kBucketMouthHeight = 16;

// Paints the spec's piece into the rectangle (x, y, w, h).
void PaintHolePiece(cairo_t* cr, const ImageSpec& spec, double x, double y, double w, double h);

} // namespace Veze::Content
