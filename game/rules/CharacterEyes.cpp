// The live portrait: the pupils that follow the look point inside the eye sockets, the turning
// through the portrait's frames, and the per-tick updates.
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"
#include "framework/widgets/Widget.h"
#include "game/board/BoardObjectHost.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/CharacterMgr.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Set around the nested snap of a turning step, so that it does not turn again.
bool gInTurnStep = false;

} // namespace

// Walks from the eye's resting place toward the look point, pixel by pixel, until the eye area
// ends, then steps back by the pupil's size. The previous position is returned when there is no
// usable direction.
VezeVector2 FindEyePos(ImageLib::Image* area, Image* pupil, const VezeVector2& eye, const VezeVector2& mid,
                       const VezeVector2& corner, const VezeVector2& look, const VezeVector2& previous,
                       bool held, const TRect<int>& areaRect, const TPoint<int>& areaOffset, int mode)
{
    const VezeVector2 at = corner + eye;
    // Measured from the middle between the eyes, not from each eye, so both pupils move in the
    // same direction.
    const VezeVector2 toward = look + VezeVector2(0, 250) - corner - mid;
    // The length is tested before normalizing: no direction, no move.
    if (toward.MagnitudeSquared() < 1e-12f)
        return previous;
    const VezeVector2 dir = toward.Normalize();
    if (std::fabs(dir.x) <= 0.1f && std::fabs(dir.y) <= 0.1f)
        return previous;
    int steps = 0;
    // Without an eye area the pupils stay held.
    if (!held && area != nullptr)
    {
        // Converts the eye from frame coordinates to those of the copied area image.
        const VezeVector2 start =
            eye - VezeVector2(static_cast<float>(areaOffset.mX), static_cast<float>(areaOffset.mY)) +
            VezeVector2(static_cast<float>(areaRect.mX), static_cast<float>(areaRect.mY));
        int left = areaRect.mX;
        int right = areaRect.mX + areaRect.mWidth;
        // Both eyes share one area image: mode 1 limits the walk to the left half, mode 2 to the
        // right half, and mode 0 allows the whole width for a single eye.
        if (mode == 1)
            right = areaRect.mX + areaRect.mWidth / 2;
        else if (mode == 2)
            left = areaRect.mX + areaRect.mWidth / 2;
        const int top = areaRect.mY;
        // Limited to the real image as well, because the loop reads its pixels by index.
        const int bottom = std::min(areaRect.mY + areaRect.mHeight, area->mHeight);
        right = std::min(right, area->mWidth);
        for (;;)
        {
            const VezeVector2 p = start + dir * static_cast<float>(steps);
            const int px = static_cast<int>(p.x);
            const int py = static_cast<int>(p.y);
            if (px < left || py < top || px >= right || py >= bottom)
                break;
            const uint32_t pixel =
                area->GetBits()[static_cast<size_t>(py) * static_cast<size_t>(area->mWidth) +
                                static_cast<size_t>(px)];
            // An alpha of 100 or more is the wall of the socket.
            if ((pixel >> 24) >= 100)
                break;
            // The direction has length 1, so each step moves on and the walk ends at the bounds at
            // the latest.
            ++steps;
        }
    }
    // This is the mean of half the width and half the height. A 12 by 12 pupil gives 6, so 15 free
    // steps become 8, while 9 would become 2 and is raised to 5. A held eye walks no steps and
    // therefore rests 5 pixels out.
    const int pupilSize = pupil != nullptr ? pupil->GetWidth() / 4 + pupil->GetHeight() / 4 : 0;
    steps = std::max(5, steps - pupilSize - 1);
    return at + dir * static_cast<float>(steps);
}

// Covers half the remaining distance per call, at most 3: from 10 away it moves 3, from 4 away it
// moves 2. Below 1 it lands exactly on the target, so the approach ends.
void ConvergeVectors(VezeVector2& point, const VezeVector2& target)
{
    const VezeVector2 d = target - point;
    if (d.MagnitudeSquared() < 1)
    {
        point = target;
        return;
    }
    point += d.Normalize() * std::clamp(d.Magnitude() / 2, 0.5f, 3.0f);
}

void CharacterMgr::CheckCrossEyeFix()
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info != nullptr ? info->GetCurImage() : nullptr;
    if (frame == nullptr)
        return;
    const float ox = info->mPos[0] - static_cast<float>(frame->mSrcRect.mWidth / 2 - frame->mCharOffX);
    const float oy = info->mPos[1] - static_cast<float>(frame->mSrcRect.mHeight / 2 - frame->mCharOffY);
    if (mLookPos.y <= oy && mLookPos.x >= ox - 37 && mLookPos.x <= ox + 37)
    {
        mEyesHeld = true;
        return;
    }
    // The box around the eyes in which the pupils are held. With the first eye at y 50 and oy at
    // 100, it runs from 138 to 160.
    const int left = static_cast<int>(frame->mEyePos[0].x - 12 + ox);
    const int right = static_cast<int>(frame->mEyePos[1].x + 12 + ox);
    const int top = static_cast<int>(frame->mEyePos[0].y - 12 + oy);
    const int bottom = top + 22;
    mEyesHeld = mLookPos.x >= static_cast<float>(left) && mLookPos.x <= static_cast<float>(right) &&
                mLookPos.y >= static_cast<float>(top) && mLookPos.y <= static_cast<float>(bottom);
}

