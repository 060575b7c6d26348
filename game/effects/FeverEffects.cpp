// The fever finale's effects: the blasts of streaks and crackles, the rays, stars and streaks
// over a bonus hole, the score banner, the rainbow and its sparks, and the trails the fever
// sparkles and sparks leave.
//
// The builders and kind updates draw from the game's generator (Rand) one draw per statement in
// the order below: a replay repeats the draws, so the order is part of the game. Drawing never
// draws from it.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "framework/util/MTRand.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/PhysObj.h"
#include "game/effects/EffectDrawUtil.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Builds, moves and draws the finale's short-lived effects. The builders in EffectMgr obtain a
// record from AddEffect and fill in its life, velocity and colour, and mVariant, mParam and mSize
// mean something different for different kinds. The updates steer a record or spawn trails from
// it, and the draws work out size, turn and fade from mUpdateCnt against mDuration, so changing a
// duration also moves the closing phase. A negative mUpdateCnt serves as a start delay. The board,
// reached through GetBoard, supplies ball positions, shake and slow motion, and may be null.
constexpr float kPi = 3.1415927f;

// The full blast uses these counts, while the points blast takes its own from the EFFECT_MGR_NUM
// constants.
constexpr int kBlastStreaks = 80;
constexpr int kBlastCrackles = 150;

// A star beyond this x turns back; one below this y is gone.
constexpr float kStarRightEdge = 650.0f;
constexpr float kStarBottom = 630.0f;

// Trails above this y go over the interface.
constexpr float kTrailHighY = 150.0f;
constexpr int kTrailLife = 25;
// Bits of a trail's mVariant: the rainbow bit makes the draw take the hue from the trail's age
// instead of mColor, and the star bit selects the star picture and its dimmer colour.
constexpr int kTrailRainbow = 1;
constexpr int kTrailMarker = 2;
constexpr int kTrailStar = 4;

// mLife is the rays' life and also the window in which stars and streaks may start. mCountFactor
// times mLife is the number of attempts for each of those two kinds, mSpeed is multiplied by 7 at
// launch, and mLifeCap limits a streak's life, with 1.5 times as much for a star.
struct HolePreset
{
    int mRays;
    int mLife;
    double mCountFactor;
    int mLength;
    float mSpeed;
    int mLifeCap;
};

// The attempts come to 50, 96 and 154 for the three rows. Fewer effects appear, because starts too
// near the end of the window are dropped.
constexpr HolePreset kHolePresets[] = {
    {4, 100, 0.5, 160, 0.7f, 50},
    {8, 120, 0.8, 240, 0.8f, 60},
    {12, 140, 1.1, 300, 1.0f, 70},
};

// The hole burst's star and streak colours, indexed by Rand(3) + 3 x hole.
constexpr int kHoleStarColors[] = {0x0066FF, 0x4444FF, 0x8888FF, 0x00FF00, 0xBBFF00,
                                   0x0044FF, 0xFF2200, 0xCC5515, 0x88AA30};
constexpr int kHoleStreakColors[] = {0x0066FF, 0x4444FF, 0x8888FF, 0x00FF00, 0xBBFF00,
                                     0x0044FF, 0xFF2200, 0xBB4415, 0x999930};
constexpr int kNumHoleColors = 9;

// The hue runs on a scale of 255, not 360, so callers reduce it modulo 255 first.
int Hsl(int hue, int lightness = 128)
{
    return static_cast<int>(VezeAppBase::HSLToRGB(hue, 255, lightness));
}

// One draw: a spread in [-1, 1) in steps of 1/500.
float RandUnitSpread()
{
    // A remainder of 0 gives -1, 500 gives 0 and 999 gives 0.998.
    return static_cast<float>(Rand() % 1000) / 500.0f - 1.0f;
}

int TrailLayer(float y)
{
    return y < kTrailHighY ? 2 : 0;
}

// The phase P (0..29) folded at 15: up to 15, then back down.
int FoldPhase(int p)
{
    // 0 gives 0, 15 gives 15, 16 gives 14 and 29 gives 1, so a phase that wraps at 30 pulses
    // without a jump.
    return p > 15 ? 30 - p : p;
}

