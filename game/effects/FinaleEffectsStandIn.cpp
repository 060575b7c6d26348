// Stand-ins for the builders of the finale's and the bucket's effects: plain records of their
// kinds with the life, delay and choice the rules rely on, no look of their own; the fireworks
// are an explosion record whose variant is the burst level. Replace this file when those
// effects are built.
#include "game/effects/EffectMgr.h"

namespace Veze
{

Effect* EffectMgr::AddCatcherGlow(int delay, bool variant)
{
    Effect* glow = AddEffect(EffectType::CatcherGlow, 0, 0, 0, false);
    glow->mUpdateCnt = -delay;
    glow->mDuration = 90;
    glow->mVariant = variant ? 1 : 0;
    return glow;
}

void EffectMgr::AddFeverHoleEffect(float x, float y, int level)
{
    Effect* burst = AddEffect(EffectType::Explosion, x, y, 1, false);
    burst->mDuration = 100;
    burst->mVariant = level;
}

void EffectMgr::AddExtremeFever(float x, float y, bool allClear, int n)
{
    Effect* banner = AddEffect(EffectType::ExtremeFever, x, y, 2, false);
    banner->mDuration = 300;
    banner->mVariant = n;
    banner->mParam = allClear ? 1 : 0;
}

void EffectMgr::AddFeverScoreText() {}

void EffectMgr::AddFeverRainbow(int life)
{
    AddEffect(EffectType::FeverRainbow, 325, 300, -1, false)->mDuration = life;
}

void EffectMgr::AddSpookyBallWrap(float, float, float, float) {}

} // namespace Veze
