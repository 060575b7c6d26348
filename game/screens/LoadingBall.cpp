// The ball that closes the loading screen's intro: it drops onto the resting logo, bounces once
// with a zid-hit sound and flies out to the right, trailing sparks that drift toward its path.
#include "framework/graphics/Graphics.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/screens/LoadingScreen.h"

#include <cmath>
#include <cstdlib>

namespace Veze
{
namespace
{

// Distances are in scene units, 600 to the display height, and speeds are per update tick, so a
// different tick rate would change the flight's timing.
constexpr float kGravity = 0.2f;
constexpr float kBounceY = 170.0f;
constexpr float kBounceDamping = -0.75f;
constexpr float kGoneX = 860.0f;
constexpr float kSparkEndX = 840.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kRowSpacing = 4.3f;
constexpr float kSparkSpeed = -0.071f;
constexpr int kAlphaStep = 6;
constexpr float kTurn = 0.015f;

} // namespace

// Restarts the flight from any state; sparks already in mParticles are left to fade on their own.
void LoadingScreen::DoBallBounce()
{
    mBallState = kBallFalling;
    mBallPos = VezeVector2(205.0f, -20.0f);
    mBallVel = VezeVector2(4.5f, 0.0f);
    mBounceTicks = 0;
}

void LoadingScreen::UpdateBall()
{
    if (mBallState != kBallFalling && mBallState != kBallBounced)
        return;
    mBallVel.y += kGravity;
    mBallPos.x += mBallVel.x;
    mBallPos.y += mBallVel.y;
    // From DoBallBounce() the ball passes 170 on tick 44, at y 178, and its speed of 8.8 down
    // becomes 6.6 up. The state test is needed because the next tick still has y at 171.6, where a
    // second reversal would send it down again.
    if (mBallPos.y > kBounceY && mBallState == kBallFalling)
    {
        mBounceTicks = 1;
        mBallState = kBallBounced;
        mBallVel.y *= kBounceDamping;
        if (SOUND_PEGHIT_LOW >= 0)
            mApp.PlaySample(SOUND_PEGHIT_LOW);
    }
    else if (mBallPos.x > kGoneX)
    {
        mBallState = kBallGone;
    }
    if (mBallPos.x < kSparkEndX)
        SpawnParticles();
    MarkDirty();
}

void LoadingScreen::SpawnParticles()
{
    const float heading =
        static_cast<float>(std::atan2(static_cast<double>(mBallVel.y), static_cast<double>(mBallVel.x)));
    // The sparks form a row square to the flight: spark i starts 4.3 * i units from the ball, plus
    // a jitter of -15 to 14 on each axis, and its velocity points back toward the middle of the
    // row.
    const float across = heading + kHalfPi;
    const double c = std::cos(static_cast<double>(across));
    const double s = std::sin(static_cast<double>(across));
    for (int i = LOADING_SPAWN_PARTICLES_START; i <= LOADING_SPAWN_PARTICLES_END; ++i)
    {
        TrailParticle spark;
        spark.mX = static_cast<float>(mBallPos.x + c * kRowSpacing * i + (::random() % 30) - 15);
        spark.mY = static_cast<float>(mBallPos.y + s * kRowSpacing * i + (::random() % 30) - 15);
        spark.mAlpha = 255;
        spark.mVX = static_cast<float>(c * kSparkSpeed * i);
        spark.mVY = static_cast<float>(s * kSparkSpeed * i);
        spark.mPositiveSide = i >= 1;
        spark.mHeading = heading;
        mParticles.push_back(spark);
    }
}

void LoadingScreen::UpdateParticles()
{
    const double cosTurn = std::cos(static_cast<double>(kTurn));
    const double sinTurn = std::sin(static_cast<double>(kTurn));
    size_t i = 0;
    while (i < mParticles.size())
    {
        TrailParticle& spark = mParticles[i];
        spark.mAlpha -= kAlphaStep;
        // Alpha falls from 255 by 6 a tick, so a spark is last seen at 3 after 42 updates and is
        // removed on the 43rd.
        if (spark.mAlpha < 1)
        {
            // The last spark fills the hole and is handled in this pass as well.
            spark = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        const float speed2 = spark.mVY * spark.mVY + spark.mVX * spark.mVX;
        // A spark without sideways speed is carried 0.75 units a tick along the heading; the push
        // shrinks as that speed grows and reaches zero at 0.5.
        const float push = 3.0f * (0.25f - speed2);
        spark.mY =
            static_cast<float>(spark.mY + spark.mVY + push * std::sin(static_cast<double>(spark.mHeading)));
        spark.mX =
            static_cast<float>(spark.mX + spark.mVX + push * std::cos(static_cast<double>(spark.mHeading)));
        // The opposite signs turn both sides of the row backward from the heading, by 0.015
        // radians a tick. A pure rotation keeps the speed, so the push above stays steady too.
        const double sign = spark.mPositiveSide ? 1.0 : -1.0;
        const double vx = spark.mVX;
        const double vy = spark.mVY;
        spark.mVX = static_cast<float>(vx * cosTurn + vy * sign * sinTurn);
        spark.mVY = static_cast<float>(vy * cosTurn - vx * sign * sinTurn);
        ++i;
    }
}

void LoadingScreen::DrawParticles(Graphics* g)
{
    g->SetDrawMode(1);
    const double scale = gPhysicalDisplayHeight / 600.0;
    for (const TrailParticle& spark : mParticles)
    {
        // New colours and sizes are drawn every frame, which makes the sparks twinkle.
        const int r = static_cast<int>(::random() % 128);
        const int gr = static_cast<int>(::random() % 128);
        const int b = static_cast<int>(::random() % 128);
        g->SetColor(Color(r, gr, b, spark.mAlpha));
        const int x = static_cast<int>(spark.mX * scale - 1 + LOADING_PARTICLE_TRAIL_OFFSET_X);
        const int y = static_cast<int>(spark.mY * scale - 1);
        const int w = 1 + static_cast<int>(::random() % 2);
        const int h = 1 + static_cast<int>(::random() % 2);
        g->FillRect(x, y, w, h);
    }
    g->SetDrawMode(0);
}

} // namespace Veze
