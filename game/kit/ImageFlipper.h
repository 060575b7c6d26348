// The card flip: a flat picture (the front, one image in one rectangle) turns about its vertical
// axis in perspective, shows its edge half-way and turns on to show a second image (the back),
// while its centre slides in a straight line and its size changes from the first rectangle to the
// second. It runs on update ticks and draws itself as a 16 x 16 mesh of textured triangles, so it
// needs no render target. The thumbnail dialog turns a thumbnail into its details panel with it.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VezeVector.h"

namespace Veze
{

class Graphics;
class Image;

// The point (x, y) at depth z seen from the eye at distance d, with texture fractions (u, v).
TriVertex Project2D(float x, float y, float z, float d, float u, float v);

class ImageFlipper
{
public:
    enum FlipDirection
    {
        // The right edge swings towards the viewer and over to the left.
        FLIP_FORWARD = 0,
        // The left edge swings towards the viewer and over to the right.
        FLIP_BACKWARD = 1,
    };

    // A flip of DURATION ticks from FROMIMAGE in FROMRECT to TOIMAGE in TORECT; replaces any flip
    // in progress. Neither image is owned.
    void StartFlip(Image* fromImage, const TRect<int>& fromRect, Image* toImage, const TRect<int>& toRect,
                   FlipDirection direction, int duration);
    // One tick.
    void Update();
    // Nothing until both images are set.
    void Draw(Graphics* g);
    // 100.0 when finished or never started.
    float GetPercentComplete() const;

    Image* mFromImage = nullptr;
    Image* mToImage = nullptr;
    TRect<int> mFromRect;
    TRect<int> mToRect;
    int mDuration = 0;
    int mElapsed = 0;
    FlipDirection mDirection = FLIP_FORWARD;
    // Centre of mToRect minus centre of mFromRect.
    VezeVector2 mTravel;
    // The card's centre now, from the centre of mFromRect.
    VezeVector2 mOffset;
};

} // namespace Veze
