// The powers' effects: the space blast that cracks the background around a blast point with a
// flash, a shock bubble, a halo and flying stars; and the spooky ball's puffs, spiralling ghosts,
// the watcher that redraws spooky balls with eyes and the sparkles they leave.
//
// Builders and kind updates draw from the game's generator (Rand) in the order below; drawing
// uses only the visual random numbers.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VezeVector.h"
#include "framework/util/MTRand.h"
#include "game/board/Ball.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/PhysObj.h"
#include "game/effects/EffectDrawUtil.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

constexpr float kPi = 3.1415927f;

constexpr int kSpaceStars = 25;
constexpr int kCrackSpokes = 80;
// This value also marks a watcher whose end is not yet set: UpdateSpookyTrail compares the
// duration with it.
constexpr int kSpookyEyesLife = 10000;

// The ball carries the spooky or the wrapped mark.
bool IsSpooky(const PhysObj* obj)
{
    // The cast gives null for a null object as well as for one that is no Ball, so callers may
    // pass what GetBallAt returns without a check.
    const Ball* ball = dynamic_cast<const Ball*>(obj);
    return ball != nullptr && (ball->mSpooky || ball->mWrapped);
}

// X and Y are in board units and ROTATION is in radians. The scale is the same both ways, so its
// order with the rotation does not matter.
void DrawCentred(Graphics* g, Image* image, float scale, float rotation, float x, float y)
{
    Transform t;
    if (scale != 1.0f)
        t.Scale(scale, scale);
    if (rotation != 0)
        t.RotateRad(rotation);
    g->DrawImageTransform(image, t, BoardToScreen(x), BoardToScreen(y));
}

} // namespace

// Every part starts its count at minus DELAY, which keeps the parts in step; the bubble and the
// halo start 5 counts further back and so lag behind the flash and cracks.
void EffectMgr::AddSpaceBlast(float x, float y, int delay)
{
    Effect* cracks = AddEffect(EffectType::SpaceCracks, x, y, -1, true);
    cracks->mDuration = 40;
    cracks->mUpdateCnt = -delay;
    Effect* burst = AddEffect(EffectType::SpaceBurst, x, y, 0, false);
    burst->mDuration = 30;
    burst->mUpdateCnt = -delay;
    for (EffectType type : {EffectType::SpaceBubble, EffectType::SpaceHalo})
    {
        Effect* e = AddEffect(type, x, y, 0, false);
        e->mDuration = 40;
        e->mUpdateCnt = -5 - delay;
    }
    for (int i = 0; i < kSpaceStars; ++i)
    {
        // Each star takes three draws in the order angle, radius, speed, 75 for the whole blast.
        // It starts up to 59 units from the centre and flies out along the same angle, at a speed
        // from 0.75 to just under 3.25.
        const float a = DegToRad(static_cast<float>(Rand() % 360));
        const float r = static_cast<float>(Rand() % 60);
        const float v = static_cast<float>(Rand() % 1000) / 1000.0f * 2.5f + 0.75f;
        Effect* star = AddEffect(EffectType::SpaceStar, x + r * std::cos(a), y + r * std::sin(a), 0, false);
        star->mUpdateCnt = -delay;
        star->mDuration = 60;
        star->mVelX = v * std::cos(a);
        // Y grows downwards, so taking off 0.25 tips the whole spray slightly upwards.
        star->mVelY = v * std::sin(a) - 0.25f;
        star->mGravity = 0.15f * PhysObj::mGravity;
    }
}

void EffectMgr::SetCrackPoint(VezeVector2* out, int i, int ring, int tick)
{
    const float base =
        static_cast<float>(tick) * kPi / 20.0f + static_cast<float>(VisualRandom() % 4) / 100.0f;
    const float o = ring % 2 != 0 ? -0.5f : 0.0f;
    const float angle = base + (static_cast<float>(i) + o) * kPi * 0.025f;
    const float radius = 0.065f * static_cast<float>(ring);
    out->x = radius * std::sin(angle);
    out->y = radius * std::cos(angle);
}

void Effect::UpdateSpaceStar()
{
    // The sideways kick lies between -0.5 and +0.49 and costs one draw per call. The damping below
    // keeps the kicks from adding up without limit: at 0.95 they cannot drive the speed beyond
    // about 9.5.
    mVelX -= static_cast<float>(50 - Rand() % 100) / 100.0f;
    mVelX *= 0.95f;
    mVelY *= 0.95f;
}

