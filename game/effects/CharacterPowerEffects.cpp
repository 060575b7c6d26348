// The characters' smaller power effects: the pyramid's ray toward the bumper (and the older kind
// that flies an object in), the glow and motes over the free-ball bucket, the flower's sparks,
// the zen shot's converging sparks, and Pelko, who slides up from a bottom corner to shout.
//
// Builders and kind updates draw from the game's generator (Rand) in the order below.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/util/MTRand.h"
#include "framework/util/MathUtil.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/PhysObj.h"
#include "game/effects/EffectDrawUtil.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

constexpr float kPi = 3.1415927f;
constexpr int kFlowerSparks = 50;
constexpr int kZenSparks = 50;
constexpr int kCatcherMotes = 20;
constexpr int kPelkoLife = 150;
// Ticks for each slide; UpdatePelko and DrawPelko both rely on it, so the sliding, the early exit
// and the speech bubble stay in step.
constexpr int kPelkoSlide = 20;

// A string id and its English text, handed together to Localized.
struct Phrase
{
    int mId;
    const wchar_t* mText;
};

// DrawPelko wraps its index by a literal 12, so a change in the number of entries must be made
// there too.
constexpr Phrase kPelkoPhrases[12] = {{75, L"Extreme!"},   {76, L"Tubular!"}, {77, L"Radical!"},
                                      {78, L"Awesome!"},   {79, L"Insane!"},  {80, L"Freak Out!"},
                                      {81, L"Whoa..."},    {82, L"Wicked!"},  {83, L"Mad Skills!"},
                                      {84, L"Excellent!"}, {85, L"Rock On!"}, {86, L"Sizzling!"}};

// A fade over the first IN ticks and the last OUT ticks of a life: 0 to 1 to 0.
float EdgeFade(int age, int life, int in, int out)
{
    // The fade in is tested first and wins if the two spans overlap. With a life of 150 and 20
    // ticks at each end, age 5 gives 0.25 and age 140 gives 0.5.
    if (age < in)
        return static_cast<float>(age) / static_cast<float>(in);
    if (age > life - out)
        return static_cast<float>(life - age) / static_cast<float>(out);
    return 1.0f;
}

} // namespace

// Aims a single ray from (x, y) at the first object whose image is "bumperc"; with no such object
// nothing is added.
void EffectMgr::AddPyramid(float x, float y, bool)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    for (PhysObj* obj : board->GetObjects())
    {
        if (obj->mImageName.empty() || obj->mImageName != "bumperc")
            continue;
        Effect* ray = AddEffect(EffectType::Pyramid2, x, y, 2, false);
        ray->mDuration = 120;
        ray->mObj1 = obj;
        return;
    }
}

