// A searching spotlight: the screen goes dark except a round light that wanders as if looking
// for something, slows down, glides to a target, rests there and at the end lets the darkness
// fade out. Updated once per 10 ms step and drawn by its owner.
#pragma once

#include "framework/graphics/VezeVector.h"
#include "game/curves/CurvedVal.h"

namespace Veze
{

class Graphics;

class SpotlightEffect
{
public:
    enum EState
    {
        STATE_OFF = 0,
        STATE_SEARCH = 1,
        STATE_SLOWING = 2,
        STATE_SEEK = 3,
        STATE_PAUSED = 4,
        STATE_FINISHING = 5,
    };

    SpotlightEffect();

    // Off, the light at the screen's centre, the darkness starting over.
    void Reset();
    // A fresh search from the centre that ends gliding to TARGET.
    void Start(const VezeVector2& target);
    // Glides to TARGET straight from where the light is.
    void Seek(const VezeVector2& target);
    // The darkness fades out.
    void Finish();
    bool IsPaused() const { return mState == STATE_PAUSED; }
    // Seconds spent gliding while gliding, else 0; the glide ends at 1.
    float GetSpotlightSeekPct() const;
    void Update();
    void Draw(Graphics* g);

    EState mState = STATE_OFF;
    int mTotalTicks = 0;
    int mStateTicks = 0;
    int mMinSearchTicks = 0;
    float mSearchPhase = 0;
    VezeVector2 mPos;
    VezeVector2 mSeekStart;
    VezeVector2 mTarget;
    CurvedVal mFadeCurve;
    CurvedVal mSearchXCurve;
    CurvedVal mSearchYCurve;
    CurvedVal mSeekCurve;

private:
    void SetState(EState state);
    void PlaceOnSearchPath();
};

} // namespace Veze
