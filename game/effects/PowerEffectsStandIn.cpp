// Stand-ins for the builders of the powers' effects: the pyramid and character 2 are plain records
// of their kinds (the rules look for them by type), the rest add nothing. Replace this file when
// those effects are built.
#include "game/effects/EffectMgr.h"

namespace Veze
{

void EffectMgr::AddSpaceBlast(float, float, int) {}

void EffectMgr::AddPyramid(float x, float y, bool)
{
    AddEffect(EffectType::Pyramid, x, y, 0, false);
}

void EffectMgr::AddSpookyBall(float, float, bool) {}

void EffectMgr::AddFlowerSparkles(float, float) {}

void EffectMgr::AddPelko(bool rightSide, int variant, int delay)
{
    Effect* pelko = AddEffect(EffectType::Pelko, rightSide ? 650.0f : 0.0f, 300, 2, false);
    pelko->mVariant = variant;
    pelko->mUpdateCnt = -delay;
}

} // namespace Veze
