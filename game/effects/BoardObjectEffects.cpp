// Effects that follow board objects: a ball sinking into a hole, the hat a leaving ball drops,
// the flash over a struck level bumper and a spinning trail of stars.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/board/Ball.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/PhysObj.h"
#include "game/effects/EffectDrawUtil.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

constexpr float kQuarterPi = 0.7853982f;
// A hat's board y past which UpdateHat ends the effect.
constexpr float kHatBottom = 630.0f;
constexpr int kBumperLife = 40;
// A strike on a flash younger than this restarts it silently.
constexpr int kBumperQuietAge = 35;
constexpr int kBumperAlpha = 200;
// Radians per tick, about 17 degrees, until UpdateStyleSpin begins to slow the turn.
constexpr float kSpinStep = 0.295f;
constexpr int kSpinSlowAge = 18;

// A sideways speed of 3 or more gives the full 45 degrees; 1.5 gives half of that.
float HatTilt(float velX)
{
    return ClampRange(velX / 3.0f, -1.0f, 1.0f) * kQuarterPi;
}

} // namespace

// Keeps one flash per bumper: a repeated strike rewinds the running flash instead of stacking
// another over it. Returns null without a board or a bumper, so callers must check the result.
Effect* EffectMgr::AddLevelBumper(PhysObj* bumper)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr || bumper == nullptr)
        return nullptr;
    Effect* flash = nullptr;
    // Only the list of priority 0 is searched, because new flashes are added below with that
    // priority; the two must change together.
    for (Effect& e : mLists[PriorityToList(0)])
    {
        if (e.mType == EffectType::LevelBumper && e.mObj1.get() == bumper)
        {
            flash = &e;
            break;
        }
    }
    const bool fresh = flash == nullptr;
    if (fresh)
    {
        PhysObj* first = nullptr;
        PhysObj* second = nullptr;
        for (PhysObj* obj : board->GetObjects())
        {
            // The overlay art comes from named board objects, not from the bumper itself. Sub-id 0
            // fills the first slot and other sub-ids the second; among several matches the last
            // one wins.
            if (obj->mImageName.empty() || obj->mId != "lbump")
                continue;
            (obj->mSubId == 0 ? first : second) = obj;
        }
        const VezeVector2 c = bumper->GetCenter();
        flash = AddEffect(EffectType::LevelBumper, c.x, c.y, 0, false);
        flash->mDuration = kBumperLife;
        flash->mObj1 = bumper;
        flash->mObj2 = first;
        flash->mObj3 = second;
        flash->mVariant = bumper->mSubId;
    }
    // The age has to be read before it is zeroed below, or a restarted flash would always look
    // young and stay silent.
    if (fresh || flash->mUpdateCnt > kBumperQuietAge)
        board->AddSound(SOUND_SCORECOUNTER, 1);
    flash->mUpdateCnt = 0;
    return flash;
}

// The picture belongs to mObj2 but is placed at the centre of mObj1, the struck bumper, so the
// flash follows the bumper if it moves.
void Effect::DrawLevelBumper(Graphics* g)
{
    if (mObj1.get() == nullptr)
        return;
    int alpha = kBumperAlpha;
    // Fades over the last 10 ticks: with a life of 40, age 35 gives 5 * 200 / 10 = 100.
    if (mUpdateCnt >= 0 && mUpdateCnt > mDuration - 10)
        alpha = (mDuration - mUpdateCnt) * kBumperAlpha / 10;
    if (alpha < 1)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, ClampAlpha(alpha)));
    PhysObj* overlay = mObj2.get();
    if (overlay != nullptr && overlay->mImage != nullptr)
    {
        const VezeVector2 c = mObj1->GetCenter();
        g->DrawImageTransform(overlay->mImage, Transform(), BoardToScreen(c.x), BoardToScreen(c.y));
    }
    EndEffectDraw(g);
}

void Effect::UpdateHat()
{
    // Update removes an effect once its age exceeds its life, so cutting the life to the present
    // age ends the hat on the next tick.
    if (mY > kHatBottom)
        mDuration = mUpdateCnt;
}

void Effect::DrawHat(Graphics* g)
{
    Image* image = mVariant == 0 ? IMAGE_HAT : IMAGE_MAGICHAT;
    if (image == nullptr)
        return;
    // This draw call takes the top left corner, hence the half sizes; the hat also sits 20 board
    // units above its position.
    const float x = BoardToScreen(mX) - static_cast<float>(image->GetWidth() / 2);
    const float y = BoardToScreen(mY) - static_cast<float>(image->GetHeight() / 2) - BoardToScreen(20.0f);
    g->DrawImageRotatedF(image, x, y, HatTilt(mVelX));
}

// A damped spring toward the hole: the speed gains a fifth of the remaining distance, then keeps
// 70 percent. From rest 10 units away, the speed becomes 1.4 and the ball ends the tick 8.6 away.
void Effect::UpdateBallHole()
{
    PhysObj* hole = mObj2.get();
    if (mObj1.get() == nullptr || hole == nullptr)
        return;
    const VezeVector2 c = hole->GetCenter();
    mVelX = (mVelX + 0.2f * (c.x - mX)) * 0.7f;
    mVelY = (mVelY + 0.2f * (c.y - mY)) * 0.7f;
    mX += mVelX;
    mY += mVelY;
}