void FillCentredSquare(Graphics* g, float x, float y, int half)
{
    // Only the centre is converted to screen units; the half size is already in pixels and does
    // not grow with the display.
    g->FillRect(static_cast<int>(BoardToScreen(x)) - half, static_cast<int>(BoardToScreen(y)) - half,
                2 * half, 2 * half);
}

void DrawStretchedSquare(Graphics* g, Image* image, float x, float y, int half)
{
    // A shrinking crackle reaches half size 0 before its life ends, and then there is nothing to
    // stretch the picture over.
    if (half <= 0)
        return;
    const TRect<int> dest(static_cast<int>(BoardToScreen(x)) - half,
                          static_cast<int>(BoardToScreen(y)) - half, 2 * half, 2 * half);
    g->DrawImage(image, dest, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
}

} // namespace

Effect* EffectMgr::AddFeverScoreText()
{
    Effect* banner = AddEffect(EffectType::FeverScoreText, 400, 300, 0, false);
    // Long enough to act as no limit: the banner stays until FinishFeverRainbow brings its end
    // near.
    banner->mDuration = 100000;
    banner->mVariant = 3;
    return banner;
}

Effect* EffectMgr::AddFeverRainbow(int life)
{
    Effect* rainbow = AddEffect(EffectType::FeverRainbow, 325, 500, 0, false);
    rainbow->mDuration = life;
    return rainbow;
}

void EffectMgr::FinishFeverRainbow()
{
    // Each new end is counted from the effect's own age, so effects of different ages finish
    // together: a banner aged 500 gets 560. The draws measure their closing phase back from
    // mDuration, so the rainbow stands about 60 ticks more and withdraws over 40, and the banner
    // stands about 40 and swings out over 20.
    for (std::list<Effect>& list : mLists)
    {
        for (Effect& e : list)
        {
            if (e.mType == EffectType::FeverRainbow)
                e.mDuration = e.mUpdateCnt + 100;
            else if (e.mType == EffectType::RainbowSpark)
                e.mDuration = e.mUpdateCnt + 80;
            else if (e.mType == EffectType::FeverScoreText)
                e.mDuration = e.mUpdateCnt + 60;
        }
    }
}

Effect* EffectMgr::AddRay(float x, float y)
{
    Effect* ray = AddEffect(EffectType::FeverRay, x, y, 1, false);
    ray->mDuration = 200;
    // Size is drawn before angle; AddFeverHoleEffect continues the same sequence with its own
    // draws.
    ray->mSize = 362 + Rand() % 100;
    ray->mAngle = DegToRad(static_cast<float>(Rand() % 21 - 10));
    // The spin follows the sign of the lean, so rays fan outwards: after 100 ticks a ray leans
    // twice as far as at the start, and an upright one stays upright.
    ray->mSpin = ray->mAngle * 0.01f;
    return ray;
}

namespace
{

// The streaks and crackles of a fever blast: COUNT streaks with speeds from STREAKBASE up by
// STREAKRANGE, then CRACKLES crackles with speeds from 0.1 up by CRACKLERANGE.
void AddBlast(EffectMgr& mgr, float x, float y, int streaks, float streakRange, float streakBase,
              int crackles, float crackleRange)
{
    for (int i = 0; i < streaks; ++i)
    {
        // A full circle in 1000 steps: 500 gives pi. The same angle sets the starting offset and
        // the direction, so streaks fly away from the centre.
        const float a = static_cast<float>(Rand() % 1000) * kPi / 500.0f;
        const float speed = static_cast<float>(Rand() % 1000) * streakRange / 1000.0f + streakBase;
        const float r = static_cast<float>(Rand() % 10);
        Effect* streak =
            mgr.AddEffect(EffectType::Streak, x + r * std::sin(a), y + r * std::cos(a), 0, false);
        streak->mColor = Hsl(Rand() % 255, 64);
        streak->mVariant = 3;
        streak->mVelX = speed * std::sin(a);
        // Y grows downwards, so the -1 lifts the whole burst a little before gravity pulls it
        // back.
        streak->mVelY = speed * std::cos(a) - 1.0f;
        streak->mDuration = 45;
        streak->mGravity = PhysObj::mGravity;
    }
    for (int i = 0; i < crackles; ++i)
    {
        const float a = DegToRad(static_cast<float>(Rand() % 360));
        const float r = static_cast<float>(Rand() % 20);
        const float speed = static_cast<float>(Rand() % 1000) / 1000.0f * crackleRange + 0.1f;
        Effect* crackle =
            mgr.AddEffect(EffectType::FeverCrackle, x + r * std::cos(a), y + r * std::sin(a), 0, false);
        crackle->mUpdateCnt = 0;
        crackle->mVelX = speed * std::cos(a);
        crackle->mVelY = speed * std::sin(a) - 1.0f;
        crackle->mVariant = Rand() % 255;
        // The fuse, 3 to 47 ticks. UpdateFeverCrackle pops the crackle when its age equals this
        // value, and the 30 ticks added to the duration leave time for the flash to shrink, so a
        // crackle lives 33 to 77 ticks.
        crackle->mParam = Rand() % 45 + 3;
        crackle->mDuration = crackle->mParam + 30;
        crackle->mGravity = PhysObj::mGravity;
    }
}

} // namespace

