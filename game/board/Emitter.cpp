// The particle emitter: the pool, the emission step with its rate curve and run-ahead, particle
// placement in a rectangle or an ellipse, the particles' motion and drawing, trigger and sleep,
// the named properties and the record.
#include "game/board/Emitter.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/DataSync.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VezeMatrix3.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/MTRand.h"
#include "framework/util/MathUtil.h"
#include "game/kit/EllipseDraw.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Veze
{

namespace
{

constexpr double kPi = 3.141592653589793;
// The longest run-ahead of a level's emitter: 200 seconds of ticks.
constexpr int kMaxRunAheadSteps = 20000;

PhysObj* MakeEmitter()
{
    return new Emitter();
}

// The comma expression runs the registration during static initialisation and yields true, which
// gives the constant something to hold.
const bool gEmitterRegistered = (PhysObj::RegisterClass(CLASS_EMITTER, &MakeEmitter), true);

// A curve's value over the particle's life; a dead-on-arrival particle reads its end.
double LifeFraction(const GameParticle& p)
{
    return p.mLife > 0 ? static_cast<double>(p.mAge) / p.mLife : 1.0;
}

} // namespace

Emitter::RandomFunc Emitter::mRandom = &Rand;

Emitter::Emitter()
{
    (void)gEmitterRegistered;
    mKind = KIND_EMITTER;
    // The record and the named properties save and edit the curves' own strings.
    for (CurvedVal* curve : {&mRate, &mDistrib, &mAlpha, &mScale, &mScaleVel, &mColorR, &mColorG, &mColorB,
                             &mRotation, &mRotationVel, &mVelX, &mVelY, &mPosX, &mPosY})
        curve->mKeepText = true;
    mRate = 0.1;
    mDistrib = 1.0;
    mAlpha = 1.0;
    mScale = 1.0;
    mScaleVel = 0.0;
    mColorR = 1.0;
    mColorG = 1.0;
    mColorB = 1.0;
    mRotation = 0.0;
    mRotationVel = 0.0;
    mVelX = 0.0;
    mVelY = 0.0;
    mPosX = 0.0;
    mPosY = 0.0;
    ApplyRateMode();
    SetMaxParticles(100);
    // SetSize centres the bounds on the default mEmitPos of 300, 200, so the SetPos after it moves
    // by zero. Both are virtual, but inside this constructor Emitter's own versions run, even for
    // a derived class.
    SetSize(150, 150);
    SetPos(300, 200);
}

Emitter::~Emitter()
{
    // The pool owns its idle particles as well as the live ones, so the loop covers the whole
    // vector and not just up to mLastParticle.
    for (GameParticle* particle : mParticles)
        delete particle;
}

int Emitter::GetClass() const
{
    return CLASS_EMITTER;
}

double Emitter::RandomFraction() const
{
    // Both ends are possible: a draw of 0 gives 0.0 and the largest draw, 2147483647, gives
    // exactly 1.0.
    return mRandom() / 2147483647.0;
}

// Copies the looping flag into the rate curve's mode. Changing mRateIsLooping has no effect on the
// curve until this runs again.
void Emitter::ApplyRateMode()
{
    mRate.SetMode(mRateIsLooping ? CurvedVal::kRangeWrap : CurvedVal::kRangeClamp);
}

// Live particles fill slots 0 to mLastParticle and idle ones follow. Shrinking deletes from the
// back, so idle particles go first. Cutting a pool with 60 live particles to 40 deletes the last
// 20 live ones and moves mLastParticle from 59 to 39; a count of 0 leaves it at -1.
void Emitter::SetMaxParticles(int count)
{
    // Pool sizes come from level files and properties: a negative or huge size would allocate
    // without bound.
    count = ClampRange(count, 0, kMaxPool);
    if (count == mMaxParticles)
        return;
    while (static_cast<int>(mParticles.size()) < count)
        mParticles.push_back(new GameParticle(this));
    while (static_cast<int>(mParticles.size()) > count)
    {
        delete mParticles.back();
        mParticles.pop_back();
    }
    mMaxParticles = count;
    mLastParticle = std::min(mLastParticle, count - 1);
}

void Emitter::SetSize(int width, int height)
{
    // The spawn area divides by its width and height: keep both at least 1.
    width = ClampRange(width, 1, kMaxSize);
    height = ClampRange(height, 1, kMaxSize);
    mWidth = width;
    mHeight = height;
    // The bounds are centred on the emitter: a width of 150 at x 300 spans 225 to 375.
    mMinX = mEmitPos.x - static_cast<float>(width) / 2;
    mMaxX = mEmitPos.x + static_cast<float>(width) / 2;
    mMinY = mEmitPos.y - static_cast<float>(height) / 2;
    mMaxY = mEmitPos.y + static_cast<float>(height) / 2;
}

void Emitter::Translate(float dx, float dy)
{
    mEmitPos.x += dx;
    mEmitPos.y += dy;
    PhysObj::Translate(dx, dy);
}

void Emitter::SetPos(float x, float y)
{
    // Expressed as a move by the difference, so that Translate stays the one place that shifts
    // mEmitPos together with the base object.
    Translate(x - mEmitPos.x, y - mEmitPos.y);
}

void Emitter::SetVelocity(float vx, float vy)
{
    mEmitVel = VezeVector2(vx, vy);
}

// mTriggerSleep decides the direction: true puts the emitter to sleep, false wakes it and restarts
// the rate curve from 0. Particles already in flight carry on either way, since UpdateSingle moves
// them even during sleep.
void Emitter::Trigger()
{
    mSleeping = mTriggerSleep;
    if (!mSleeping)
        mRate.SetInVal(0);
}

void Emitter::Update()
{
    PhysObj::Update();
    // The run-ahead waits until the emitter is awake and is then spent once. With the defaults,
    // 100 times a rate of 1.0 gives 100 extra steps before the regular one below.
    if (!mSleeping && mFastForwardLeft > 0)
    {
        // Both factors come from level files: the run-ahead is bounded.
        const float wanted = static_cast<float>(mFastForwardLeft) * mHardwareRate;
        // The bound is checked in float, before the cast, because an oversized float does not
        // convert to int in a defined way. Negative products give no steps.
        const int steps = wanted > static_cast<float>(kMaxRunAheadSteps) ? kMaxRunAheadSteps
                                                                         : static_cast<int>(wanted > 0 ? wanted : 0);
        for (int i = 0; i < steps; ++i)
            UpdateSingle();
        mFastForwardLeft = 0;
    }
    UpdateSingle();
}

void Emitter::UpdateSingle()
{
    if (!mSleeping)
    {
        // mEmitAccum is a running total that is not drawn down; each whole number it crosses owes
        // one particle. Going from 2.95 to 3.05 takes the whole part from 2 to 3 and spawns one.
        int owed = ToIntSaturated(mEmitAccum);
        // The rate is read before the curve steps, so a freshly triggered emitter uses the curve's
        // value at 0 on its first tick.
        const double rate = mRate.GetOutVal();
        mRate.IncInVal();
        const double extra = RandomFraction() * mRandRate;
        mEmitAccum =
            static_cast<float>(mEmitAccum + (rate + extra) * (mCircular ? 1.33 : 1.0) * mHardwareRate);
        while (owed < ToIntSaturated(mEmitAccum))
        {
            GameParticle* particle = CreateParticle();
            // With the pool full or no image, the particles still owed are dropped, not postponed:
            // the next tick counts from the new total.
            if (particle == nullptr)
                break;
            PlaceParticle(particle);
            ++owed;
        }
    }
    UpdateParticles();
}

void Emitter::UpdateParticles()
{
    // Death swaps the last live particle into the slot, which is then updated in its turn.
    int i = 0;
    while (i <= mLastParticle)
    {
        if (!mParticles[i]->Update())
        {
            // A swap, not an overwrite, keeps the dead particle in the pool for reuse. It also
            // means the live particles do not stay in order of age.
            std::swap(mParticles[i], mParticles[mLastParticle]);
            --mLastParticle;
        }
        else
        {
            ++i;
        }
    }
}

void Emitter::PlaceParticle(GameParticle* particle)
{
    // Attached particles are stored relative to the emitter, and Draw adds its position back, so
    // they follow it. Detached ones store board positions and stay behind when it moves. Both
    // places must agree on this.
    const float baseX = mAttached ? 0 : GetXPos();
    const float baseY = mAttached ? 0 : GetYPos();
    particle->mX = baseX;
    particle->mY = baseY;
    if (!mRandomStart)
        return;
    // A constant distribution of exactly 1 means plain uniform placement; any other constant or a
    // curve reshapes it.
    const bool shaped = !mDistrib.IsLinear() || mDistrib.GetOutVal() != 1.0;
    if (!mCircular)
    {
        // One factor scales both axes, so it pulls the point straight towards the centre without
        // changing its direction.
        const double s = shaped ? mDistrib.GetOutVal(RandomFraction()) : 1.0;
        // For a width of 150 the remainder is 0 to 149, so the offset runs from -75 to 74.
        // SetSize's minimum of 1 keeps the modulo from dividing by zero.
        const int rx = mRandom() % mWidth - mWidth / 2;
        const int ry = mRandom() % mHeight - mHeight / 2;
        particle->mX = static_cast<float>(baseX + s * rx);
        particle->mY = static_cast<float>(baseY + s * ry);
        return;
    }
    double rho = 0;
    if (shaped)
    {
        const double m0 = mDistrib.mOutStart;
        const double m1 = mDistrib.mOutEnd;
        rho = (m0 + (m1 - m0) * mDistrib.GetOutVal(RandomFraction())) * mWidth - mWidth / 2.0;
    }
    else
    {
        // The distance is signed: a width of 150 gives -75 to 75, and a negative one lands on the
        // opposite side of the chosen angle.
        rho = RandomFraction() * mWidth - mWidth / 2.0;
    }
    const double theta = RandomFraction() * 2 * kPi;
    particle->mX = static_cast<float>(baseX + rho * std::cos(theta) * mWidth / mHeight);
    particle->mY = static_cast<float>(baseY + rho * std::sin(theta) * mHeight / mWidth);
}

bool Emitter::LoadParticleImage()
{
    // The first image loaded is kept, so a later change of mParticleImageName has no effect while
    // mParticleImage is set. A failed load is tried again for the next particle.
    if (mParticleImage != nullptr)
        return true;
    // Drops any directory part, with either kind of slash: "images/game/feverglowstar" becomes
    // "feverglowstar".
    const size_t slash = mParticleImageName.find_last_of("/\\");
    if (slash != std::string::npos)
        mParticleImageName = mParticleImageName.substr(slash + 1);
    // The name comes from a level file: only a plain file name inside the emitter folder.
    if (mParticleImageName.empty() || mParticleImageName == "." || mParticleImageName == ".." ||
        mParticleImageName.find('\0') != std::string::npos)
        return false;
    ImageMgr* imageMgr = GetImageMgr();
    if (imageMgr == nullptr)
        return false;
    const std::string path =
        GetResourceDir() + "images/" + VezeAppBase::mResPathPrefix + "emitters/" + mParticleImageName;
    mParticleImage = imageMgr->GetImage(path, &mImageCached, true);
    return mParticleImage != nullptr;
}

// Revives the first idle slot instead of allocating. The slot still holds its previous particle's
// values, so a new per-particle field must be reset here too; the position is left to
// PlaceParticle.
GameParticle* Emitter::CreateParticle()
{
    if (mLastParticle + 1 >= static_cast<int>(mParticles.size()))
        return nullptr;
    // Checked before the slot is claimed, so a failed load leaves the live count unchanged.
    if (!LoadParticleImage())
        return nullptr;

    const int index = mLastParticle + 1;
    mPeakParticles = std::max(mPeakParticles, index);
    ++mLastParticle;
    GameParticle* p = mParticles[index];
    // Settings are in seconds and ages in ticks, 100 to the second: the defaults give a life of 75
    // ticks, a fade-in of 10 and a fade-out starting at tick 50.
    p->mFadeOutAt = static_cast<int>(mAlphaFadeAt * 100);
    p->mFadeInTime = static_cast<int>(mAlphaInto * 100);
    p->mLife = static_cast<int>(mDuration * 100);
    p->mOrientToVel = mOrientRotToVel;
    p->mAge = 0;
    p->mScaleOffset = static_cast<float>(RandomFraction() * mScaleRand);
    p->mRot = static_cast<float>(RandomFraction() * mRotationRand / 180 * kPi);
    p->mSpiralCount = mSpiralCount;
    // Without a spiral, the radius and phase keep old values, which is harmless because Draw tests
    // mSpiralCount first. With one, an area of 150 by 150 gives a radius of 75.
    if (mSpiralCount != 0)
    {
        p->mSpiralRadius = (mWidth + mHeight) / 4;
        p->mSpiralPhase = static_cast<float>(RandomFraction());
    }
    // The random part runs from 0 to the setting, not to both sides of zero; a negative setting
    // reverses the direction.
    p->mSpeedX = static_cast<float>(RandomFraction() * mVelXRand);
    p->mSpeedY = static_cast<float>(RandomFraction() * mVelYRand);
    p->mAccelX = mAccX;
    p->mAccelY = mParticleGravity;
    // Polar motion is added on top of the x and y settings. Speed and acceleration share one
    // angle, and only the speed and the angle have a random part.
    if (mPolarVel != 0 || mPolarVelRand != 0 || mPolarAcc != 0)
    {
        const float speed = static_cast<float>(mPolarVel + RandomFraction() * mPolarVelRand);
        const float angle =
            static_cast<float>(mVelRot / 180 * kPi + RandomFraction() * mVelRotRand / 180 * kPi);
        p->mSpeedX += speed * std::cos(angle);
        p->mSpeedY += speed * std::sin(angle);
        p->mAccelX += mPolarAcc * std::cos(angle);
        p->mAccelY += mPolarAcc * std::sin(angle);
    }
    p->mImage = mParticleImage;
    return p;
}

bool GameParticle::Update()
{
    ++mAge;
    const double t = LifeFraction(*this);
    const Emitter& e = *mEmitter;
    mRot = static_cast<float>(mRot + e.mRotationVel.GetOutVal(t) / 180 * kPi);
    // The curve's velocity applies to this tick only, while mSpeedX and mSpeedY build up. They are
    // used before the acceleration is added, so the first tick moves at the starting speed.
    mX = static_cast<float>(mX + (e.mVelX.GetOutVal(t) + mSpeedX));
    mY = static_cast<float>(mY + (e.mVelY.GetOutVal(t) + mSpeedY));
    mSpeedX += mAccelX;
    mSpeedY += mAccelY;
    const float v = static_cast<float>(e.mScaleVel.GetOutVal(t));
    if (v != 0)
    {
        mScaleOffset += v;
        // Tests the accumulated offset alone, not the final scale. Setting the age to the full
        // life makes the return below report death.
        if (mScaleOffset <= 0)
            mAge = mLife;
    }
    // With a life of 75, ages 1 to 74 survive and the 75th update ends the particle.
    return mAge < mLife;
}

void GameParticle::Draw(Graphics* g, int ox, int oy)
{
    if (mImage == nullptr)
        return;
    const Emitter& e = *mEmitter;
    const double t = LifeFraction(*this);

    double a = e.mAlpha.GetOutVal(t);
    // Fade-in wins while it lasts: age 5 of 10 halves the alpha. Fading out from tick 50 of a
    // 75-tick life, age 60 gives 1 - 10/25 = 0.6. Requiring mLife above mFadeOutAt keeps that
    // divisor from being zero.
    if (mFadeInTime >= 1 && mAge < mFadeInTime)
        a = static_cast<double>(mAge) / mFadeInTime * a;
    else if (mFadeOutAt >= 0 && mFadeOutAt <= mAge && mLife > mFadeOutAt)
        a = a * (1 - static_cast<double>(mAge - mFadeOutAt) / (mLife - mFadeOutAt));

    const int r = static_cast<int>(e.mColorR.GetOutVal(t) * 255);
    const int gr = static_cast<int>(e.mColorG.GetOutVal(t) * 255);
    const int b = static_cast<int>(e.mColorB.GetOutVal(t) * 255);
    // The channels are packed by addition, which relies on each colour curve staying within 0 to
    // 1. Three values of 1.0 make 0xFFFFFF, which at alpha 1 needs no tinting.
    const int packed = r * 65536 + gr * 256 + b;
    const bool colourised = a != 1 || packed != 0xFFFFFF;
    if (colourised)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(packed, static_cast<int>(std::clamp(a, 0.0, 1.0) * 255)));
    }

    float px = static_cast<float>(e.mPosX.GetOutVal(t) + ox + mX);
    float py = static_cast<float>(e.mPosY.GetOutVal(t) + oy + mY);
    double dx = 0;
    double dy = 0;
    if (mSpiralCount != 0 && mLife > 0)
    {
        double f = mAge + static_cast<double>(0.8f);
        // Removes whole lifetimes so that f stays within one life. The spiral then closes in on
        // the particle's path as it ages: with a life of 75 and a radius of 75, age 10 gives f
        // 10.8 and a radius of 64.2. The offset is recomputed for each draw and not stored in mX
        // or mY.
        f -= mLife * (static_cast<int>(f) / mLife);
        const double turn = f / mLife * mSpiralCount;
        const double radius = (mLife - f) / mLife * mSpiralRadius;
        dx = radius * std::cos(2 * kPi * (turn + mSpiralPhase));
        dy = radius * std::sin(2 * kPi * (turn + mSpiralPhase));
        px = static_cast<float>(px + dx);
        py = static_cast<float>(py + dy);
    }

    double rot = e.mRotation.GetOutVal(t) / 180 * kPi + mRot;
    const float sc = static_cast<float>(e.mScale.GetOutVal(t) + mScaleOffset);
    const float w = static_cast<float>(mImage->GetWidth());
    const float h = static_cast<float>(mImage->GetHeight());
    if (rot != 0 || mOrientToVel)
    {
        if (mOrientToVel)
        {
            const double vx = e.mVelX.GetOutVal(t) + mSpeedX + dx;
            const double vy = e.mVelY.GetOutVal(t) + mSpeedY + dy;
            if (vx != 0)
            {
                // The angle is measured from the positive y axis. atan covers only half a circle,
                // so pi is added for negative vy: velocity 3, 3 gives 45 degrees and 3, -3 gives
                // -45 + 180 = 135. A zero vy is handled apart to avoid the division.
                rot += vy != 0 ? std::atan(vx / vy) : std::copysign(kPi / 2, vx);
                if (vy < 0)
                    rot += kPi;
            }
        }
        VezeTransform2D transform;
        transform.Scale(sc, sc);
        transform.RotateRad(static_cast<float>(rot));
        // The matrix acts about the image's middle, which lands half an image up and left of the
        // particle: rotated particles sit where their levels were designed to show them.
        g->DrawImageMatrix(mImage, transform, BoardToScreen(px) - w / 2, BoardToScreen(py) - h / 2);
    }
    else
    {
        // The size is cut to whole pixels first and the centring uses that result, so the image is
        // centred by the size actually drawn.
        const int sw = static_cast<int>(w * sc);
        const int sh = static_cast<int>(h * sc);
        g->DrawImage(mImage, static_cast<int>(BoardToScreen(px) - sw / 2),
                     static_cast<int>(BoardToScreen(py) - sh / 2), sw, sh);
    }

    if (colourised)
    {
        // Puts the shared drawing state back, so the tint does not leak into the next particle,
        // which sets a colour only if it needs one.
        g->SetColorizeImages(false);
        g->SetColor(Color(0xFFFFFFFF));
    }
}

