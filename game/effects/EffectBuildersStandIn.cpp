// Stand-ins for the builders of the coin flip, the end rewards and the finale's bursts: the coin
// and the rewards are plain records of their kinds with the life and delay the rules rely on, the
// bursts add nothing. Replace this file when those effects are built.
#include "game/effects/EffectMgr.h"

namespace Veze
{

Effect* EffectMgr::AddCoinFlip(float x, float y, bool outcome)
{
    Effect* coin = AddEffect(EffectType::CoinFlip, x, y, 1, false);
    coin->mDuration = 250;
    coin->mVariant = outcome ? 1 : 0;
    return coin;
}

Effect* EffectMgr::AddRibbon(float x, float y, int kind, int delay)
{
    Effect* ribbon = AddEffect(EffectType::Ribbon, x, y, 1, false);
    ribbon->mVariant = kind;
    ribbon->mUpdateCnt = -delay;
    ribbon->mDuration = 0;
    return ribbon;
}

Effect* EffectMgr::AddMasterBadge(float x, float y, int delay)
{
    Effect* badge = AddEffect(EffectType::MasterBadge, x, y, 1, false);
    badge->mUpdateCnt = -delay;
    badge->mDuration = 0;
    return badge;
}

void EffectMgr::AddFeverBlast(float, float) {}

void EffectMgr::AddFeverPointsBlast(float, float) {}

void EffectMgr::AddLevelBumper(PhysObj*) {}

void EffectMgr::FinishFeverRainbow()
{
    EraseAllOfType(EffectType::FeverRainbow);
}

} // namespace Veze