void Effect::DrawSpaceCracks(Graphics* g)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr || !board->IsBackgroundShown())
        return;
    const float h = static_cast<float>(gPhysicalDisplayHeight);
    // The opacity holds at 0.85 and then falls evenly to zero. With a duration of 40 the fall
    // begins at count 17, and at count 30 the factor is 10 / 28, an alpha of 91.
    const float f =
        std::min(static_cast<float>(mDuration - mUpdateCnt) / (0.7f * static_cast<float>(mDuration)), 0.85f);
    const int alpha = ClampAlpha(static_cast<int>(f * 255.0f));
    if (IMAGE_SPACEBURST != nullptr)
    {
        BeginAdditive(g);
        g->SetColor(Color(0x8040FF, alpha));
        const int side = static_cast<int>(240.0f * h / 600.0f);
        g->DrawImage(IMAGE_SPACEBURST, static_cast<int>((mX - 120.0f) * h / 600.0f),
                     static_cast<int>((mY - 120.0f) * h / 600.0f), side, side);
        EndEffectDraw(g);
    }
    Image* background = board->GetBackgroundImage();
    if (background == nullptr)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, alpha));
    // The background's texture coordinates at the blast centre; the corners of the shards are
    // placed relative to them.
    const float u0 = (mX - 2.0f) / 827.0f;
    const float v0 = (mY - 12.5f) / 696.0f;
    // The spread grows with the count and then shrinks more slowly. For a duration of 40 it is 10
    // at count 10, peaks at 17 and is back to 10 at the end. The lower bound of 1 keeps the modulo
    // by N below valid.
    const int n = std::max(1, std::min(mUpdateCnt, (mDuration - mUpdateCnt) / 3 + mDuration / 4));
    const auto screen = [h](VezeVector2 p) { return VezeVector2(p.x * h / 600.0f, p.y * h / 600.0f); };
    for (int i = 0; i < kCrackSpokes; ++i)
    {
        VezeVector2 a;
        VezeVector2 b;
        VezeVector2 q;
        // The inner corners lie two spokes to either side and the tip on the next ring, so each
        // shard is about 18 degrees wide and overlaps its neighbours.
        EffectMgr::SetCrackPoint(&a, i - 2, 1, mUpdateCnt);
        EffectMgr::SetCrackPoint(&b, i + 2, 1, mUpdateCnt);
        EffectMgr::SetCrackPoint(&q, i, 2, mUpdateCnt);
        // U is a fraction of 827 and V of 696, so the division by 1.19, about 827 / 696, makes a
        // step equally long in both directions. The same step is drawn 543 units long, so the
        // shards show the background at about 0.78 of its size.
        const auto uv = [u0, v0](VezeVector2 p) { return VezeVector2(u0 + p.x / 1.19f, v0 + p.y); };
        const VezeVector2 ta = uv(a);
        const VezeVector2 tb = uv(b);
        const VezeVector2 tq = uv(q);
        a = VezeVector2(a.x * 543.0f, a.y * 543.0f);
        b = VezeVector2(b.x * 543.0f, b.y * 543.0f);
        q = VezeVector2(q.x * 543.0f, q.y * 543.0f);
        // M1 is the centroid of the inner triangle, whose third corner is the centre at zero, and
        // M2 that of the outer one. They must be taken before the blast position is added, since
        // they serve as directions away from the centre.
        const VezeVector2 m1((a.x + b.x) / 3.0f, (a.y + b.y) / 3.0f);
        const VezeVector2 m2((a.x + b.x + q.x) / 3.0f, (a.y + b.y + q.y) / 3.0f);
        VezeVector2 o(mX, mY);
        a = VezeVector2(a.x + mX, a.y + mY);
        b = VezeVector2(b.x + mX, b.y + mY);
        q = VezeVector2(q.x + mX, q.y + mY);
        // One draw per spoke varies the push by about a ninth. With N at 17 and a duration of 40
        // it lies between 136 / 360 and 152 / 360.
        const float d = static_cast<float>(static_cast<int>(VisualRandom() % n) + 8 * n) /
                        (9.0f * static_cast<float>(mDuration));
        const VezeVector2 push(2.75f * d * m1.x + d * m2.x, 2.75f * d * m1.y + d * m2.y);
        // Both triangles use the same pushed A and B, so they stay joined along that edge while
        // the centre corner and the tip move by their own amounts.
        a = screen(VezeVector2(a.x + push.x, a.y + push.y));
        b = screen(VezeVector2(b.x + push.x, b.y + push.y));
        o = screen(
            VezeVector2(o.x + 2.75f * d * m1.x + 0.5f * d * m2.x, o.y + 2.75f * d * m1.y + 0.5f * d * m2.y));
        g->DrawTriangleTex(background, TriVertex(a.x, a.y, ta.x, ta.y), TriVertex(b.x, b.y, tb.x, tb.y),
                           TriVertex(o.x, o.y, u0, v0));
        q = screen(VezeVector2(q.x + 2.75f * d * m2.x, q.y + 2.75f * d * m2.y));
        g->DrawTriangleTex(background, TriVertex(a.x, a.y, ta.x, ta.y), TriVertex(b.x, b.y, tb.x, tb.y),
                           TriVertex(q.x, q.y, tq.x, tq.y));
    }
    g->SetColorizeImages(false);
}

