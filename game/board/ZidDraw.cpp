// Zid drawing: round pegs and brick pegs with the images of their type, lit state, colour-blind
// option and magnified drawing, their blink and glow overlays, and the light layer of hit
// pulses and flower blooms.
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "framework/util/MathUtil.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/board/Ball.h"
#include "game/board/Brick.h"
#include "game/board/LightningSparkEffect.h"
#include "game/board/ZidInfo.h"

namespace Veze
{

namespace
{

// The four tables share one layout: 0 to 3 are the unlit types, 4 to 7 the same types lit, and
// slot 8 holds -1 for no image. A lit ZID_SCORE is 3 - 1 + 4 = 6 in each of them.
constexpr int kNormalIds[9] = {IMAGE_BALLPEG0_ID, IMAGE_BALLPEG1_ID, IMAGE_BALLPEG2_ID,
                               IMAGE_BALLPEG3_ID, IMAGE_BALLPEG4_ID, IMAGE_BALLPEG5_ID,
                               IMAGE_BALLPEG6_ID, IMAGE_BALLPEG7_ID, -1};
constexpr int kColorBlindIds[9] = {IMAGE_BALLPEGCB0_ID, IMAGE_BALLPEGCB1_ID, IMAGE_BALLPEGCB2_ID,
                                   IMAGE_BALLPEGCB3_ID, IMAGE_BALLPEGCB4_ID, IMAGE_BALLPEGCB5_ID,
                                   IMAGE_BALLPEGCB6_ID, IMAGE_BALLPEGCB7_ID, -1};
constexpr int kLargeNormalIds[9] = {IMAGE_BALLPEG0_LARGE_ID, IMAGE_BALLPEG1_LARGE_ID, IMAGE_BALLPEG2_LARGE_ID,
                                    IMAGE_BALLPEG3_LARGE_ID, IMAGE_BALLPEG4_LARGE_ID, IMAGE_BALLPEG5_LARGE_ID,
                                    IMAGE_BALLPEG6_LARGE_ID, IMAGE_BALLPEG7_LARGE_ID, -1};
constexpr int kLargeColorBlindIds[9] = {
    IMAGE_BALLPEGCB0_LARGE_ID, IMAGE_BALLPEGCB1_LARGE_ID, IMAGE_BALLPEGCB2_LARGE_ID,
    IMAGE_BALLPEGCB3_LARGE_ID, IMAGE_BALLPEGCB4_LARGE_ID, IMAGE_BALLPEGCB5_LARGE_ID,
    IMAGE_BALLPEGCB6_LARGE_ID, IMAGE_BALLPEGCB7_LARGE_ID, -1};

// The big image drawn at the small image's size through the magnifying transform.
void DrawFullSized(Graphics* g, Image* big, float cx, float cy, float w, float h)
{
    const float left = cx - w / 2;
    const float top = cy - h / 2;
    // The corners run top left, bottom left, bottom right, top right, so triangles 0-1-2 and 0-2-3
    // share a diagonal and together fill the rectangle.
    TriVertex corners[4] = {TriVertex(left, top, 0, 0), TriVertex(left, top + h, 0, 1),
                            TriVertex(left + w, top + h, 1, 1), TriVertex(left + w, top, 1, 0)};
    const float savedX = g->mTransX;
    const float savedY = g->mTransY;
    // The translation is added to the corners by hand below, so the graphics' own offset is zero
    // while the triangles are drawn and comes back afterwards.
    g->mTransX = 0;
    g->mTransY = 0;
    const std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
    for (TriVertex& v : corners)
    {
        // The offset goes in before the matrix, because the order changes the result: under a
        // scale of 2, x 5 with offset 10 lands at 30, not at 20.
        VezeVector2 p(v.x + savedX, v.y + savedY);
        if (!stack.empty())
            p = stack.back() * p;
        v.x = p.x;
        v.y = p.y;
    }
    g->DrawTriangleTex(big, corners[0], corners[1], corners[2]);
    g->DrawTriangleTex(big, corners[0], corners[2], corners[3]);
    g->mTransX = savedX;
    g->mTransY = savedY;
}

// The overlays drawn over a zid: the white blink of a flashing unlit zid or the glow of an
// aiming hint, each by drawing the zid again colorized and additive, then its lightning sparks
// at (x, y). The blink redraws with the zid shown lit and is not a glow pass.
template <typename Redraw>
void DrawOverlays(ZidInfo& zid, Graphics* g, bool glowPass, int x, int y, Redraw redraw)
{
    if (zid.mFlashKind == ZidInfo::kBlinkKind && zid.mFlashCount != 0 && !zid.mHit)
    {
        // Being lit for the redraw does two things: the image index moves up by 4, and the nested
        // call fails the !mHit test above, which ends the recursion. The flag must be cleared
        // afterwards or the zid would stay lit.
        zid.mHit = true;
        g->SetColorizeImages(true);
        const float a = PulseVal(zid.mFlashCount, 20, 10);
        g->SetColor(Color(255, 255, 255, static_cast<int>(200 * a)));
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        // Passing false lets the nested call still add the glow of a zid that has one.
        redraw(false);
        g->SetColorizeImages(false);
        g->SetDrawMode(0);
        zid.mHit = false;
    }
    else if (!glowPass && zid.mGlow != 0)
    {
        // ZidInfo::Update moves mGlow within 0 to 1, so the alpha stays within a byte: a glow of
        // 0.5 gives 127.
        g->SetColor(Color(255, 255, 255, static_cast<int>(255 * zid.mGlow)));
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        // Passing true keeps the nested call out of this branch and away from the sparks, so the
        // recursion stops one level down.
        redraw(true);
        g->SetColorizeImages(false);
        g->SetDrawMode(0);
    }

    if (!glowPass && zid.mSparks != nullptr)
        zid.mSparks->Draw(g, x, y);
}

} // namespace

Image* ZidInfo::GetZidImage(int index, bool large)
{
    // Slot 8 passes this check and turns into null through its -1, so callers must expect null.
    if (index < 0 || index >= 9)
        return nullptr;
    const int* table = large ? (mColorblind ? kLargeColorBlindIds : kLargeNormalIds)
                             : (mColorblind ? kColorBlindIds : kNormalIds);
    return table[index] < 0 ? nullptr : GetImageById(table[index]);
}

void ZidInfo::DrawBall(Ball* ball, Graphics* g, bool glowPass)
{
    // Types outside the four kinds have no images.
    if (mType < ZID_NORMAL || mType > ZID_POWERUP)
        return;
    // Type less one, plus four while lit: an unlit ZID_GOAL is 1 and a lit one 5. DrawOverlays
    // sets mHit before its redraw, so the index is worked out afresh on each call.
    const int index = mType - 1 + (mHit ? 4 : 0);
    const float cx = BoardToScreen(ball->mX);
    const float cy = BoardToScreen(ball->mY);
    if (!mFullSized)
    {
        Image* image = GetZidImage(index, false);
        if (image != nullptr)
        {
            const float x = cx - static_cast<float>(image->GetWidth() / 2);
            const float y = cy - static_cast<float>(image->GetHeight() / 2);
            // A resting ball is rounded to whole pixels, 10.6 becoming 11, while a moving one
            // keeps its fraction so that it does not advance in pixel jumps.
            if (ball->mVelX == 0 && ball->mVelY == 0)
                g->DrawImage(image, static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f));
            else
                g->DrawImageF(image, x, y);
        }
    }
    else
    {
        Image* big = GetZidImage(index, true);
        // The small image is fetched just for its size; if either image is absent the peg is not
        // drawn.
        Image* small = GetZidImage(index, false);
        if (big != nullptr && small != nullptr)
            DrawFullSized(g, big, cx, cy, static_cast<float>(small->GetWidth()),
                          static_cast<float>(small->GetHeight()));
    }

