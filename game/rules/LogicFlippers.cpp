// The flippers power: clearing the bottom corners of pegs when the flippers come, raising and
// dropping the level's flipper objects, and the computer player's use of them.
#include "framework/util/MTRand.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/Ball.h"
#include "game/board/Mover.h"
#include "game/board/Poly.h"
#include "game/board/ZidInfo.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <vector>

namespace Veze
{

namespace
{

// The points must be given in order around the outline, and Close comes only after the last one is
// in.
SmartPtr<Poly> MakeCorner(const float (&points)[4][2])
{
    SmartPtr<Poly> poly(new Poly());
    for (const auto& p : points)
        poly->AddPoint(p[0], p[1]);
    poly->Close();
    return poly;
}

} // namespace

// The object's own flag comes first: 1 counts it in and 2 leaves it out, wherever it is. Otherwise
// only the centre decides, so a peg that merely reaches into a corner with its edge stays.
bool CheckFlipperOverlap(PhysObj* object, Poly* left, Poly* right)
{
    if (object->mFlipperFlags == 1)
        return true;
    if (object->mFlipperFlags == 2)
        return false;
    const VezeVector2 c = object->GetCenter();
    if (c.y < 400)
        return false;
    // The outer strip counts without asking the polygon, whose sloping edge is lower there: a
    // centre at (70, 410) is in, though the edge at x 70 runs at about 437. At x 100 the polygon
    // decides, so y 450 is out and 500 is in.
    if (c.x < 150)
        return c.x < 80 || left->PointInside(c.x, c.y);
    if (c.x > 500)
        return c.x > 570 || right->PointInside(c.x, c.y);
    return false;
}

// Works in three passes: hide the pegs in the corners, bring back spare pegs if too few others
// remain, then turn as many others into goal pegs as were lost.
void LogicMgr::ClearFlipperSpace()
{
    if (mFlipperSpaceCleared)
        return;
    // While the level is still being set up the flag stays clear, so the corners can be cleared
    // again; after that once is enough.
    if (mState != LOGIC_INITLEVEL)
        mFlipperSpaceCleared = true;
    // The two corners mirror each other on a board 650 wide: 110 on the left matches 540 on the
    // right.
    static const float kLeft[4][2] = {{0, 380}, {110, 470}, {110, 600}, {0, 600}};
    static const float kRight[4][2] = {{650, 380}, {540, 470}, {540, 600}, {650, 600}};
    const SmartPtr<Poly> left = MakeCorner(kLeft);
    const SmartPtr<Poly> right = MakeCorner(kRight);
    int displaced = 0;
    for (const SmartPtr<PhysObj>& peg : mPegs)
    {
        if (!peg->mVisible || !CheckFlipperOverlap(peg.get(), left.get(), right.get()))
            continue;
        // The peg leaves the sets but stays in mPegs, hidden. Only lost goal pegs are counted, as
        // only those are replaced.
        peg->SetActive(false);
        mOtherPegs.erase(peg);
        if (mGoalPegs.erase(peg) > 0)
            ++displaced;
    }
    // One walk of the list: a level without enough spare pegs keeps fewer goal pegs.
    for (auto it = mPegs.begin(); it != mPegs.end() && static_cast<int>(mOtherPegs.size()) < displaced; ++it)
    {
        PhysObj* peg = it->get();
        // The overlap test is essential here: the pegs hidden a moment ago are invisible too and
        // would otherwise be brought straight back.
        if (peg->mVisible || !peg->mZidInfo->mVariable || CheckFlipperOverlap(peg, left.get(), right.get()))
            continue;
        peg->SetZidType(ZID_NORMAL);
        peg->mZidInfo->SetHit(false);
        peg->SetActive(true);
        mOtherPegs.insert(*it);
    }
    // Drawing from a separate list lets the set change during the loop below, and the shuffle
    // spreads the new goals over all the others, not just the pegs brought back.
    std::vector<PhysObj*> others;
    for (const SmartPtr<PhysObj>& peg : mOtherPegs)
        others.push_back(peg.get());
    ShufflePegs(others);
    const size_t n = std::min(static_cast<size_t>(displaced), others.size());
    for (size_t i = 0; i < n; ++i)
    {
        SmartPtr<PhysObj> peg(others[i]);
        peg->SetZidType(ZID_GOAL);
        mOtherPegs.erase(peg);
        mGoalPegs.insert(peg);
    }
}

// A flipper's cycle has p ticks, with the raised position at half and rest at the end. A press
// sends it to the half, a release on to the end.
void LogicMgr::FlipperClick(bool up)
{
    Board& board = *mBoard;
    bool changed = false;
    for (const SmartPtr<PhysObj>& obj : board.mObjects)
    {
        if (obj->mId != "flipper" || obj->mMover == nullptr)
            continue;
        const int p = obj->mMover->mTime;
        // A cycle of no length has no position to work out, and the remainder below needs a
        // positive p.
        if (p <= 0)
            continue;
        const int f = MyMod(obj->mMoveUpdateCnt, p);
        if (up)
        {
            if (board.mFireButton != nullptr)
                board.mFireButton->mIsDown = true;
            // A falling flipper is moved to the matching point of the rising half, so that it
            // turns back from there: with p 40, f 30 becomes 10, and the half lies at 20.
            if (f > p / 2)
                obj->SetMoveUpdateCnt(p - f);
            obj->SetMovingPercent(0.5f, false);
            changed = true;
        }
        else if (f > 0)
        {
            obj->SetMovingPercent(1.0f, false);
            changed = true;
        }
    }
    // One sound for all flippers together, and none when a release finds them already at rest.
    if (changed)
        board.mSoundMgr->AddSound(up ? SOUND_FLIPPERUP : SOUND_FLIPPERDOWN, 1);
}

// The computer plays through the same MouseDown and MouseUp as the player. mAIFlipperRelease holds
// the tick at which to let go, or -1 when nothing is pressed.
void LogicMgr::CheckDoFlippers()
{
    Board& board = *mBoard;
    const int t = mStateTicks;
    if (mAIFlipperRelease >= 0)
    {
        if (mAIFlipperRelease <= t)
        {
            // The last argument marks the release as coming from the rules; without it MouseUp
            // would refuse it on the computer's turn.
            MouseUp(0, 0, 1, true);
            mAIFlipperRelease = -1;
            mAIFlipperTick = t;
        }
        return;
    }
    // A release at tick 200 allows the next try at 250 at the earliest.
    if (t - mAIFlipperTick <= 49)
        return;
    // The limits are shifted by the play area's origin to compare with ball positions: an origin
    // at x 75 makes left 85 and right 565.
    const float px = static_cast<float>(board.mPlayRect.mX);
    const float py = static_cast<float>(board.mPlayRect.mY);
    const float top = 400 - py;
    const float bottom = 540 - py;
    const float left = 160 - px;
    const float right = 640 - px;
    bool act = false;
    bool longHold = false;
    for (const SmartPtr<Ball>& ball : board.mBalls)
    {
        const float x = ball->mX;
        const float y = ball->mY;
        if (!(y > top && y < bottom && (x > right || x < left)))
            continue;
        const int s = static_cast<int>(ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY);
        const bool first = mAIFlipperTick < 0;
        // Squared speed sets the chance, and the test below includes c itself: a velocity of (3,
        // 2) gives 13, so c is 10 and 11 rolls in 100 press. The first press is likelier at any
        // speed.
        int c = 0;
        if (s >= 11)
            c = first ? 40 : 10;
        else if (s >= 6)
            c = first ? 20 : 5;
        else
            c = first ? 10 : 2;
        if (static_cast<int>(Rand() % 100) <= c)
        {
            // The zone test leaves only the two sides, so x >= left means the right one. A long
            // hold is for balls far out or not clearly heading for the middle.
            act = true;
            if (x >= left)
                longHold = x > right + 40 || ball->mVelX >= -0.2f;
            else
                longHold = x < left - 40 || ball->mVelX <= 0.2f;
            break;
        }
    }
    if (!act)
        return;
    mAIFlipperTick = t;
    MouseDown(0, 0, 1, false, true);
    mAIFlipperRelease = t + 5;
    // Of the long holds, 10 in 100 last 105 ticks, 30 last 55, and the rest keep the usual 5.
    if (longHold)
    {
        const int r = static_cast<int>(Rand() % 100);
        if (r < 10)
            mAIFlipperRelease += 100;
        else if (r < 40)
            mAIFlipperRelease += 50;
    }
}

} // namespace Veze