void EffectMgr::AddFeverBlast(float x, float y)
{
    BoardObjectHost* board = GetBoard();
    // Leaving before the first draw keeps the generator untouched when there is no board.
    if (board == nullptr)
        return;
    board->SetShakeTicks(20);
    AddBlast(*this, x, y, kBlastStreaks, 2.5f, 1.5f, kBlastCrackles, 4.0f);
}

void EffectMgr::AddFeverPointsBlast(float x, float y)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    board->SetShakeTicks(0);
    // Streaks and crackles fly at half the speeds of the full blast, apart from the crackles'
    // fixed 0.1 and the shared upward lift.
    AddBlast(*this, x, y, EFFECT_MGR_NUM_STREAKS, 1.25f, 0.75f, EFFECT_MGR_NUM_CRACKLES, 2.0f);
}

void EffectMgr::AddFeverHoleEffect(float x, float y, int hole)
{
    // Any hole other than 0 and 1 takes the last row, so the index stays inside the table.
    const HolePreset& preset = kHolePresets[hole == 0 ? 0 : (hole == 1 ? 1 : 2)];
    const int life = preset.mLife;

    for (int i = 0; i < preset.mRays; ++i)
    {
        Effect* ray = AddRay(x, y + 20);
        // Staggers the rays by 0 to 4 ticks so that they do not all appear at once.
        ray->mUpdateCnt = -(Rand() % 5);
        ray->mDuration = life;
        // Replaces the size AddRay has already drawn. That earlier draw still belongs to the
        // replay's sequence, so it cannot be dropped as redundant.
        ray->mSize = Rand() % 100 + preset.mLength;
        ray->mVariant = hole;
        // The limit corresponds to a lean of about 5.7 degrees: rays leaning 6 degrees or more
        // turn at half speed, while the nearly upright ones keep their already small spin.
        if (ray->mSpin > 0.001f || ray->mSpin < -0.001f)
            ray->mSpin *= 0.5f;
    }

    const int count = static_cast<int>(life * preset.mCountFactor);
    const int colorBase = 3 * hole;
    const auto tableColor = [colorBase](const int* table)
    {
        // Hole 0 picks from entries 0 to 2 and hole 2 from 6 to 8. The draw comes before the range
        // check, so a hole outside the table gets black but uses up the same number of draws.
        const int index = Rand() % 3 + colorBase;
        return index >= 0 && index < kNumHoleColors ? table[index] : 0;
    };

    for (int i = 0; i < count; ++i)
    {
        // The delay d + 30 lies between 30 and life - 1, and what remains of the window decides
        // the star's life. For hole 0 with d = 20 the delay is 50, and the remaining 50 ticks
        // divided by 1.2 give 41.
        const int d = Rand() % (life - 30);
        int starLife = static_cast<int>(static_cast<double>(life - (d + 30)) / 1.2);
        // A dropped star has used a single draw. Moving this test below the later draws would
        // shift everything that follows in a replay.
        if (starLife <= 10)
            continue;
        starLife = std::min(starLife, static_cast<int>(preset.mLifeCap * 1.5));
        // Within 15 degrees of straight up. The cosine also shifts the starting x, by at most
        // about 15 units, so a star starts on the side it flies towards.
        const float angle = DegToRad(RandUnitSpread() * 15.0f + 90.0f);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // For hole 0 this is 4.9 plus or minus 1.
        const float v = preset.mSpeed * 7.0f + RandUnitSpread();
        Effect* star = AddEffect(EffectType::FeverStar, x + 60.0f * c, y, 1, false);
        star->mUpdateCnt = -(d + 30);
        star->mGravity = PhysObj::mGravity * 1.5f;
        star->mAngle = DegToRad(static_cast<float>(Rand() % 360));
        star->mSpin = static_cast<float>(Rand() % 1000) / 1000.0f * 0.1f + 0.02f;
        star->mVelX = c * v;
        star->mVelY = -s * v;
        // Stars flying right turn the opposite way to those flying left.
        if (star->mVelX > 0)
            star->mSpin = -star->mSpin;
        star->mSize = Rand() % 30 + 20;
        star->mDuration = starLife;
        // Holes 0, 1 and 2 map to pictures 3, 2 and 1: blue, green and red. The choice survives
        // only for the one star in four that is made white below; the others fall back to 0, the
        // glow star, which is tinted with the table colour.
        star->mVariant = 3 - hole;
        // Drawn even when white replaces it, so the number of draws does not depend on the outcome
        // of the next one.
        star->mColor = tableColor(kHoleStarColors);
        if (Rand() % 4 == 0)
            star->mColor = 0xFFFFFF;
        else
            star->mVariant = 0;
    }

    for (int i = 0; i < count; ++i)
    {
        const int d = Rand() % (life - 30);
        // Half of the remaining window, against the stars' division by 1.2: a delay of 50 in a
        // life of 100 leaves 25 ticks. Fewer than 22 remaining ticks drop the streak.
        int streakLife = (life - (d + 30)) / 2;
        if (streakLife <= 10)
            continue;
        streakLife = std::min(streakLife, preset.mLifeCap);
        const float angle = DegToRad(RandUnitSpread() * 15.0f + 90.0f);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float v = preset.mSpeed * 7.0f + RandUnitSpread();
        Effect* streak = AddEffect(EffectType::Streak, x + 60.0f * c, y, 1, false);
        streak->mUpdateCnt = -(d + 30);
        streak->mGravity = PhysObj::mGravity;
        streak->mSpin = static_cast<float>(Rand() % 1000) / 1000.0f * 0.1f + 0.02f;
        streak->mVelX = c * v;
        streak->mVelY = -s * v;
        if (streak->mVelX > 0)
            streak->mSpin = -streak->mSpin;
        streak->mSize = Rand() % 30 + 20;
        streak->mDuration = streakLife;
        streak->mVariant = 3;
        streak->mColor = tableColor(kHoleStreakColors);
    }
}

