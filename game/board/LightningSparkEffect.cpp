// Lightning sparks: ageing, the visual spawning and the strip drawing.
#include "game/board/LightningSparkEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Veze
{

LightningSparkEffect::LightningSparkEffect()
{
    // Update stops adding at kMaxSparks, so its push_back finds the room already there.
    mSparks.reserve(kMaxSparks);
}

LightningSparkEffect::~LightningSparkEffect() = default;

void LightningSparkEffect::Update(bool spawn)
{
    // Set afresh on every update, so a value written to the member from outside does not last.
    mSparkLife = kSparkLife;
    for (Spark& spark : mSparks)
        --spark.mLife;
    // Expired sparks go before the count is tested, so a place freed in this tick can be filled in
    // the same tick. Without SPAWN the living sparks still run out.
    mSparks.erase(std::remove_if(mSparks.begin(), mSparks.end(), [](const Spark& s) { return s.mLife < 1; }),
                  mSparks.end());
    if (!spawn)
        return;
    if (VisualRandom() % 10 != 0 || GetSparkCount() >= kMaxSparks)
        return;
    Spark spark;
    // Maps the draw to an angle between 0 and two pi; the next draw may turn its sign, which picks
    // the direction of play.
    spark.mAngle = static_cast<float>(VisualRandom() / 2147483647.0) * 3.1415927f * 2;
    spark.mLife = mSparkLife;
    if (VisualRandom() % 2 == 0)
        spark.mAngle = -spark.mAngle;
    mSparks.push_back(spark);
}

int LightningSparkEffect::SparkCel(const Spark& spark, int cels)
{
    // The ticks per cel are rounded up. With 6 cels that is 7 ticks, and life 40 shows cel 5; with
    // 8 cels it is 5 ticks, and 40 / 5 = 8 is held to 7. CELS must be at least 1.
    const double perCel = std::ceil(static_cast<double>(40.0f / static_cast<float>(cels)));
    // A count dividing 40 would show one past the last cel at full life: hold the last one.
    const int cel = std::min(static_cast<int>(spark.mLife / perCel), cels - 1);
    return spark.mAngle < 0 ? cels - cel - 1 : cel;
}

void LightningSparkEffect::Draw(Graphics* g, int x, int y)
{
    Image* image = IMAGE_LIGHTNING_BALLSPARK;
    // The column count divides the width below, so a strip without columns is not drawn.
    if (image == nullptr || mSparks.empty() || image->mNumCols < 1)
        return;
    const int cels = image->mNumCols;
    const int celWidth = image->GetWidth() / cels;
    const double h = gPhysicalDisplayHeight;
    for (const Spark& spark : mSparks)
    {
        const int cel = SparkCel(spark, cels);
        const TRect<int> source(cel * celWidth, 0, celWidth, image->GetHeight());
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, 200));
        g->SetDrawMode(1);
        Transform t;
        t.Scale(mScale, mScale);
        // The sign has done its work in SparkCel and is dropped for the turn.
        t.RotateRad(static_cast<float>(std::abs(static_cast<int>(spark.mAngle))));
        g->DrawImageTransform(image, t, source, static_cast<float>(x * h / 600),
                              static_cast<float>(y * h / 600));
        g->SetDrawMode(0);
        g->SetColorizeImages(false);
        g->SetColor(Color(0xFFFFFFFF));
    }
}

} // namespace Veze
