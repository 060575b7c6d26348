/*
 * Keeps a list of short-lived particles and paints each with a fading tail along a rising path.
 * Update() adds, ages and removes the entries of mParticles; Draw() leaves them unchanged and
 * works out each point from a particle's age and its other fields. A full picture takes two Draw()
 * calls, one for each value of front.
 */
#include "game/screens/HelixEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Veze
{

namespace
{

// The helix is laid out in a space 600 units high.
constexpr float kDesignHeight = 600.0f;
constexpr int kTrailPoints = 55;

} // namespace

void HelixEffect::Update(bool active)
{
    if (--mSpawnCountdown < 1)
    {
        if (active)
        {
            ParticleInfo p;
            p.mLife = 100 + static_cast<int>(VisualRandom() % 50);
            p.mOffset = static_cast<int>(VisualRandom() % 100);
            p.mStraight = VisualRandom() % 2 == 0;
            mParticles.push_back(p);
        }
        // Restarts while inactive too, so the first birth after activation can lag by up to 14
        // steps.
        mSpawnCountdown = static_cast<int>(VisualRandom() % 10) + 5;
    }
    for (size_t i = 0; i < mParticles.size();)
    {
        ParticleInfo& p = mParticles[i];
        if (p.mAge < p.mLife)
        {
            ++p.mAge;
            ++i;
        }
        else
        {
            // The next particle slides into slot i, so i is not advanced here.
            mParticles.erase(mParticles.begin() + static_cast<long>(i));
        }
    }
}

bool HelixEffect::IsFrontPoint(const ParticleInfo& p, float a)
{
    // Two units of t make one full turn. Adding 100, an even number, keeps the sum positive
    // without shifting the phase, and k is then the quarter turn. Age 0 with offset 0 gives t = 1
    // and k = 202 % 4 = 2, a front point.
    const float t = 1.0f - (a + static_cast<float>(p.mOffset)) / (static_cast<float>(p.mPeriod) * 0.66f);
    const int k = static_cast<int>((t + 100.0f) * 2.0f) % 4;
    return k == 1 || k == 2;
}

void HelixEffect::Draw(Graphics* g, bool front)
{
    Image* image = IMAGE_TR_VOVOZE_PARTICLE_WHITE_MED_ROUND;
    if (image == nullptr || mParticles.empty())
        return;
    const float scale = static_cast<float>(gPhysicalDisplayHeight) / kDesignHeight;
    const float pi = std::numbers::pi_v<float>;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    for (const ParticleInfo& p : mParticles)
    {
        float w = static_cast<float>(image->GetWidth()) * 0.22f;
        float h = static_cast<float>(image->GetHeight()) * 0.22f;
        float a = static_cast<float>(p.mAge);
        // Full strength until 60 steps before death: at age 100 of a life of 130 it is 0.5, an
        // alpha of 100.
        float fade = std::min(1.0f, (static_cast<float>(p.mLife) - a) / 60.0f);
        // A trail whose head lies in the other half ends at once, so a particle shows in just one
        // of the two passes.
        for (int i = 0; i < kTrailPoints; ++i)
        {
            // A trail is drawn up to its first point in the other half.
            if (IsFrontPoint(p, a) != front)
                break;
            float x = 455.0f;
            float y = 420.0f - 150.0f * a / static_cast<float>(p.mPeriod);
            const float t =
                1.0f - (a + static_cast<float>(p.mOffset)) / (static_cast<float>(p.mPeriod) * 0.66f);
            if (p.mStraight)
            {
                y += 10.0f * std::sin(pi * t + pi / 2);
            }
            else
            {
                x += 80.0f * std::sin(pi * t);
                y -= 10.0f * std::cos(pi * t);
            }
            g->SetColor(Color(0xAAAA00, static_cast<int>(fade * 200)));
            g->DrawImage(image, static_cast<int>(x * scale - 80.0f), static_cast<int>(y * scale - h / 2),
                         static_cast<int>(w), static_cast<int>(h));
            fade -= 0.02f;
            w -= 0.15f;
            h -= 0.15f;
            a -= 0.8f;
            if (a < 0 || fade <= 0 || w <= 0)
                break;
        }
    }
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

} // namespace Veze