void Effect::UpdateFeverStar()
{
    if (mX < 0 || mX > kStarRightEdge)
        mVelX = -mVelX;
    // Ends the star by bringing its duration down to its present age; the record is not removed
    // here.
    if (mY > kStarBottom)
        mDuration = mUpdateCnt;
}

void Effect::UpdateFeverSpark()
{
    // Advances before the early returns, because a spark with mParam 0 uses it in DrawFeverSpark
    // as its twinkle phase.
    ++mVariant;
    if (mParam != 1 && mParam != 2)
        return;
    BoardObjectHost* board = GetBoard();
    if (board == nullptr || board->IsSlowMoSkipTick())
        return;
    const int balls = board->GetNumBalls();
    // Without balls the spark merely slows down. The return also keeps the modulus below from
    // dividing by zero.
    if (balls == 0)
    {
        mVelX *= 0.95f;
        mVelY *= 0.95f;
        return;
    }
    float bx = 0;
    float by = 0;
    // A new ball is chosen on each steered tick, so with several balls the spark is pushed by them
    // in turn at random.
    board->GetBallPos(Rand() % balls, bx, by);
    const float dx = mX - bx;
    const float dy = mY - by;
    // Exactly on the ball there is no direction to push in.
    if (dx == 0 && dy == 0)
        return;
    // The squared distance, held at 4 or more so that the push cannot explode close to the ball:
    // at distance 2 the push is 1, at distance 10 it is 0.2. The limit of 1000 below is a radius
    // of about 31.6.
    const float q = std::max(dx * dx + dy * dy, 4.0f);
    if (q < 1000.0f)
    {
        mVelX += 2.0f * dx / q;
        mVelY += 2.0f * dy / q;
        // The velocity is turned by about 2.3 degrees a tick, in opposite senses for mParam 1 and
        // 2. Both old components are saved first because each new one needs both.
        const float a = mParam == 1 ? -0.04f : 0.04f;
        const float vx = mVelX;
        const float vy = mVelY;
        mVelX = vx * std::cos(a) + vy * std::sin(a);
        mVelY = vy * std::cos(a) - vx * std::sin(a);
    }
    else
    {
        mVelX *= 0.95f;
        mVelY *= 0.95f;
    }
}