void Effect::DrawPyramid2(Graphics* g)
{
    PhysObj* target = mObj1.get();
    Image* image = IMAGE_PYRAMIDRAY;
    if (target == nullptr || image == nullptr)
        return;
    const float ox = target->GetXPos();
    const float oy = target->GetYPos();
    // The distance is measured anew on each draw, so the ray keeps reaching its target even if
    // that moves; the age factor lets it shoot out from a fifth of its length.
    const float length = dist(mX, mY, ox, oy) * InterpValF(mUpdateCnt, 5, 0.2f, 1.0f);
    BeginAdditive(g);
    // With the life of 120 set by AddPyramid, the ray is at full strength only from age 20 to 40.
    const float f = EdgeFade(mUpdateCnt, mDuration, 20, 80);
    g->SetColor(Color(136, 255, 136, ClampAlpha(static_cast<int>(f * 255.0f))));
    const float lp = BoardToScreen(length);
    Transform t;
    // The order matters: stretch the image to the wanted length, lift it by half of that so its
    // lower end lies on the origin, then turn it. Turning first would swing the ray about its
    // middle instead of its source.
    t.Scale(InterpValF(mUpdateCnt, 20, 0.5f, 1.0f), lp / static_cast<float>(image->GetHeight()));
    t.Translate(0, -lp / 2.0f);
    // The y difference is flipped because board y grows downward, and the quarter turn is taken
    // off because the unturned ray points up. A target straight above gives an angle of zero.
    t.RotateRad(std::atan2(mY - oy, ox - mX) - kPi / 2.0f);
    g->DrawImageTransform(image, t, BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

// Borrows the real object for the picture: it is moved along the path and made visible, drawn,
// then put back. The restore is needed because its own position is the end of the path, read again
// on the next draw. It arrives 5 ticks before the life ends.
void Effect::DrawPyramid(Graphics* g)
{
    PhysObj* obj = mObj1.get();
    if (obj == nullptr)
        return;
    const float ox = obj->GetXPos();
    const float oy = obj->GetYPos();
    obj->SetPos(InterpValF(mUpdateCnt, mDuration - 5, mX, ox), InterpValF(mUpdateCnt, mDuration - 5, mY, oy));
    const bool visible = obj->mVisible;
    obj->mVisible = true;
    obj->Draw(g);
    obj->mVisible = visible;
    obj->SetPos(ox, oy);
}

void Effect::UpdatePyramid()
{
    // Reveals the real object on the last tick. Update still runs the kind update when age equals
    // life and drops the effect one tick later, so this equality is met once.
    if (mVariant != 0 && mUpdateCnt == mDuration && mObj1.get() != nullptr)
        mObj1->mVisible = true;
}

// Adds one glow and a swarm of motes, all tied to the free-ball bucket and sharing one delay;
// without a bucket nothing is added.
void EffectMgr::AddCatcherGlow(int delay, bool twirl)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    PhysObj* bucket = nullptr;
    for (PhysObj* obj : board->GetObjects())
    {
        if (obj->mKind == KIND_HOLE && obj->mId == "freeball")
        {
            bucket = obj;
            break;
        }
    }
    if (bucket == nullptr)
        return;
    Effect* glow = AddEffect(EffectType::CatcherGlow, bucket->GetXPos(), bucket->GetYPos(), 0, false);
    // A negative age is the delay: Update only counts it up until it reaches zero, with no motion
    // or kind update.
    glow->mUpdateCnt = -delay;
    glow->mDuration = 90;
    glow->mObj1 = bucket;
    glow->mVariant = twirl ? 1 : 0;
    for (int i = 0; i < kCatcherMotes; ++i)
    {
        // Offsets from the bucket, not board positions; DrawCatcherMote adds the bucket's place.
        // Here x runs from -29 to 30 and y from -19 to 20.
        const int ox = static_cast<int>((0.5f - static_cast<float>(Rand() % 1000) / 1000.0f) * 60.0f);
        const int oy = 20 - Rand() % 40;
        Effect* mote =
            AddEffect(EffectType::CatcherMote, static_cast<float>(ox), static_cast<float>(oy), 0, false);
        // Motes drift outward in proportion to their starting offset: one at 30 moves 0.3 a tick.
        mote->mVelX = static_cast<float>(ox) * 0.01f;
        // Positive speed means rising, since DrawCatcherMote subtracts mY from the bucket's y.
        mote->mVelY = static_cast<float>(Rand() % 50 + 50) * 0.01f;
        mote->mUpdateCnt = -delay;
        mote->mDuration = Rand() % 50 + 70;
        mote->mObj1 = bucket;
        // Sets both size and brightness: half the width in pixels, and a dimmer mote as it grows.
        mote->mVariant = Rand() % 3 + 1;
        // A seed from which DrawCatcherMote derives the mote's whole swirl.
        mote->mParam = Rand() % 100;
    }
}

void Effect::DrawCatcherGlow(Graphics* g)
{
    PhysObj* bucket = mObj1.get();
    if (bucket == nullptr)
        return;
    const float cx = bucket->GetXPos();
    const float cy = bucket->GetYPos() - 57.0f;
    int a = 255;
    if (mUpdateCnt < 20)
        a = mUpdateCnt * 255 / 20;
    else if (mUpdateCnt > mDuration - 30)
        a = (mDuration - mUpdateCnt) * 255 / 30;
    // At full strength this leaves 229 of 255.
    a = static_cast<int>(static_cast<float>(a) * 0.9f);
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFF88, ClampAlpha(a)));
    if (IMAGE_CATCHERGLOW != nullptr)
        g->DrawImageTransform(IMAGE_CATCHERGLOW, Transform(), BoardToScreen(cx), BoardToScreen(cy));
    g->SetDrawMode(1);
    if (mVariant != 0 && IMAGE_PYRAMIDBALL != nullptr && mDuration != 0)
    {
        // One whole turn over the life, so age 45 of 90 is half a turn. The smaller copy turns the
        // opposite way.
        const float turn = static_cast<float>(mUpdateCnt) * 2.0f * kPi / static_cast<float>(mDuration);
        Transform outer;
        outer.RotateRad(turn + kPi);
        g->DrawImageTransform(IMAGE_PYRAMIDBALL, outer, BoardToScreen(cx), BoardToScreen(cy + 45.0f));
        Transform inner;
        inner.Scale(0.66f, 0.66f);
        inner.RotateRad(kPi - turn);
        g->DrawImageTransform(IMAGE_PYRAMIDBALL, inner, BoardToScreen(cx), BoardToScreen(cy + 45.0f));
    }
    EndEffectDraw(g);
}