void Effect::DrawBallHole(Graphics* g)
{
    Ball* ball = dynamic_cast<Ball*>(mObj1.get());
    // A life of zero would divide by zero below.
    if (ball == nullptr || mObj2.get() == nullptr || mDuration == 0)
        return;
    const float t = static_cast<float>(mUpdateCnt) / static_cast<float>(mDuration);
    // Shrinks from full size to a tenth; halfway through, the scale is 0.55.
    const float s = (1 - t) * 0.9f + 0.1f;
    if (ball->mWearsHat)
    {
        Image* hat = ball->mHatBall.get() != nullptr ? IMAGE_MAGICHAT : IMAGE_HAT;
        if (hat != nullptr)
        {
            // The hat keeps its offset from the real ball, drawn in toward zero as the sinking
            // goes on, so hat and ball meet at the end.
            const float ox = (ball->mHatX - ball->mX) * (1 - t);
            const float oy = (ball->mHatY - ball->mY - 20.0f) * (1 - t);
            Transform tr;
            if (s != 1.0f)
                tr.Scale(s, s);
            tr.RotateRad(HatTilt(mVelX));
            g->DrawImageTransform(hat, tr, BoardToScreen(mX + ox), BoardToScreen(mY + oy));
        }
    }
    Image* image = ball->mFireball ? IMAGE_FIREBALL : IMAGE_BALL;
    if (image == nullptr)
        return;
    Transform tr;
    if (s != 1.0f)
        tr.Scale(s, s);
    BoardObjectHost* board = GetBoard();
    // The turn follows the board's clock rather than this effect's age, at 0.05 radians a tick.
    if (ball->mFireball && board != nullptr)
        tr.RotateRad(static_cast<float>(board->GetUpdateCnt()) * 0.05f);
    g->DrawImageTransformF(image, tr, BoardToScreen(mX), BoardToScreen(mY));
}

// Turns the point about a centre kept in mVariant and mParam. Update calls Move afterwards, which
// adds the velocity and so puts the point back one step; subtracting the velocity here recovers
// the newest point. Dropping either half would break the circle.
void Effect::UpdateStyleSpin()
{
    if (GetBoard() == nullptr)
        return;
    const float cx = static_cast<float>(mVariant);
    const float cy = static_cast<float>(mParam);
    const float px = mX - mVelX;
    const float py = mY - mVelY;
    // Past age 18 the step is divided by the ticks since then: age 20 turns half a step, age 28 a
    // tenth.
    const float a =
        mUpdateCnt > kSpinSlowAge ? kSpinStep / static_cast<float>(mUpdateCnt - kSpinSlowAge) : kSpinStep;
    const float rx = px - cx;
    const float ry = py - cy;
    const float nx = cx + rx * std::cos(a) + ry * std::sin(a);
    const float ny = cy - rx * std::sin(a) + ry * std::cos(a);
    mX = nx;
    mY = ny;
    mVelX = px - nx;
    mVelY = py - ny;
}

void Effect::DrawStyleSpin(Graphics* g)
{
    Image* image = IMAGE_SPACESTAR;
    if (GetBoard() == nullptr || image == nullptr)
        return;
    const float cx = static_cast<float>(mVariant);
    const float cy = static_cast<float>(mParam);
    // Ticks to the nearer end of the life, so the trail grows and later shrinks by the same
    // measure.
    const int m = std::min(mUpdateCnt, mDuration - mUpdateCnt);
    int alpha = 4 * m + 80;
    if (mUpdateCnt > 20)
    {
        // Both formulas give 160 at m = 20, so the brightness does not jump there; at m = 10 this
        // one gives 40.
        const float k = static_cast<float>(m) / 20.0f;
        alpha = static_cast<int>(k * 160.0f * k);
    }
    BeginAdditive(g);
    g->SetColor(Color(100, 255, 155, ClampAlpha(alpha)));
    // Both offsets reach the point's true distance at m = 13. Below that dy shrinks in proportion,
    // while dx keeps at least two thirds, which flattens the path.
    const float dy = static_cast<float>(m + 1) * (mY - cy) / 14.0f;
    const float dx = (static_cast<float>(m + 1) * (mX - cx) / 14.0f + 2.0f * (mX - cx)) / 3.0f;
    const float hx = static_cast<float>(static_cast<int>(cx + dx));
    const float hy = static_cast<float>(static_cast<int>(cy + dy));
    for (int i = 0; i < std::min(15, m); ++i)
    {
        // Half the star's size, from 3 at the head down to 1 at the tail.
        const int z = static_cast<int>(static_cast<float>(15 - i) / 6.0f + 1.0f);
        float f = static_cast<float>(i) / 14.0f;
        f *= f;
        // The bend toward the centre weakens after a quarter of the life and turns outward past
        // the middle: with a life of 80, age 30 gives a factor of 0.5 and age 60 gives -1.
        if (mUpdateCnt > mDuration / 4)
            f *= (0.5f * static_cast<float>(mDuration) - static_cast<float>(mUpdateCnt)) * 0.05f;
        const float fi = static_cast<float>(i);
        const int left =
            static_cast<int>(BoardToScreen(hx) - static_cast<float>(z) + fi * mVelX * 0.075f - dx * f * 0.3f);
        const int top =
            static_cast<int>(BoardToScreen(hy) - static_cast<float>(z) + fi * mVelY * 0.075f - dy * f * 0.3f);
        g->DrawImage(image, left, top, 2 * z, 2 * z);
    }
    EndEffectDraw(g);
}

} // namespace Veze