void Effect::UpdateFeverCrackle()
{
    mColor = Hsl(IntMod(mVariant, 255));
    // Equality, not a range, so that the crackle pops once.
    if (mUpdateCnt != mParam)
        return;
    BoardObjectHost* board = GetBoard();
    // The crackle's own flash is drawn regardless; the extra trail appears only once the goal pegs
    // are gone.
    if (board == nullptr || !board->AreGoalPegsGone())
        return;
    EffectMgr* mgr = board->GetEffectMgr();
    if (mgr == nullptr)
        return;
    const float tx = mX + static_cast<float>(Rand() % 2);
    const float ty = mY + static_cast<float>(Rand() % 2);
    // The trail is added after this record is read: the list may grow while it is walked.
    const float velX = mVelX;
    const float velY = mVelY;
    const float gravity = mGravity;
    const int color = mColor;
    Effect* trail = mgr->AddEffect(EffectType::FeverTrail, tx, ty, TrailLayer(mY), false);
    trail->mDuration = kTrailLife;
    trail->mVariant = kTrailMarker | kTrailStar;
    // Adds a kick between about -3.56 and 3.6 on this axis to the crackle's own velocity.
    trail->mVelX = (1.0f - static_cast<float>(Rand() % 200) / 100.0f) * 3.6f + velX;
    trail->mVelY = (1.0f - static_cast<float>(Rand() % 200) / 100.0f) * 3.6f + velY;
    trail->mSize = 4;
    trail->mGravity = gravity;
    trail->mColor = color;
    trail->mUpdateCnt = -1;
}

void Effect::UpdateSparkleFever()
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    EffectMgr* mgr = board->GetEffectMgr();
    // Integer division makes the trail shrink with age: 6 at age 0, 3 at age 10 and 1 from age 21,
    // which gives trail sizes of 10, 7 and 5.
    const int n = std::max(60 / (mUpdateCnt + 10), 1);
    if (mgr != nullptr)
    {
        const float velX = mVelX;
        const float velY = mVelY;
        const int age = mUpdateCnt;
        Effect* trail = mgr->AddEffect(EffectType::FeverTrail, mX, mY, TrailLayer(mY), false);
        trail->mDuration = kTrailLife;
        trail->mVariant = kTrailRainbow | kTrailMarker | kTrailStar;
        // The trail keeps a quarter of the sparkle's velocity, so it lags behind and marks the
        // path.
        trail->mVelX = (1.0f - static_cast<float>(Rand() % 200) / 100.0f) * 0.1f + velX * 0.25f;
        trail->mVelY = (1.0f - static_cast<float>(Rand() % 200) / 100.0f) * 0.1f + velY * 0.25f;
        trail->mSize = n + 4;
        trail->mColor = Hsl(IntMod(age, 255));
        trail->mUpdateCnt = -1;
    }

    const int balls = board->GetNumBalls();
    // For its first 19 ticks the sparkle flies free; after that it homes in on a ball.
    if (balls == 0 || mUpdateCnt <= 19)
        return;
    float bx = 0;
    float by = 0;
    // The modulus keeps the index valid as the number of balls changes, and the target index stays
    // the same while that number does.
    board->GetBallPos(IntMod(mVariant, balls), bx, by);
    const float dx = bx - mX;
    const float dy = by - mY;
    // The distance to the power 1.2, so the pull weakens only slowly with distance: 1.7 at
    // distance 1 and 0.85 at distance 32, where q is 64.
    const float q = std::pow(dx * dx + dy * dy, 0.6f);
    if (q <= 0)
        return;
    mVelX = mVelX * 0.95f + 1.7f * dx / q;
    mVelY = mVelY * 0.95f + 1.7f * dy / q;
    const float s2 = mVelX * mVelX + mVelY * mVelY;
    // Keeps a slow sparkle from stalling. The factor 6 / s2 turns a speed of 2 into 3 and a speed
    // of 1 into 6, so the slower it is, the harder it is kicked; zero is excluded because it would
    // divide by zero.
    if (s2 > 0 && s2 < 6.0f)
    {
        mVelX *= 6.0f / s2;
        mVelY *= 6.0f / s2;
    }
}

