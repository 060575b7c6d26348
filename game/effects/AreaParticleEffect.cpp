// The area particle effect: births along the emission curve, placement in the rectangle, its
// edge bands or the ellipse, motion and expiry by the scale curve's length, and drawing.
#include "game/effects/AreaParticleEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"

#include <cmath>

namespace Veze
{

namespace
{

// Only a starting capacity, not a limit: the list grows past it when more particles are alive.
constexpr int kReservedParticles = 256;

// The divisor is 2^31 - 1, so a draw of that size gives exactly 1.0.
double RandomFraction()
{
    return static_cast<double>(VisualRandom()) / 2147483647.0;
}

} // namespace

// The size, duration and image list are still empty afterwards, so nothing is born until the owner
// has set all three.
AreaParticleEffect::AreaParticleEffect()
{
    Reset();
}

AreaParticleEffect::~AreaParticleEffect()
{
    cleanup();
}

// Only the particles go. The emission count and the age stay, so an effect still in its run keeps
// emitting after this call alone.
void AreaParticleEffect::cleanup()
{
    for (ParticleData* p : mParticles)
        delete p;
    mParticles.clear();
}

void AreaParticleEffect::Reset()
{
    cleanup();
    // The owner has to add its image ids again after each reset.
    ClearParticleImageIds();
    mParticles.reserve(kReservedParticles);
    mEmitCurve.SetCurve("b+0,1,0,1,####J~###yyl4>        [####");
    mRadiusCurve.SetCurve("b+0,1,0,1,#3b;    n~###     3#@Tt");
    mScaleCurve.SetCurve("b+0,1,0.01,0.4,####    `i###     AM###");
    mAlphaCurve.SetCurve("b+0,1,0.01,0.4,f###    Y~###     G####");
    mCenter = VezeVector2(0, 0);
    mElliptic = false;
    mAdditive = false;
    mDuration = 0;
    // A negative band on either axis turns the edge placement off and the whole rectangle is used.
    mEdgeBandX = -1;
    mEdgeBandY = -1;
    mSpeedRangeX = 0;
    mSpeedRangeY = 0;
    mDensity = 0.00012;
    mAlpha = 1.0f;
    mEmitted = 0;
    mAge = 0;
}

bool AreaParticleEffect::CanGiveBirth() const
{
    // The sizes and bands are moduli of random draws and the image list is indexed by one.
    const bool bands = mEdgeBandX >= 0 && mEdgeBandY >= 0;
    return mWidth > 0 && mHeight > 0 && !mImageIds.empty() && (!bands || (mEdgeBandX > 0 && mEdgeBandY > 0));
}

bool AreaParticleEffect::Update()
{
    // With a duration of 200, age 50 gives 0.25. Without a duration the emission counts as
    // finished, and Update reports only whether particles remain.
    const double t = mDuration > 0 ? static_cast<double>(mAge) / mDuration : mEmitCurve.mInEnd;
    if (mDuration > 0 && CanGiveBirth())
    {
        // The total keeps its fraction between ticks, and a particle is born for each whole number
        // it passes. At 0.4 a tick it goes 0.4, 0.8, 1.2, so the first birth falls on the third
        // tick.
        const int before = static_cast<int>(mEmitted);
        // The density is births per square pixel and tick at a curve output of 1: 800 by 600 at
        // 0.00012 makes 57.6.
        const double rate = static_cast<double>(mWidth * mHeight) * mDensity * (mElliptic ? 1.5 : 1.0);
        mEmitted += mEmitCurve.GetOutVal(t) * rate;
        for (int i = before; i < static_cast<int>(mEmitted); ++i)
            GiveBirth();
    }

    // Running backwards means the particle moved into a hole has already had its step this tick.
    // Particles born above get their first step here as well.
    for (size_t i = mParticles.size(); i-- > 0;)
    {
        ParticleData* p = mParticles[i];
        ++p->mAge;
        // The curves take age in hundredths of a tick count: with an end of 0.5 a particle lives
        // through tick 50 and is deleted on tick 51.
        if (static_cast<float>(p->mAge) / 100.0f <= mScaleCurve.mInEnd)
        {
            p->mVelY += p->mAccelY;
            p->mX += p->mVelX;
            p->mY += p->mVelY;
            continue;
        }
        // The last particle fills the hole: cheap, and it changes the drawing order.
        delete p;
        mParticles[i] = mParticles.back();
        mParticles.pop_back();
    }
    ++mAge;
    return t < mEmitCurve.mInEnd || !mParticles.empty();
}

void AreaParticleEffect::GiveBirth()
{
    auto* p = new ParticleData();
    if (mElliptic)
        PlaceInEllipse(*p);
    else
        PlaceInRectangle(*p);
    const auto index = static_cast<unsigned long>(VisualRandom()) % mImageIds.size();
    p->mImage = GetImageById(mImageIds[index]);
    // A range of 0 leaves the speed at 0 and avoids a modulus by zero. With a range of 500 a
    // remainder of 499 becomes 249, or 0.249 pixels a tick.
    if (mSpeedRangeX != 0)
        p->mVelX = static_cast<float>((VisualRandom() % mSpeedRangeX - mSpeedRangeX / 2) * 0.001);
    if (mSpeedRangeY != 0)
        p->mVelY = static_cast<float>((VisualRandom() % mSpeedRangeY - mSpeedRangeY / 2) * 0.001);
    p->mColor = 0xFFFFFF;
    p->mAccelY = 0;
    mParticles.push_back(p);
}

void AreaParticleEffect::PlaceInRectangle(ParticleData& p)
{
    p.mX = mCenter.x + static_cast<float>(VisualRandom() % mWidth) - static_cast<float>(mWidth) / 2;
    p.mY = mCenter.y + static_cast<float>(VisualRandom() % mHeight) - static_cast<float>(mHeight) / 2;
    if (mEdgeBandX < 0 || mEdgeBandY < 0)
        return;
    // Two even draws pick the axis and then the side. Only the picked coordinate is replaced; the
    // other keeps its place along the full edge. With centre 400, width 200 and band 10, the right
    // side gives x from 491 to 500.
    if (VisualRandom() % 2 == 0)
    {
        if (VisualRandom() % 2 == 0)
            p.mX = (mCenter.x + static_cast<float>(mWidth / 2)) -
                   static_cast<float>(VisualRandom() % mEdgeBandX);
        else
            p.mX = (mCenter.x - static_cast<float>(mWidth / 2)) +
                   static_cast<float>(VisualRandom() % mEdgeBandX);
    }
    else
    {
        if (VisualRandom() % 2 == 0)
            p.mY = (mCenter.y + static_cast<float>(mHeight / 2)) -
                   static_cast<float>(VisualRandom() % mEdgeBandY);
        else
            p.mY = (mCenter.y - static_cast<float>(mHeight / 2)) +
                   static_cast<float>(VisualRandom() % mEdgeBandY);
    }
}

void AreaParticleEffect::PlaceInEllipse(ParticleData& p)
{
    // A negative radius lands on the far side of the centre, so an output of 0.5 is the centre.
    const float r = static_cast<float>(mRadiusCurve.GetOutVal(RandomFraction()) * mWidth) -
                    static_cast<float>(mWidth) / 2;
    const auto angle = static_cast<float>(RandomFraction() * 3.1415927 * 2);
    p.mX = static_cast<float>(mCenter.x + r * std::cos(angle));
    // The radius is measured in widths, so the vertical part is scaled to the height: in an area
    // 200 by 100 an offset of 80 becomes 40. The width can't be 0 here because CanGiveBirth has
    // checked it.
    p.mY = static_cast<float>(mCenter.y + static_cast<double>(r * std::sin(angle)) * mHeight / mWidth);
}

void AreaParticleEffect::DrawOverlay(Graphics* g)
{
    for (const ParticleData* p : mParticles)
    {
        if (p->mImage == nullptr)
            continue;
        g->SetColorizeImages(true);
        if (mAdditive)
            g->SetDrawMode(1);
        // The same scale as the expiry test in Update, so the scale curve's end is also the last
        // age drawn.
        const double age = static_cast<float>(p->mAge) / 100.0f;
        const auto s = static_cast<float>(mScaleCurve.GetOutVal(age));
        const double a = mAlphaCurve.GetOutVal(age);
        // An effect alpha of 0.5 and a curve output of 0.5 give 63. The clamp keeps outputs beyond
        // 0 to 1 within a colour byte.
        g->SetColor(Color(p->mColor, ClampRange(static_cast<int>(mAlpha * a * 255), 0, 255)));
        Transform t;
        t.Scale(s, s);
        g->DrawImageTransform(p->mImage, t, p->mX, p->mY);
        // Draw mode, colour and colorizing are put back after each particle, so nothing leaks into
        // what is drawn next.
        g->SetDrawMode(0);
        g->SetColor(Color(0xFFFFFFFF));
        g->SetColorizeImages(false);
    }
}

} // namespace Veze
