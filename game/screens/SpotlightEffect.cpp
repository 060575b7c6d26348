/*
 * Darkens the screen around a spotlight that wanders along a looping path and then glides to a
 * target. Start runs the whole course, in which Update moves from searching through slowing and
 * seeking to a pause; Seek skips straight to the glide, and Finish fades the darkness out. Update
 * must run once per tick, as all timing is counted in calls. It alone moves the light along, while
 * Draw just reads the position and the tick counts.
 */
#include "game/screens/SpotlightEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"

#include <cmath>

namespace Veze
{

namespace
{

// Ticks are 10 ms; the curves' inputs are seconds.
constexpr double kTicksPerSecond = 100.0;
// The light keeps searching while it is this close to its target, so that the glide is seen.
constexpr float kMinSeekDistance = 200.0f;
// The wandering slows to a stop over 25 ticks, then the light stands still until the count passes
// 30 and the glide begins.
constexpr int kSlowingTicks = 25;
constexpr int kSlowingEnd = 30;
constexpr double kSearchPeriod = 150.0;

} // namespace

SpotlightEffect::SpotlightEffect()
{
    Reset();
}

// Also puts the total tick count back to 0, which makes the darkness fade in afresh after Start.
void SpotlightEffect::Reset()
{
    mFadeCurve.SetCurve("b+0,1,0.01,0.5,####         ~g###");
    mSearchXCurve.SetCurve("b+-1,1,0.01,1.5,P5aD  P~###     #####  PPc?9");
    mSearchYCurve.SetCurve("b+-1,1,0.01,1.5,P71r :~###  O####  Q~###  O#### :Pe>k");
    mSeekCurve.SetCurve("b+0,1,0.01,1,####         ~~###");
    mSearchPhase = 0;
    mTotalTicks = 0;
    SetState(STATE_OFF);
    mPos = VezeVector2(static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(SCREEN_HEIGHT / 2));
}

void SpotlightEffect::Start(const VezeVector2& target)
{
    Reset();
    mTarget = target;
    SetState(STATE_SEARCH);
}

// Keeps the position and the total tick count, so the light leaves from where it is and the
// fade-in does not start over.
void SpotlightEffect::Seek(const VezeVector2& target)
{
    mTarget = target;
    SetState(STATE_SEEK);
}

void SpotlightEffect::Finish()
{
    SetState(STATE_FINISHING);
}

// Every change of state restarts mStateTicks, which times the slowing, the glide and the fade-out.
// The glide's starting point is fixed here, before Update moves the light.
void SpotlightEffect::SetState(EState state)
{
    mStateTicks = 0;
    mMinSearchTicks = 0;
    mState = state;
    if (state == STATE_SEEK)
    {
        mSeekStart = mPos;
    }
    else if (state == STATE_SEARCH)
    {
        // The random phase lets each search begin elsewhere on the path. The search lasts at least
        // 170 ticks plus at most 24, so 1.94 seconds at the longest minimum.
        mSearchPhase += static_cast<float>(VisualRandom() % 150);
        mMinSearchTicks = static_cast<int>(VisualRandom() % 25) + 170;
    }
}

float SpotlightEffect::GetSpotlightSeekPct() const
{
    if (mState != STATE_SEEK)
        return 0;
    return static_cast<float>(mStateTicks / kTicksPerSecond / mSeekCurve.mInEnd);
}

void SpotlightEffect::PlaceOnSearchPath()
{
    // The phase wraps every 150 ticks and becomes seconds: a phase of 400 leaves 100, which is
    // 1.0.
    const double p = std::fmod(static_cast<double>(mSearchPhase), kSearchPeriod) / kTicksPerSecond;
    const double x = SCREEN_WIDTH / 2 + mSearchXCurve.GetOutVal(p) * PROGRESS_SPOTLIGHT_SEARCH_W;
    const double y = SCREEN_HEIGHT / 2 + mSearchYCurve.GetOutVal(p) * PROGRESS_SPOTLIGHT_SEARCH_H +
                     PROGRESS_SPOTLIGHT_OFFSET_Y;
    mPos = VezeVector2(static_cast<float>(x), static_cast<float>(y));
}

void SpotlightEffect::Update()
{
    switch (mState)
    {
    case STATE_SEARCH:
        mSearchPhase += 1;
        PlaceOnSearchPath();
        if (mTotalTicks >= mMinSearchTicks && (mTarget - mPos).Magnitude() > kMinSeekDistance)
            SetState(STATE_SLOWING);
        break;
    case STATE_SLOWING:
        // The step shrinks with each tick: at state tick 5 the phase gains 1 - 5/25 = 0.8, and
        // from tick 25 on nothing.
        if (mStateTicks < kSlowingTicks)
            mSearchPhase += 1.0f - static_cast<float>(mStateTicks) / kSlowingTicks;
        PlaceOnSearchPath();
        if (mStateTicks > kSlowingEnd)
            SetState(STATE_SEEK);
        break;
    case STATE_SEEK:
    {
        const VezeVector2 d = mTarget - mSeekStart;
        const float length = d.Magnitude();
        if (length <= 0.0f)
        {
            // Already there: the glide's time would divide by a zero distance.
            mPos = mTarget;
        }
        else
        {
            const double t = (mStateTicks / kTicksPerSecond) / (length / PROGRESS_SCREEN_SPOTLIGHT_STEP_SIZE);
            // Worked out from the fixed start each time rather than from the last position, so
            // rounding errors do not add up.
            mPos = mSeekStart + d * static_cast<float>(mSeekCurve.GetOutVal(t));
        }
        if (GetSpotlightSeekPct() >= 1.0f)
            SetState(STATE_PAUSED);
        break;
    }
    case STATE_OFF:
    case STATE_PAUSED:
    case STATE_FINISHING:
        break;
    }
    ++mStateTicks;
    ++mTotalTicks;
}

void SpotlightEffect::Draw(Graphics* g)
{
    double darkness = 0;
    switch (mState)
    {
    case STATE_OFF:
        return;
    case STATE_FINISHING:
    {
        const double t = mStateTicks / kTicksPerSecond;
        if (t >= mFadeCurve.mInEnd)
            return;
        // Runs the fade-in curve backwards, from its end towards its start. Once that time is
        // over, nothing is drawn.
        darkness = mFadeCurve.GetOutVal(mFadeCurve.mInEnd - t);
        break;
    }
    default:
        darkness = mFadeCurve.GetOutVal(mTotalTicks / kTicksPerSecond);
        break;
    }
    Image* light = IMAGE_TR_VOVOZE_SPOTLIGHT;
    const int w = light != nullptr ? light->GetWidth() : 0;
    const int h = light != nullptr ? light->GetHeight() : 0;
    g->SetColor(Color(0, 0, 0, static_cast<int>(darkness * 255)));
    g->SetColorizeImages(true);
    const int x0 = static_cast<int>(mPos.x - static_cast<float>(w / 2));
    const int y0 = static_cast<int>(mPos.y - static_cast<float>(h / 2));
    // Four strips surround the light's picture without overlapping, since translucent black laid
    // twice would show darker. With no picture the width is 0, and the left and right strips cover
    // the whole screen between them.
    g->FillRect(0, 0, x0, SCREEN_HEIGHT);
    g->FillRect(x0 + w, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    g->FillRect(x0, 0, w, y0);
    g->FillRect(x0, y0 + h, w, SCREEN_HEIGHT);
    if (light != nullptr)
        g->DrawImage(light, x0, y0, w, h);
    g->SetColorizeImages(false);
}

} // namespace Veze