void Effect::DrawFeverRay(Graphics* g)
{
    Image* image = IMAGE_FEVERRAY;
    if (image == nullptr)
        return;
    float f = 1.0f;
    // Fades in over 20 ticks and out over the last 80. A ray with a life of 100 therefore starts
    // to fade as soon as it has reached full strength.
    if (mUpdateCnt < 20)
        f = static_cast<float>(mUpdateCnt) / 20.0f;
    else if (mUpdateCnt > mDuration - 80)
        f = static_cast<float>(mDuration - mUpdateCnt) / 80.0f;
    BeginAdditive(g);
    const int rgb = mVariant == 1 ? 0x052210 : (mVariant == 0 ? 0x111122 : 0x332210);
    g->SetColor(Color(rgb, 255));
    DimColor(g, f);
    const float h = static_cast<float>(image->GetHeight());
    // mSize is the starting length in pixels; growth adds 0.4 of the picture's height every 100
    // ticks.
    const float s = static_cast<float>(mSize) / h + static_cast<float>(mUpdateCnt) * 0.004f;
    Transform t;
    t.Scale(1.0f, s);
    // The shift by half the scaled height must come before the turn, so that the ray swings about
    // its end and not about its middle.
    t.Translate(0, -(h / 2.0f) * s);
    t.RotateRad(mAngle + mSpin * static_cast<float>(mUpdateCnt));
    g->DrawImageTransform(image, t, BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

void Effect::DrawFeverStar(Graphics* g)
{
    Image* image = mVariant == 1   ? IMAGE_FEVERSTAR_RED
                   : mVariant == 2 ? IMAGE_FEVERSTAR_GREEN
                   : mVariant == 3 ? IMAGE_FEVERSTAR_BLUE
                                   : IMAGE_FEVERGLOWSTAR;
    if (image == nullptr)
        return;
    Transform t;
    if (mSpin != 0)
        t.RotateRad(mAngle + mSpin * static_cast<float>(mUpdateCnt));
    const float scale = static_cast<float>(mSize) / static_cast<float>(image->GetWidth());
    t.Scale(scale, scale);
    // Stars that live less than 50 ticks fade from the start: one with a life of 41 begins at
    // 0.82.
    const bool fading = mUpdateCnt > mDuration - 50;
    // The glow star is added to the background, so dimming its colour fades it; the coloured
    // pictures are faded through alpha instead.
    if (mVariant == 0)
    {
        BeginAdditive(g);
        g->SetColor(Color(mColor, 255));
        if (fading)
            DimColor(g, static_cast<float>(mDuration - mUpdateCnt) / 50.0f);
    }
    else if (fading)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFFF, ClampAlpha((mDuration - mUpdateCnt) * 255 / 50)));
    }
    g->DrawImageTransform(image, t, BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

void Effect::DrawFeverSpark(Graphics* g)
{
    const float speed = std::sqrt(mVelX * mVelX + mVelY * mVelY);
    if (mParam == 0)
        g->SetColor(Color(Hsl(static_cast<int>(static_cast<float>(mUpdateCnt) * 2.0f) % 255), 255));
    else
        g->SetColor(Color(mColor, std::min(static_cast<int>(speed * 30.0f + 16.0f), 255)));
    BeginAdditive(g);
    if (mParam == 0)
    {
        // For these sparks mColor is a phase offset, not a colour, so neighbours twinkle out of
        // step. The peak brightness is 75 of 255.
        const int p = FoldPhase(IntMod(mVariant + mColor, 30));
        DimColor(g, static_cast<float>(p * 75 / 15) / 255.0f);
        FillCentredSquare(g, mX, mY, mSize);
    }
    else if (IMAGE_STREAK != nullptr)
    {
        Transform t;
        // The streak lengthens with speed, and 0.05 keeps a resting spark from vanishing.
        t.Scale(0.35f, speed * 0.3f + 0.05f);
        t.RotateRad(std::atan2(mVelX, mVelY) + kPi);
        g->DrawImageTransform(IMAGE_STREAK, t, BoardToScreen(mX), BoardToScreen(mY));
    }
    EndEffectDraw(g);
}

void Effect::DrawFeverTrail(Graphics* g)
{
    const bool star = (mVariant & kTrailStar) != 0;
    Image* image = star ? IMAGE_SPACESTAR : IMAGE_FEVERTRAIL;
    if (image == nullptr)
        return;
    BeginAdditive(g);
    int c = mColor;
    if ((mVariant & kTrailRainbow) != 0)
        c = Hsl(static_cast<int>(static_cast<float>(mUpdateCnt) * 2.0f) % 255);
    g->SetColor(Color(c, star ? 0x60 : 255));
    // Dims over the last 10 ticks: 5 remaining give half strength.
    if (mDuration < mUpdateCnt + 10)
        DimColor(g, static_cast<float>(ClampRange(mDuration - mUpdateCnt, 0, 10)) / 10.0f);
    if (!star)
    {
        const float s = 1.1f - 0.004f * static_cast<float>(mUpdateCnt);
        if (s > 0)
        {
            Transform t;
            t.Scale(s, s);
            g->DrawImageTransformF(image, t, BoardToScreen(mX), BoardToScreen(mY));
        }
    }
    else
    {
        DrawStretchedSquare(g, image, mX, mY, mSize);
    }
    EndEffectDraw(g);
}

void Effect::DrawFeverCrackle(Graphics* g)
{
    Image* image = IMAGE_SPACESTAR;
    if (image == nullptr)
        return;
    BeginAdditive(g);
    g->SetColor(Color(mColor, 255));
    const int half =
        mUpdateCnt < mParam ? 2 : static_cast<int>(static_cast<float>(mDuration - mUpdateCnt) * 0.35f);
    DrawStretchedSquare(g, image, mX, mY, half);
    EndEffectDraw(g);
}

void Effect::DrawFeverScoreText(Graphics* g)
{
    float r = 0;
    if (mUpdateCnt < 20)
        r = (1.0f - static_cast<float>(mUpdateCnt) / 20.0f) * (-kPi / 2.0f);
    else if (mUpdateCnt > mDuration - 20)
        r = (1.0f - static_cast<float>(mDuration - mUpdateCnt) / 20.0f) * (kPi / 2.0f);
    const float h = static_cast<float>(gPhysicalDisplayHeight);
    // Positions are given for a display 600 high and scaled by the real height: 105 becomes 210 at
    // a height of 1200.
    const int y = static_cast<int>(h * 105.0f / 600.0f);
    const int cx = static_cast<int>(h * 225.0f / 600.0f);
    const int cy = static_cast<int>(h * 420.0f / 600.0f);
    Image* back = IMAGE_FEVERSCORE;
    if (back == nullptr)
        return;
    const TRect<int> src(0, 0, back->GetWidth(), back->GetHeight());
    const auto left = [h](Image* image)
    { return static_cast<int>(h * 325.0f / 600.0f - static_cast<float>(image->GetWidth()) / 2.0f); };
    g->SetDrawMode(1);
    g->DrawImageRotated(back, left(back), y, r, cx, cy, &src);
    g->SetDrawMode(0);
    if (IMAGE_FEVERSCORETOP != nullptr)
        g->DrawImageRotated(IMAGE_FEVERSCORETOP, left(IMAGE_FEVERSCORETOP), y, r, cx, cy, &src);
}

void Effect::DrawFeverRainbow(Graphics* g)
{
    Image* image = IMAGE_FEVERRAINBOW;
    if (image == nullptr)
        return;
    // Steps of 0.025 end at 3.125 radians, just short of pi, which is why arc sets the last point
    // level with the first.
    constexpr int kPoints = 126;
    const float h = static_cast<float>(gPhysicalDisplayHeight);
    const float cx = BoardToScreen(mX);
    const float cy = BoardToScreen(mY);
    const float radiusX = h * 370.0f / 600.0f;
    const float radiusY = h * 350.0f / 600.0f;
    float band = h * 100.0f / 600.0f;
    float alpha = 255;
    float fade = 1;
    const bool withdrawing = mUpdateCnt > mDuration - 40;
    if (withdrawing)
    {
        // Integer division, 255 down to 0 over 40 ticks; the band narrows in the same proportion.
        alpha = static_cast<float>((mDuration - mUpdateCnt) * 255 / 40);
        fade = alpha / 255.0f;
        band *= fade;
    }

    float outer[kPoints][2];
    float inner[kPoints][2];
    const auto arc = [cx, cy](float(*points)[2], float rx, float ry)
    {
        for (int i = 0; i < kPoints; ++i)
        {
            const float a = static_cast<float>(i) * 0.025f;
            points[i][0] = cx + rx * std::cos(a);
            points[i][1] = cy - ry * std::sin(a);
        }
        points[kPoints - 1][1] = points[0][1];
    };
    arc(outer, radiusX + band / 2.0f, radiusY + band / 2.0f);
    arc(inner, radiusX - band / 2.0f, radiusY - band / 2.0f);

    int start = 0;
    // The arc grows by 1.5 points a tick and is complete at tick 84.
    int end = ClampRange(static_cast<int>(static_cast<float>(mUpdateCnt) * 1.5f), 0, kPoints - 1);
    if (mDuration > 0 && withdrawing)
    {
        end = kPoints - 1;
        // The tail is withdrawn from the starting end: with 20 ticks left, start is 62 of 125.
        start = std::max((40 - (mDuration - mUpdateCnt)) * (kPoints - 1) / 40, 0);
    }
    if (end <= start)
        return;

    // Picks the middle of one of 50 columns of the picture and moves on every second tick, so the
    // colours repeat after 100 ticks.
    const float u = (static_cast<float>((mUpdateCnt / 2) % 50) + 0.5f) / 50.0f;
    g->SetColorizeImages(true);
    g->SetDrawMode(0);
    for (int i = start; i < end; ++i)
    {
        float o0x = outer[i][0];
        float o0y = outer[i][1];
        float o1x = outer[i + 1][0];
        float o1y = outer[i + 1][1];
        float k1 = 1;
        if (fade < 1)
        {
            const float span = static_cast<float>(end - start);
            // t runs from 0 at the withdrawing end to 1 at the far end, and k from fade to 1. At
            // half fade the band is half as thick at its tail and full at its head. k1 of one
            // segment equals k0 of the next, so the edges join without gaps.
            const float t0 = 1.0f - static_cast<float>(end - i) / span;
            const float t1 = 1.0f - static_cast<float>(end - (i + 1)) / span;
            const float k0 = 1.0f - (1.0f - fade) * (1.0f - t0);
            k1 = 1.0f - (1.0f - fade) * (1.0f - t1);
            o0x = inner[i][0] + k0 * (o0x - inner[i][0]);
            o0y = inner[i][1] + k0 * (o0y - inner[i][1]);
            o1x = inner[i + 1][0] + k1 * (o1x - inner[i + 1][0]);
            o1y = inner[i + 1][1] + k1 * (o1y - inner[i + 1][1]);
        }
        // The fourth power makes the tail fade much faster than it thins: k of 0.5 leaves a
        // sixteenth.
        const int a = fade < 1 ? static_cast<int>(alpha * k1 * k1 * k1 * k1) : static_cast<int>(alpha);
        g->SetColor(Color(0xFFFFFF, ClampAlpha(a)));
        // Two triangles sharing the edge from the inner point to the next outer one; v is 0 on the
        // outside and 1 on the inside.
        const TriVertex tris[2][3] = {
            {TriVertex(o0x, o0y, u, 0), TriVertex(inner[i][0], inner[i][1], u, 1), TriVertex(o1x, o1y, u, 0)},
            {TriVertex(inner[i][0], inner[i][1], u, 1), TriVertex(o1x, o1y, u, 0),
             TriVertex(inner[i + 1][0], inner[i + 1][1], u, 1)},
        };
        g->DrawTrianglesTex(image, tris, 2);
    }
    EndEffectDraw(g);
}

void Effect::DrawRainbowSpark(Graphics* g)
{
    g->SetDrawMode(1);
    g->SetColor(Color(mColor, 255));
    // mSize is only a phase offset here, as the spark is a fixed 2 by 2 pixels. Its brightness
    // peaks at 25 of 255.
    const int p = FoldPhase(IntMod(mUpdateCnt + mSize, 30));
    DimColor(g, static_cast<float>(p * 25 / 15) / 255.0f);
    g->FillRect(static_cast<int>(BoardToScreen(mX)) - 1, static_cast<int>(BoardToScreen(mY)) - 1, 2, 2);
    g->SetDrawMode(0);
}

} // namespace Veze