void Effect::DrawSpaceBurst(Graphics* g)
{
    Image* image = IMAGE_SPACEBURST;
    if (image == nullptr)
        return;
    const int age = mUpdateCnt;
    // Full strength until the last 10 counts, then an even fade to zero.
    const float f = age > mDuration - 10 ? static_cast<float>(mDuration - age) / 10.0f : 1.0f;
    int green = 255;
    int blue = 0;
    // Red stays at 255 while green drops to 155 by age 10, turning yellow into orange; after that
    // blue gains 10 and green 3 a count, which pales the flash. At age 20 the colour is 255, 185,
    // 100.
    if (age > 0)
        green = std::max(255 - 10 * std::min(age, 10), 0);
    if (age > 10)
    {
        blue = std::min(10 * (age - 10), 255);
        green = std::min(green + 3 * (age - 10), 255);
    }
    const float w = static_cast<float>(image->GetWidth());
    // Whatever the picture's width, it reaches 200 wide at age 10, where the two branches meet,
    // and then grows slowly. A picture 100 wide goes from scale 1 through 1.5 at age 5 to 2.
    const float s = age < 10 ? 1.0f + static_cast<float>(age) * (200.0f / w - 1.0f) / 10.0f
                             : 200.0f / w + static_cast<float>(age - 10) * 0.01f;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, green, blue, ClampAlpha(static_cast<int>(0.8f * f * 255.0f))));
    DrawCentred(g, image, s, 0, mX, mY);
    g->SetColorizeImages(false);
}

void Effect::DrawSpaceBubble(Graphics* g)
{
    Image* image = IMAGE_SPACEBUBBLE;
    if (image == nullptr)
        return;
    const int age = mUpdateCnt;
    BeginAdditive(g);
    g->SetColor(Color(0x4400FF, 255));
    if (age > mDuration - 30)
        DimColor(g, static_cast<float>(mDuration - age) / 30.0f);
    // Grows evenly from 0.2 to 1.7, passing 0.95 at age 20, and holds there from age 40, where
    // both branches agree.
    const float s = age < 40 ? static_cast<float>(age) * 1.5f / 40.0f + 0.2f : 1.7f;
    DrawCentred(g, image, s, 0, mX, mY);
    EndEffectDraw(g);
}

void Effect::DrawSpaceHalo(Graphics* g)
{
    Image* image = IMAGE_SPACEHALO;
    if (image == nullptr)
        return;
    const int age = mUpdateCnt;
    // Green begins to fall after age 10, turning white towards magenta: it is 192 at age 20 and 64
    // at age 40.
    const int green = age > 10 ? std::max(255 - (age - 10) * 255 / 40, 0) : 255;
    const float f = age > mDuration - 30 ? static_cast<float>(mDuration - age) / 30.0f : 1.0f;
    BeginAdditive(g);
    g->SetColor(Color(255, green, 255, 255));
    DimColor(g, 0.8f * f);
    DrawCentred(g, image, static_cast<float>(age) / 15.0f + 0.5f, 0, mX, mY);
    EndEffectDraw(g);
}