void Emitter::Draw(Graphics* g)
{
    if (mOutlineColor != 0)
    {
        const int x = static_cast<int>(mEmitPos.x);
        const int y = static_cast<int>(mEmitPos.y);
        g->SetColor(Color(static_cast<int>(mOutlineColor)));
        if (!mCircular)
        {
            const int x0 = x - mWidth / 2;
            const int y0 = y - mHeight / 2;
            // Three nested rectangles make a border three pixels thick: each is inset by one more
            // pixel and is two smaller, such as 150, 148 and 146.
            for (int i = 0; i < 3; ++i)
                g->DrawRect(x0 + i, y0 + i, mWidth - 2 * i, mHeight - 2 * i);
            g->SetColor(Color(0));
            g->DrawRect(x0 - 1, y0 - 1, mWidth + 2, mHeight + 2);
        }
        else
        {
            DrawEllipse(g, x, y, static_cast<int>(mWidth / 2.0), static_cast<int>(mHeight / 2.0), 5, 32);
        }
        // The editor's counts beside the area, in board units used as pixels.
        g->SetColor(Color(0xFFFFFFFF));
        g->SetFont(FONT_PLAIN);
        g->DrawString(StrFormat(L"%d particles", mLastParticle + 1), x + mWidth / 2 + 15, y);
        g->DrawString(StrFormat(L"(%d peak)", mPeakParticles), x + mWidth / 2 + 15, y + 15);
    }

    if (mAdditive)
        g->SetDrawMode(1);
    // The counterpart of PlaceParticle: only attached particles need the emitter's position added,
    // as detached ones already hold board positions.
    const int ox = mAttached ? static_cast<int>(GetXPos()) : 0;
    const int oy = mAttached ? static_cast<int>(GetYPos()) : 0;
    for (int i = 0; i <= mLastParticle; ++i)
        mParticles[i]->Draw(g, ox, oy);
    g->SetColorizeImages(false);
    g->SetColor(Color(0xFFFFFFFF));
    if (mAdditive)
        g->SetDrawMode(0);
}

void Emitter::DrawLight(Graphics* g)
{
    PhysObj::DrawLight(g);
}

void Emitter::EditDrawOutline(Graphics* g)
{
    // The frame sits 3 units outside the bounds on each side, hence the 6 added to each size:
    // bounds of 225 to 375 give a left edge of 222 and a width of 156.
    g->DrawRect(static_cast<int>(mMinX) - 3, static_cast<int>(mMinY) - 3, static_cast<int>(mMaxX - mMinX) + 6,
                static_cast<int>(mMaxY - mMinY) + 6);
}

} // namespace Veze