// Finds both pupil targets for the current frame, moves the shown pupils there gradually or at
// once with snap, and then may turn the portrait by one frame toward the look point.
void CharacterMgr::CalcEyePos(bool snap)
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info != nullptr ? info->GetCurImage() : nullptr;
    if (frame == nullptr)
        return;
    const double h = gPhysicalDisplayHeight;
    const float ox =
        static_cast<float>(info->mPos[0] * h / 600 - frame->mSrcRect.mWidth / 2 + frame->mCharOffX);
    const float oy = static_cast<float>(info->mPos[1] * h / 600 - frame->mSrcRect.mHeight / 2 +
                                        frame->mCharOffY + CHAR_MGR_CHAR_POS_OFFSET_Y);
    const VezeVector2 corner(ox, oy);
    const VezeVector2 mid = (frame->mEyePos[0] + frame->mEyePos[1]) / 2;
    const auto find = [&](int k, Image* pupil, int mode)
    {
        // The old target goes in as the previous position, so an eye without a direction keeps it.
        mEyeTarget[k] =
            FindEyePos(frame->mEyeArea, pupil, frame->mEyePos[k], mid, corner, mLookPos, mEyeTarget[k],
                       mEyesHeld, frame->mEyeAreaRect, frame->mEyeAreaOffset, mode);
    };
    const bool eye1 = frame->mEyePos[0].x >= 0;
    const bool eye2 = frame->mEyePos[1].x >= 0;
    if (eye1 && !eye2)
    {
        find(0, info->mEyeImage, 0);
    }
    else
    {
        if (eye1)
            find(0, info->mEyeImage, 1);
        if (eye2)
            find(1, info->mEyeImage2, 2);
    }
    const int last = static_cast<int>(info->mImages.size()) - 1;
    if (!snap)
    {
        ConvergeVectors(mEyeShown[0], mEyeTarget[0]);
        ConvergeVectors(mEyeShown[1], mEyeTarget[1]);
    }
    else
    {
        const bool atEnd = info->mCurImage == 0 || info->mCurImage == last;
        // Intermediate frames last mTweenSpeed ticks, while the two end frames and short strips
        // hold for 20, so a turn passes quickly through the middle and rests at its end.
        mTurnDelay = info->mImages.size() < 3 || atEnd ? 20 : info->mTweenSpeed;
        mEyeShown[0] = mEyeTarget[0];
        mEyeShown[1] = mEyeTarget[1];
    }
    if (last < 1 || mTurnDelay != 0 || gInTurnStep)
        return;
    int line = static_cast<int>((ox + static_cast<float>(frame->mSrcRect.mWidth / 2)) * 600 / h);
    // Keeps the portrait from flipping back and forth at the centre. With the line at 300 and
    // mTurnLine 20, a face looking left turns right from 320 on, and one looking right turns left
    // only below 280.
    if (!snap)
        line += info->mLookLeft ? info->mTurnLine : -info->mTurnLine;
    const bool lookLeft = mLookPos.x < static_cast<float>(line);
    const int previous = info->mCurImage;
    // Lower frames look further left; one call moves a single frame and stops at either end.
    if (lookLeft && info->mCurImage > 0)
        --info->mCurImage;
    else if (!lookLeft && info->mCurImage < last)
        ++info->mCurImage;
    if (info->mCurImage == previous)
        return;
    info->mLookLeft = lookLeft;
    gInTurnStep = true;
    // The new frame has its own eye positions, so the pupils are placed afresh at once instead of
    // gliding over from the old ones. This also sets the delay before the next turn.
    CalcEyePos(true);
    gInTurnStep = false;
}

void CharacterMgr::Update()
{
    // The timers run down before the eyes are calculated, so a turn can happen in the same tick in
    // which its delay reaches zero.
    for (int* timer : {&mTurnDelay, &mCountBlinkTime, &mPowerBlinkTime})
    {
        if (*timer != 0)
            --*timer;
    }
    ++mTicks;
    // The fade takes about ten ticks either way.
    if (!mYinYangEye && mYinYangFade > 0)
        mYinYangFade = std::clamp(mYinYangFade - 0.1f, 0.0f, 1.0f);
    else if (mYinYangEye && mYinYangFade < 1)
        mYinYangFade = std::clamp(mYinYangFade + 0.1f, 0.0f, 1.0f);
    CalcEyePos(false);
}

// Finishes a turn that the pause caught midway by jumping to the end frame on the side it was
// heading for. At an end frame there is nothing to do.
void CharacterMgr::UpdatePaused()
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    if (info == nullptr || info->mImages.empty())
        return;
    const int last = static_cast<int>(info->mImages.size()) - 1;
    if (info->mCurImage == 0 || info->mCurImage == last)
        return;
    info->mCurImage = info->mLookLeft ? 0 : last;
    mTurnDelay = 1;
    CalcEyePos(true);
    // The snap has set a fresh delay; clearing it lets the next update turn without waiting.
    mTurnDelay = 0;
    // The paused board shows the new frame.
    if (auto* board = dynamic_cast<Widget*>(GetBoard()))
        board->MarkDirty();
}

// Only runs down a pending turn delay, and calculates the eyes on the tick it expires. In between,
// and with no delay running, the pupils do not move from here.
void CharacterMgr::UpdateSlowMo()
{
    if (mTurnDelay == 0)
        return;
    if (--mTurnDelay == 0)
        CalcEyePos(false);
}

} // namespace Veze