void Effect::DrawSpaceStar(Graphics* g)
{
    Image* image = IMAGE_SPACESTAR;
    if (image == nullptr)
        return;
    const int age = mUpdateCnt;
    // Green gives out before red, so the star shifts towards blue as it ages. With a duration of
    // 60, green falls from 128 after age 30 and is gone by 43, while red starts to fall only after
    // 40.
    const int green = std::max(128 - 10 * std::max(age - (mDuration - 30), 0), 0);
    const int red = std::max(255 - 10 * std::max(age - (mDuration - 20), 0), 0);
    BeginAdditive(g);
    g->SetColor(Color(red, green, 255, 255));
    if (age > mDuration - 20)
        DimColor(g, static_cast<float>(mDuration - age) / 20.0f);
    DrawCentred(g, image, 0.4f, 0, mX, mY);
    EndEffectDraw(g);
}

void EffectMgr::AddSpookyBall(float x, float y, bool eyes)
{
    constexpr float kDrift[4][2] = {{0, -0.3f}, {0, 0.3f}, {0.3f, 0}, {-0.3f, 0}};
    for (int i = 0; i < 4; ++i)
    {
        Effect* poof = AddEffect(EffectType::SpookyPoof, x, y, 0, false);
        // The variant numbers the drift direction and also selects the picture and cel in
        // DrawSpookyPoof.
        poof->mVariant = i;
        poof->mDuration = 40;
        poof->mVelX = kDrift[i][0];
        poof->mVelY = kDrift[i][1];
    }
    // One draw turns the whole group; the three ghosts stay a third of a circle apart.
    const float b = DegToRad(static_cast<float>(Rand() % 360));
    for (int i = 0; i < 3; ++i)
    {
        Effect* ghost = AddEffect(EffectType::SpookyGhost, x, y, 2, false);
        ghost->mDuration = 100;
        ghost->mAngle = b + static_cast<float>(i) * 2.0f * kPi / 3.0f;
        ghost->mUpdateCnt = -5;
        // For a ghost this field holds no colour but the count at which it starts to fade in;
        // DrawSpookyGhost draws nothing before it.
        ghost->mColor = 5;
    }
    if (eyes)
    {
        Effect* watcher = AddEffect(EffectType::SpookyEyes, x, y, 2, false);
        watcher->mDuration = kSpookyEyesLife;
    }
}

// Only the first point is used. The ghost sets off straight down, and the variant picks the turn:
// left of 325 it bends to the right, otherwise to the left, so it curves towards that line on
// either side.
void EffectMgr::AddSpookyBallWrap(float x1, float y1, float, float)
{
    Effect* ghost = AddEffect(EffectType::SpookyGhost, x1, y1, 2, false);
    ghost->mDuration = 80;
    ghost->mAngle = kPi / 2.0f;
    ghost->mVariant = x1 < 325.0f ? 1 : 0;
    ghost->mColor = 0;
}

void Effect::UpdateSpookyTrail()
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    EffectMgr* mgr = board->GetEffectMgr();
    bool any = false;
    for (int i = 0, n = board->GetNumBalls(); i < n; ++i)
    {
        const PhysObj* ball = board->GetBallAt(i);
        if (!IsSpooky(ball))
            continue;
        any = true;
        if (mgr == nullptr)
            continue;
        // Each spooky ball takes five draws in the order x, y, x speed, y speed, variant, so the
        // balls' order matters as well. The offsets run from -6 to +5 and the speeds from -0.2 to
        // 0.2.
        const float x = ball->GetXPos() - 6.0f + static_cast<float>(Rand() % 12);
        const float y = ball->GetYPos() - 6.0f + static_cast<float>(Rand() % 12);
        Effect* sparkle = mgr->AddEffect(EffectType::SpookySparkle, x, y, 0, true);
        sparkle->mVelX = static_cast<float>(Rand() % 5 - 2) / 10.0f;
        sparkle->mVelY = static_cast<float>(Rand() % 5 - 2) / 10.0f;
        sparkle->mDuration = 50;
        sparkle->mVariant = Rand() % 2;
    }
    // The comparison lets the end be set only once. Without it each call would move the duration
    // one past the count again, and the count would never catch up.
    if (!any && mDuration == kSpookyEyesLife)
        mDuration = mUpdateCnt + 1;
}

