// Lightning sparks: ageing, expiry and the random spawning of new sparks.
#include "game/effects/LightningSparkEffect.h"

#include "framework/util/MTRand.h"

#include <algorithm>

namespace Veze
{

LightningSparkEffect::LightningSparkEffect()
{
    mSparks.reserve(kMaxSparks);
}

LightningSparkEffect::~LightningSparkEffect() = default;

void LightningSparkEffect::Update(bool spawn)
{
    for (Spark& spark : mSparks)
        --spark.mLife;
    mSparks.erase(std::remove_if(mSparks.begin(), mSparks.end(), [](const Spark& s) { return s.mLife <= 0; }),
                  mSparks.end());
    if (!spawn || GetSparkCount() >= kMaxSparks)
        return;
    // The draws come from the global generator in a fixed order (chance, angle, mirror), so a
    // replay sees the same sparks.
    if (Rand() % 10 != 0)
        return;
    Spark spark;
    spark.mAngle = static_cast<float>(Rand() % 360) * 3.1415927f / 180.0f;
    spark.mMirror = Rand() % 2 == 0;
    spark.mLife = kSparkLife;
    mSparks.push_back(spark);
}

} // namespace Veze
