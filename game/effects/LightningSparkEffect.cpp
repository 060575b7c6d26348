// Lightning sparks: ageing, expiry and the random spawning of new sparks.
#include "game/effects/LightningSparkEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/util/MTRand.h"
#include "game/app/GameUtil.h"
#include "game/app/ResourceIds.h"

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

void LightningSparkEffect::Draw(Graphics* g, int x, int y)
{
    Image* image = IMAGE_LIGHTNING_SPARK;
    if (image == nullptr || mSparks.empty())
        return;
    const int cels = image->mNumCols * image->mNumRows;
    g->SetDrawMode(1);
    for (const Spark& spark : mSparks)
    {
        // Each spark runs through the strip once over its life, reaching out from the point.
        const int cel = (kSparkLife - spark.mLife) * cels / kSparkLife;
        const TRect<int> source = image->GetCelRect(cel);
        const float px = BoardToScreen(x);
        const float py = BoardToScreen(y) - static_cast<float>(source.mHeight) / 2;
        const float angle = spark.mMirror ? spark.mAngle + 3.1415927f : spark.mAngle;
        g->DrawImageRotatedF(image, px, py, angle, 0, static_cast<float>(source.mHeight) / 2, &source);
    }
    g->SetDrawMode(0);
}

} // namespace Veze
