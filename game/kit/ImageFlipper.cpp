// The card flip: the travel of the card's centre per tick and its perspective mesh.
#include "game/kit/ImageFlipper.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <cmath>
#include <numbers>

namespace Veze
{
namespace
{

constexpr int kGrid = 16;
constexpr float kEyeDistance = 800.0f;

TPoint<int> Centre(const TRect<int>& r)
{
    return TPoint<int>(r.mX + r.mWidth / 2, r.mY + r.mHeight / 2);
}

// Grid lines of a face LENGTH pixels long: kGrid equal integer steps, the last on the far edge.
void GridLines(int length, float (&lines)[kGrid + 1])
{
    for (int k = 0; k < kGrid; ++k)
        lines[k] = float((k * length) / kGrid);
    lines[kGrid] = float(length);
}

} // namespace

TriVertex Project2D(float x, float y, float z, float d, float u, float v)
{
    return TriVertex(x * d / z, y * d / z, u, v);
}

void ImageFlipper::StartFlip(Image* fromImage, const TRect<int>& fromRect, Image* toImage,
                             const TRect<int>& toRect, FlipDirection direction, int duration)
{
    mFromImage = fromImage;
    mFromRect = fromRect;
    mToImage = toImage;
    mToRect = toRect;
    mDirection = direction;
    mDuration = duration;
    mElapsed = 0;
    const TPoint<int> from = Centre(fromRect);
    const TPoint<int> to = Centre(toRect);
    mTravel = VezeVector2(float(to.mX - from.mX), float(to.mY - from.mY));
    // Until the first update the card sits at the end of its travel.
    mOffset = mTravel;
}

void ImageFlipper::Update()
{
    if (mElapsed < mDuration)
        ++mElapsed;
    // A flip of no length is finished where it is: nothing to divide by.
    if (mDuration <= 0)
        return;
    const float length = mTravel.Magnitude();
    if (length == 0.0f)
    {
        mOffset = VezeVector2();
        return;
    }
    mOffset = mTravel.Normalize() * length * (float(mElapsed) / float(mDuration));
}

float ImageFlipper::GetPercentComplete() const
{
    if (mDuration <= 0)
        return 100.0f;
    return 100.0f * float(mElapsed) / float(mDuration);
}

void ImageFlipper::Draw(Graphics* g)
{
    if (mFromImage == nullptr || mToImage == nullptr)
        return;
    // A flip of no length shows its end.
    const int elapsed = mDuration > 0 ? mElapsed : 1;
    const int duration = mDuration > 0 ? mDuration : 1;

    float angle = float(180.0 * elapsed / duration);
    const bool back = ((int(angle) + 90) / 180) % 2 == 1;
    if (mDirection == FLIP_BACKWARD)
        angle = 180.0f - angle;
    const float theta = angle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // The rotated card shows its reverse side; mirroring the texture makes the face read right.
    const bool mirror = back == (mDirection == FLIP_FORWARD);

    Image* image = back ? mToImage : mFromImage;
    const int imageW = image->GetWidth();
    const int imageH = image->GetHeight();
    if (imageW <= 0 || imageH <= 0)
        return;
    float xs[kGrid + 1];
    float ys[kGrid + 1];
    GridLines(imageW, xs);
    GridLines(imageH, ys);

    const float t = float(elapsed) / float(duration);
    const float w = t * float(mToRect.mWidth) + (1 - t) * float(mFromRect.mWidth);
    const float h = t * float(mToRect.mHeight) + (1 - t) * float(mFromRect.mHeight);
    const float sx = w / float(imageW);
    const float sy = h / float(imageH);
    const float halfW = float(imageW / 2);
    const float halfH = float(imageH / 2);

    const int cx = int(mOffset.x + float(mFromRect.mX) + float(mFromRect.mWidth / 2));
    const int cy = int(mOffset.y + float(mFromRect.mY) + float(mFromRect.mHeight / 2));
    g->Translate(cx, cy);

    TriVertex triangles[2 * kGrid * kGrid][3];
    int count = 0;
    const auto corner = [&](float x, float y, float u, float v)
    { return Project2D(x * c, y, kEyeDistance - x * s, kEyeDistance, u, v); };
    for (int j = 0; j < kGrid; ++j)
    {
        const float y0 = (ys[j] - halfH) * sy;
        const float y1 = (ys[j + 1] - halfH) * sy;
        const float v0 = ys[j] / float(imageH);
        const float v1 = ys[j + 1] / float(imageH);
        for (int i = 0; i < kGrid; ++i)
        {
            const float x0 = (xs[i] - halfW) * sx;
            const float x1 = (xs[i + 1] - halfW) * sx;
            float u0 = xs[i] / float(imageW);
            float u1 = xs[i + 1] / float(imageW);
            if (mirror)
            {
                u0 = 1 - u0;
                u1 = 1 - u1;
            }
            const TriVertex tl = corner(x0, y0, u0, v0);
            const TriVertex tr = corner(x1, y0, u1, v0);
            const TriVertex bl = corner(x0, y1, u0, v1);
            const TriVertex br = corner(x1, y1, u1, v1);
            triangles[count][0] = tl;
            triangles[count][1] = tr;
            triangles[count][2] = bl;
            ++count;
            triangles[count][0] = bl;
            triangles[count][1] = tr;
            triangles[count][2] = br;
            ++count;
        }
    }
    // One submission of the whole mesh draws what 512 single triangles would.
    g->DrawTrianglesTex(image, triangles, count);
    g->Translate(-cx, -cy);
}

} // namespace Veze