    // The callback re-enters this method with the flag DrawOverlays chooses, so a change to the
    // drawing above shows in the blink and glow passes too.
    DrawOverlays(*this, g, glowPass, static_cast<int>(ball->mX), static_cast<int>(ball->mY),
                 [&](bool overlayGlowPass) { DrawBall(ball, g, overlayGlowPass); });
}

void ZidInfo::DrawBrick(Brick* brick, Graphics* g, bool glowPass)
{
    if (mType < ZID_NORMAL || mType > ZID_POWERUP)
        return;
    const int index = mType - 1 + (mHit ? 4 : 0);
    brick->DrawBrick(g, index);

    DrawOverlays(*this, g, glowPass, static_cast<int>(brick->GetXPos()), static_cast<int>(brick->GetYPos()),
                 [&](bool overlayGlowPass) { DrawBrick(brick, g, overlayGlowPass); });
}

void ZidInfo::DrawColorblind(Graphics*, PhysObj*) {}

void ZidInfo::DrawLight(PhysObj* obj, Graphics* g)
{
    if (obj->IsVisible() && mColorblind && (mType == ZID_POWERUP || mType == ZID_SCORE))
        DrawColorblind(g, obj);

    // SetHit starts the timer at 1 and Update keeps counting past 100, so the upper bound is what
    // ends the bloom.
    if (mHitTimer != 0 && mFlower && mHitTimer < 100 && IMAGE_FLOWER != nullptr)
    {
        const VezeVector2 c = obj->GetCenter();
        const int t = mHitTimer;
        // The bloom grows from about half size to double at tick 10, then shrinks to normal by
        // tick 20: t = 5 gives 1.25, t = 10 gives 2 and t = 15 gives 1.5.
        float s = 1.0f;
        if (t < 10)
            s = 0.5f + 1.5f * static_cast<float>(t) / 10;
        else if (t < 20)
            s = 1.0f + static_cast<float>(20 - t) / 10;
        if (t > 80)
        {
            g->SetColorizeImages(true);
            // Integer fade over the last ticks, multiplied before dividing to keep precision: t =
            // 90 gives 255 * 10 / 20 = 127.
            g->SetColor(Color(255, 255, 255, 255 * (100 - t) / 20));
        }
        Transform transform;
        if (s != 1.0f)
            transform.Scale(s, s);
        g->DrawImageTransform(IMAGE_FLOWER, transform, BoardToScreen(c.x), BoardToScreen(c.y));
        g->SetColorizeImages(false);
    }

    // Kinds below kBlinkKind are pulses; the blink itself is drawn by DrawOverlays. The type test
    // leaves out ZID_NONE, whose index would be -1.
    if (mFlashCount != 0 && mFlashKind < kBlinkKind && mType >= ZID_NORMAL && mType <= ZID_POWERUP)
    {
        const VezeVector2 c = obj->GetCenter();
        DrawBigPulse(g, mType - 1, BoardToScreen(c.x), BoardToScreen(c.y), mFlashCount, mFlashKind);
    }
}

