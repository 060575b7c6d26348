// Chain lightning: the first zid an electrified ball lights sends bolts along a corridor toward
// the lightning rod on the bucket, lighting the pegs in it nearest first, and the last bolt strikes
// the rod. The same corridor tells the board which pegs a chain would reach.
#include "game/board/Ball.h"
#include "game/board/Brick.h"
#include "game/board/Line.h"
#include "game/board/PhysObj.h"
#include "game/board/ZidInfo.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/HitZidInfo.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Veze
{

namespace
{

// The corridor from the struck zid P toward the rod, and a candidate peg with its offsets from
// the corridor's two edge lines.
struct Corridor
{
    VezeVector2 mP;
    VezeVector2 mRod;
    VezeVector2 mE1;
    VezeVector2 mE2;
    VezeVector2 mF;
    float mE1Len2 = 0;
    float mE1Len = 0;
    float mE2Len2 = 0;
    float mE2Len = 0;
    float mSlope = 0;
    // The rod lies level with P (or on it): the lines across the corridor are upright.
    bool mUpright = false;

    Corridor(const VezeVector2& p, const VezeVector2& rod) : mP(p), mRod(rod)
    {
        const VezeVector2 d(rod.x - p.x, rod.y - p.y);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        mE1 = VezeVector2(10 * (d.x - 7), 10 * d.y);
        mE2 = VezeVector2(10 * (d.x + 7), 10 * d.y);
        mF = VezeVector2(p.x + 10 * d.x, p.y + 10 * d.y);
        // An edge of no length would divide by zero below; a tiny one keeps every offset finite.
        mE1Len2 = std::max(mE1.x * mE1.x + mE1.y * mE1.y, 1e-6f);
        mE1Len = std::sqrt(mE1Len2);
        mE2Len2 = std::max(mE2.x * mE2.x + mE2.y * mE2.y, 1e-6f);
        mE2Len = std::sqrt(mE2Len2);
        mUpright = d.y == 0 || len == 0;
        if (!mUpright)
        {
            const float nx = -d.y * 100 / len;
            const float ny = d.x * 100 / len;
            mSlope = ny / nx;
        }
    }

    // Between the line across the corridor through P and the one through the far point.
    bool Inside(const VezeVector2& q) const
    {
        if (mUpright)
            return mP.x <= mRod.x ? (mP.x <= q.x && q.x <= mF.x) : (mF.x <= q.x && q.x <= mP.x);
        const float f1 = mSlope * (q.x - mP.x) + mP.y;
        const float f2 = mSlope * (q.x - mF.x) + mF.y;
        return mP.y <= mRod.y ? (f1 <= q.y && q.y <= f2) : (f2 <= q.y && q.y <= f1);
    }

    // The signed offsets of the point Q from the edge lines, both scaled by the left edge.
    void Offsets(const VezeVector2& q, float& t1, float& t2) const
    {
        const VezeVector2 v(mP.x - q.x, mP.y - q.y);
        t1 = (v.y * mE1.x - v.x * mE1.y) / mE1Len2;
        t2 = (v.y * mE2.x - v.x * mE2.y) / mE1Len2;
    }
};

struct ZidDistInfo
{
    PhysObj* mZid;
    float mRadius;
    float mT1;
    float mT2;
    float mD1;
    float mD2;
};

bool IsBrick(PhysObj* obj)
{
    return obj->GetClass() == CLASS_BRICK;
}

// The unlit, visible zids of PEGS inside the corridor, with their radius and edge offsets.
std::vector<ZidDistInfo> Candidates(const std::list<SmartPtr<PhysObj>>& pegs, const Corridor& c)
{
    std::vector<ZidDistInfo> out;
    for (const SmartPtr<PhysObj>& peg : pegs)
    {
        const ZidInfo& info = *peg->mZidInfo.get();
        if (info.mHit || !peg->mVisible || info.mType < ZID_NORMAL || info.mType > ZID_POWERUP)
            continue;
        bool inside = false;
        float r = 0;
        if (IsBrick(peg.get()))
        {
            Brick* brick = static_cast<Brick*>(peg.get());
            brick->EnsureLines();
            for (auto it = brick->mLines.rbegin(); it != brick->mLines.rend() && !inside; ++it)
                inside = c.Inside(VezeVector2((*it)->mX1, (*it)->mY1));
            VezeVector2 corners[4];
            float dist = 0;
            if (brick->GetCorners(corners))
                dist = std::hypot(corners[0].x - brick->GetXPos(), corners[0].y - brick->GetYPos());
            r = std::trunc(info.mType == ZID_NORMAL ? 0.55f * dist : 0.55f * dist + 3);
        }
        else
        {
            inside = c.Inside(VezeVector2(peg->GetXPos(), peg->GetYPos()));
            r = info.mType == ZID_NORMAL ? 10.0f : 12.0f;
        }
        if (!inside)
            continue;
        ZidDistInfo z{peg.get(), r, 0, 0, 0, 0};
        c.Offsets(VezeVector2(peg->GetXPos(), peg->GetYPos()), z.mT1, z.mT2);
        z.mD1 = std::abs(z.mT1) * c.mE1Len;
        z.mD2 = std::abs(z.mT2) * c.mE1Len;
        out.push_back(z);
    }
    return out;
}

bool TakeAtWidth(const ZidDistInfo& z, const Corridor& c, float w)
{
    if (!((z.mT1 > 0 && z.mT2 < 0) || z.mD1 <= w + z.mRadius || z.mD2 <= w + z.mRadius))
        return false;
    if (!IsBrick(z.mZid))
        return true;
    for (const SmartPtr<Line>& line : static_cast<Brick*>(z.mZid)->mLines)
    {
        const VezeVector2 v(c.mP.x - line->mX1, c.mP.y - line->mY1);
        const float a = (v.y * c.mE1.x - v.x * c.mE1.y) / c.mE1Len2;
        const float b = (v.y * c.mE2.x - v.x * c.mE2.y) / c.mE2Len2;
        if ((a > 0 && b < 0) || std::abs(a) * c.mE1Len <= w + 5 || std::abs(b) * c.mE2Len <= w + 5)
            return true;
    }
    return false;
}

} // namespace

void LogicMgr::DoChainLightning(Ball* ball, PhysObj* zid)
{
    Board& board = *mBoard;
    board.mSoundMgr->AddSound(SOUND_POWERUP_LIGHTNING_HIT, 1);
    const Corridor corridor(VezeVector2(zid->GetXPos(), zid->GetYPos()),
                            VezeVector2(static_cast<float>(mLightningOrb->mX), mLightningOrb->mY));
    std::vector<ZidDistInfo> records;
    for (const ZidDistInfo& z : Candidates(mPegs, corridor))
        if (z.mD1 <= 50 + z.mRadius || z.mD2 <= 50 + z.mRadius)
            records.push_back(z);

    std::vector<HitZidInfo> found;
    size_t limit = 100000;
    float w = 0;
    while (w <= 50)
    {
        if (w > 0)
        {
            const auto cap = static_cast<size_t>(std::ceil(2 + 15 * std::pow(1 - w / 50, 2.5f)));
            if (found.size() >= limit)
                break;
            limit = cap;
        }
        for (auto it = records.begin(); it != records.end();)
        {
            if (!TakeAtWidth(*it, corridor, w))
            {
                ++it;
                continue;
            }
            const float dx = it->mZid->GetXPos() - corridor.mP.x;
            const float dy = it->mZid->GetYPos() - corridor.mP.y;
            found.push_back({it->mZid, dx * dx + dy * dy});
            it = records.erase(it);
        }
        if (found.size() > limit)
            break;
        w += w / 50 < 0.25f ? 0.25f : (w / 50 < 0.5f ? 0.5f : 1.0f);
    }

    board.mShakeTicks = std::max(board.mShakeTicks, 40);
    if (found.empty())
        return;
    std::stable_sort(found.begin(), found.end());
    const int n = static_cast<int>(found.size());
    PhysObj* from = zid;
    for (int i = 0; i < n; ++i)
    {
        PhysObj* peg = found[static_cast<size_t>(i)].mZid;
        const int delay = 30 * i / n;
        board.mSoundMgr->AddSoundPitchDelay(SOUND_PEGSPARK, static_cast<float>(mShotPegsHit - 12), delay, 1);
        ZidHit(ball, peg, true);
        board.mEffectMgr->AddLightningBolt(ball, from, peg, delay, ball->mFireball, true);
        from = peg;
    }
    board.mEffectMgr->AddLightningBolt(ball, from, nullptr, 30, false, true);
    if (n >= kShockItToMePegs)
        DoStyleShot(STYLESHOT_SHOCKITTOME, zid->GetXPos(), zid->GetYPos(), zid);
    if (PhysObj* bucket = board.GetBucket())
    {
        mLightningOrb->mX = static_cast<int>(bucket->GetXPos());
        mLightningOrb->mState = LightningOrb::STATE_ZAP;
        mLightningOrb->mStateTicks = 0;
    }
}

void LogicMgr::getLightningHintPegs(PhysObj& zid, std::vector<PhysObj*>& pegsOut,
                                    std::vector<float>& strengthsOut)
{
    const Corridor corridor(VezeVector2(zid.GetXPos(), zid.GetYPos()),
                            VezeVector2(static_cast<float>(mLightningOrb->mX), mLightningOrb->mY));
    for (const ZidDistInfo& z : Candidates(mPegs, corridor))
    {
        const float band = 15 + z.mRadius;
        if (z.mD1 > band && z.mD2 > band)
            continue;
        pegsOut.push_back(z.mZid);
        strengthsOut.push_back(1 - std::min(z.mD1, z.mD2) / band);
    }
}

} // namespace Veze