void Effect::DrawSpookyPoof(Graphics* g)
{
    Image* image = mVariant < 2 ? IMAGE_SPOOKYPOOF1 : IMAGE_SPOOKYPOOF2;
    if (image == nullptr)
        return;
    const int cel = mVariant == 0 || mVariant == 2 ? 0 : 1;
    const int age = mUpdateCnt;
    // With a duration of 40 the puff fades from its first counts while it swells: at age 10 its
    // alpha is 191 and its scale 1.2.
    const int alpha = age > mDuration - 40 ? (mDuration - age) * 255 / 40 : 255;
    if (alpha <= 0)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0x44FF44, ClampAlpha(alpha)));
    Transform t;
    const float s = static_cast<float>(age) / 10.0f + 0.2f;
    t.Scale(s, s);
    g->DrawImageTransform(image, t, image->GetCelRect(cel), BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

void Effect::DrawSpookyGhost(Graphics* g)
{
    Image* image = IMAGE_SPOOKYGHOST;
    const int age = mUpdateCnt;
    if (image == nullptr || age < mColor)
        return;
    // The ghost's place follows from its age alone: it moves out 1.5 units a count while turning
    // 0.03 radians, so at age 100 it is 150 units from the start and has turned 3 radians.
    const float w = mVariant != 0 ? -0.03f : 0.03f;
    constexpr float r = 1.5f;
    const float fa = static_cast<float>(age);
    const float theta = mAngle + fa * w;
    const float px = mX + fa * r * std::cos(theta);
    const float py = mY + fa * r * std::sin(theta);
    const float ppx = mX + (fa - 1) * r * std::cos(theta - w);
    const float ppy = mY + (fa - 1) * r * std::sin(theta - w);
    // The heading runs from the previous count's point to this one, with y flipped because it
    // grows downwards. A ghost moving straight up gives pi / 2 and so no rotation.
    const float rotation = std::atan2(ppy - py, px - ppx) - kPi / 2.0f;
    int alpha = 255;
    // The fade-in takes precedence over the fade-out. With a duration of 100 and a start at 5 it
    // runs up to age 14, the ghost is at full strength to age 30, and the last 70 counts fade it
    // out.
    if (age - mColor < 10)
        alpha = (age - mColor) * 255 / 10;
    else if (age > mDuration - 70)
        alpha = (mDuration - age) * 255 / 70;
    if (alpha < 1)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xAAFFAA, ClampAlpha(alpha)));
    DrawCentred(g, image, 1.0f, rotation, px, py);
    EndEffectDraw(g);
}

void Effect::DrawSpookySparkle(Graphics* g)
{
    const int age = mUpdateCnt;
    // The level never exceeds 10 and goes into the alpha, so a single sparkle is faint, at most 10
    // or 40 out of 255. The integer division hides it slightly early: with a duration of 50, age
    // 47 already gives 0.
    int a = 10;
    if (age < 10)
        a = age;
    else if (age > mDuration - 40)
        a = (mDuration - age) * 10 / 40;
    if (a < 1)
        return;
    Image* image = mVariant == 0 ? IMAGE_SPOOKYTRAIL : IMAGE_SPACESTAR;
    if (image == nullptr)
        return;
    g->SetColorizeImages(true);
    if (mVariant == 0)
    {
        g->SetColor(Color(0x60FF20, a));
    }
    else
    {
        g->SetDrawMode(1);
        g->SetColor(Color(0x808020, 4 * a));
    }
    g->DrawImage(image, static_cast<int>(BoardToScreen(mX) - static_cast<float>(image->GetWidth()) / 2.0f),
                 static_cast<int>(BoardToScreen(mY) - static_cast<float>(image->GetHeight()) / 2.0f));
    EndEffectDraw(g);
}

void Effect::DrawSpookyEyes(Graphics* g)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr || board->GetNumBalls() == 0)
        return;
    g->SetColor(Color(0xFFFFFF, 255));
    for (int i = 0, n = board->GetNumBalls(); i < n; ++i)
    {
        PhysObj* ball = board->GetBallAt(i);
        if (!IsSpooky(ball))
            continue;
        // Nothing above the board's top edge.
        const int top = g->mClipRect.mY;
        g->mClipRect.mY = board->GetScreenTop();
        // The ball is drawn again first so that the eyes land on top of it.
        ball->Draw(g);
        if (IMAGE_SPOOKYEYES != nullptr)
        {
            g->SetDrawMode(1);
            DrawCentred(g, IMAGE_SPOOKYEYES, 1.0f, 0, ball->GetXPos(), ball->GetYPos());
            g->SetDrawMode(0);
        }
        // Put back for each ball, so that later drawing keeps the caller's clip.
        g->mClipRect.mY = top;
    }
}

} // namespace Veze