void Effect::UpdateCatcherMote()
{
    // Drag of 1 percent a tick: after 70 ticks about half the rising speed is left.
    mVelY *= 0.99f;
}

void Effect::DrawCatcherMote(Graphics* g)
{
    PhysObj* bucket = mObj1.get();
    if (bucket == nullptr || IMAGE_SPACESTAR == nullptr || mDuration == 0)
        return;
    const float bx = bucket->GetXPos() + mX;
    const float by = bucket->GetYPos() - mY;
    // The same seed gives the same numbers on each draw, so the path stays smooth without storing
    // more fields. For a seed of 20, k is 8.33, the phase 3/17 of a turn and the radius about 7.1.
    const int s = mParam;
    const float k = 9.0f - static_cast<float>(s % 13 + 5) / 18.0f;
    const float phase = static_cast<float>(s % 17) / 17.0f;
    const float r = static_cast<float>((s + 7) % 11) / 0.7f;
    const float t = static_cast<float>(mUpdateCnt) / static_cast<float>(mDuration);
    // Over its whole life a mote sweeps between about 3.5 and 3.8 radians, a little more than half
    // a circle.
    const float theta = t * 0.44f * k + phase * 2.0f * kPi;
    const float px = bx + r * std::sin(theta);
    const float py = by + r * std::cos(theta);
    // Variants 1, 2 and 3 peak at 255, 155 and 55 before the cut to 90 percent.
    const int base = 255 - (mVariant - 1) * 100;
    int alpha = base;
    if (mUpdateCnt < 20)
        alpha = mUpdateCnt * base / 20;
    else if (mUpdateCnt > mDuration - 30)
        alpha = (mDuration - mUpdateCnt) * base / 30;
    alpha = static_cast<int>(static_cast<float>(alpha) * 0.9f);
    BeginAdditive(g);
    g->SetColor(Color(0xFFFF88, ClampAlpha(alpha)));
    g->DrawImage(IMAGE_SPACESTAR, static_cast<int>(BoardToScreen(px) - static_cast<float>(mVariant)),
                 static_cast<int>(BoardToScreen(py) - static_cast<float>(mVariant)), 2 * mVariant,
                 2 * mVariant);
    EndEffectDraw(g);
}

void EffectMgr::AddFlowerSparkles(float x, float y)
{
    for (int i = 0; i < kFlowerSparks; ++i)
    {
        // One angle serves both the starting offset and the speed, so sparks fly straight out.
        // Keep each draw in its own statement: C++ does not fix the order in which a call's
        // arguments are evaluated, and the generator's sequence would then be open.
        const float a = DegToRad(static_cast<float>(Rand() % 360));
        const float d = static_cast<float>(Rand() % 20);
        const float v = static_cast<float>(Rand() % 1000) / 1000.0f * 0.5f + 0.25f;
        Effect* spark =
            AddEffect(EffectType::FlowerSparkle, x + d * std::cos(a), y + d * std::sin(a), 1, false);
        spark->mDuration = Rand() % 30 + 50;
        spark->mVelX = v * std::cos(a);
        // The upward push of 0.15 makes the burst rise before gravity takes over.
        spark->mVelY = v * std::sin(a) - 0.15f;
        spark->mGravity = 0.15f * PhysObj::mGravity;
    }
}