void ZidInfo::DrawBigPulse(Graphics* g, int typeIndex, float x, float y, int frame, int kind)
{
    if (typeIndex < 0 || typeIndex > 3)
        return;
    // The four pulse images must have consecutive ids in the order of the types.
    Image* image = GetImageById(IMAGE_01_PULSE_NORMAL_ID + typeIndex);
    if (image == nullptr)
        return;
    int cel = 0;
    if (image->mAnimInfo != nullptr)
    {
        if (frame > image->mAnimInfo->mTotalAnimTime)
            return;
        cel = image->GetAnimCel(frame);
    }
    else
    {
        // Without animation data each cel lasts two ticks, so frame 7 shows cel 3. Nothing is
        // drawn once the columns run out, even though the flash count may still be running.
        cel = frame / 2;
        if (cel >= image->mNumCols)
            return;
    }
    // Kind 2 plays the strip backwards: of 10 columns, cel 3 becomes cel 6.
    if (kind == 2)
        cel = image->mNumCols - cel - 1;
    g->SetDrawMode(1);
    g->DrawImageCel(image, static_cast<int>(x - image->GetCelWidth() / 2),
                    static_cast<int>(y - image->GetCelHeight() / 2), cel);
    g->SetDrawMode(0);
}

} // namespace Veze