void Effect::UpdateFlowerSparkle()
{
    // Drag of 3 percent a tick, applied before Move adds the velocity and then the gravity.
    mVelX *= 0.97f;
    mVelY *= 0.97f;
}

void Effect::DrawFlowerSparkle(Graphics* g)
{
    // Fades over the last 20 ticks; with 10 left the alpha is 127.
    const int alpha = mUpdateCnt > mDuration - 20 ? (mDuration - mUpdateCnt) * 255 / 20 : 255;
    BeginAdditive(g);
    g->SetColor(Color(0x403010, ClampAlpha(alpha)));
    g->FillRect(static_cast<int>(BoardToScreen(mX) - 1.0f), static_cast<int>(BoardToScreen(mY) - 1.0f), 2, 2);
    EndEffectDraw(g);
}

// Sparks start on a ring 150 to 169 units out and head for (x, y), because the speed is the
// negated direction. At 9 units a tick a spark would cover 160 units in about 18 ticks if nothing
// steered it.
void EffectMgr::AddZenPowerup(float x, float y)
{
    if (GetBoard() == nullptr)
        return;
    for (int i = 0; i < kZenSparks; ++i)
    {
        const float a = DegToRad(static_cast<float>(Rand() % 360));
        const float r = static_cast<float>(Rand() % 20 + 150);
        const float v = static_cast<float>(Rand() % 1000) / 1000.0f + 8.5f;
        Effect* spark = AddEffect(EffectType::FeverSpark, x + r * std::cos(a), y + r * std::sin(a), 3, false);
        spark->mVelX = -v * std::cos(a);
        spark->mVelY = -v * std::sin(a);
        spark->mGravity = 0;
        spark->mDuration = 125;
        spark->mParam = Rand() % 2 + 1;
        spark->mColor = 0xFFFF88;
        // The first Update raises this to 0, so the spark's kind update also runs at age 0, which
        // a start at 0 would skip.
        spark->mUpdateCnt = -1;
        spark->mSize = 1;
    }
}

void EffectMgr::AddPelko(bool rightSide, int phrase, int delay)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    float width = 0;
    float height = 0;
    board->GetBoardSize(width, height);
    const float w = IMAGE_PELKO != nullptr ? static_cast<float>(IMAGE_PELKO->GetWidth()) : 0.0f;
    const float x = rightSide ? width - 40.0f : 40.0f - w;
    const float y = height - 3.0f;
    // A negative phrase asks for a random one. It is drawn before the loop so that both copies say
    // the same thing.
    if (phrase < 0)
        phrase = Rand();
    const int p = phrase % 255;
    // Two copies with equal timing; DrawPelko trims the one with positive priority at the corner's
    // edges, while the other is drawn whole.
    for (int priority : {-1, 2})
    {
        Effect* pelko = AddEffect(EffectType::Pelko, x, y, priority, false);
        pelko->mVariant = rightSide ? 1 : 0;
        pelko->mDuration = kPelkoLife;
        pelko->mColor = p;
        pelko->mUpdateCnt = -delay;
        pelko->mIgnoreSlowMo = true;
    }
}

void Effect::UpdatePelko()
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    // A delayed Pelko counts up through 0 to 1 as well, so the shout comes when the slide starts,
    // not when the effect is added.
    if (mUpdateCnt == 1)
        board->AddSound(SOUND_POWERUP_01_MULTIBALL, 100);
    // Already sliding out, so a ball nearby changes nothing more.
    if (mUpdateCnt >= mDuration - kPelkoSlide || IMAGE_PELKO == nullptr)
        return;
    float width = 0;
    float height = 0;
    board->GetBoardSize(width, height);
    // The watched corner is larger than the picture by 100 across and 50 up, so Pelko starts to
    // leave before a ball reaches him.
    const int w = IMAGE_PELKO->GetWidth() + 100;
    const int h = IMAGE_PELKO->GetHeight() + 50;
    const TRect<int> danger(mVariant != 0 ? static_cast<int>(width) - w : 0, static_cast<int>(height) - h, w,
                            h);
    for (int i = 0, n = board->GetNumBalls(); i < n; ++i)
    {
        float bx = 0;
        float by = 0;
        if (board->GetBallPos(i, bx, by) && danger.Contains(static_cast<int>(bx), static_cast<int>(by)))
        {
            // Jumps to the point of the exit that matches the present position. At age 5 the age
            // becomes 145, where EdgeFade is also 0.25, so there is no visible jump; at age 50 it
            // becomes 130, the start of the slide out.
            mUpdateCnt = std::max(mDuration - mUpdateCnt, mDuration - kPelkoSlide);
            return;
        }
    }
}

void Effect::DrawPelko(Graphics* g)
{
    BoardObjectHost* board = GetBoard();
    Image* image = IMAGE_PELKO;
    if (board == nullptr || image == nullptr)
        return;
    const float f = EdgeFade(mUpdateCnt, mDuration, kPelkoSlide, kPelkoSlide);
    const bool right = mVariant != 0;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // Both offsets scale with the fade, so he moves diagonally: at 0 the picture lies just outside
    // the corner, at 1 it fits fully inside.
    const int dx = static_cast<int>(static_cast<float>(w) * (right ? -1.0f : 1.0f) * f);
    const int dy = static_cast<int>(static_cast<float>(-h) * f);
    float width = 0;
    float height = 0;
    board->GetBoardSize(width, height);
    TRect<int> clip(0, 0, static_cast<int>(BoardToScreen(width)), static_cast<int>(BoardToScreen(height)));
    const int y = clip.mHeight + dy;
    const int x = right ? clip.mWidth + dx : -w + dx;
    if (mPriority > 0)
    {
        clip.mHeight -= EFFECT_MGR_PELKO_OFFSET_Y;
        if (right)
            clip.mWidth -= EFFECT_MGR_PELKO_OFFSET_X;
        else
            clip.mX += EFFECT_MGR_PELKO_OFFSET_X;
    }
    {
        // The clip is set on a copy, so g keeps its own and the bubble below is not cut off.
        Graphics clipped(*g);
        clipped.ClipRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight);
        clipped.DrawImageMirror(image, x, y, right);
    }

    Image* bubble = IMAGE_PELKOSPEECH;
    // He speaks only while standing still, from age 21 to 129.
    if (!(mUpdateCnt > kPelkoSlide && mUpdateCnt < mDuration - kPelkoSlide) || bubble == nullptr)
        return;
    // The bubble goes on the side facing the middle of the board, its lower edge level with the
    // top of the picture.
    const int bx = right ? x - bubble->GetWidth() : x + w;
    const int by = y - bubble->GetHeight();
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, 255));
    g->DrawImageMirror(bubble, bx, by, right);
    g->SetColorizeImages(false);
    Font* font = GetFontById(8);
    if (font == nullptr)
        return;
    // AddPelko stores the phrase number in mColor. For example 254 wraps to 2, "Radical!".
    const Phrase& phrase = kPelkoPhrases[IntMod(mColor, 12)];
    const VezeString text = Localized(board->GetAppServices(), phrase.mId, phrase.mText);
    g->SetFont(font);
    g->SetColor(Color(0xFFFFFF, 255));
    g->DrawString(text,
                  bx + (bubble->GetWidth() - font->StringWidth(text)) / 2 + EFFECT_MGR_PELKO_SPEECH_OFFSET_X,
                  by + (bubble->GetHeight() - font->GetHeight()) / 2 + EFFECT_MGR_PELKO_SPEECH_OFFSET_Y +
                      font->GetHeight());
}

} // namespace Veze
