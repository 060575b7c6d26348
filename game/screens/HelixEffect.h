// Small yellow particles that rise in a helix above the trophy hole. Each particle leaves a short
// trail; the trail is drawn in two passes, the half behind the trophy and the half in front, so
// that the helix winds around it.
#pragma once

#include <vector>

namespace Veze
{

class Graphics;

class HelixEffect
{
public:
    struct ParticleInfo
    {
        int mAge = 0;
        int mLife = 0;
        int mOffset = 0;
        int mPeriod = 100;
        bool mStraight = false;
    };

    // One step: a particle may be born only while ACTIVE; particles age and die.
    void Update(bool active);
    // The back half (FRONT false) or the front half of every trail.
    void Draw(Graphics* g, bool front);
    // Whether a trail point at trail age A of P falls in the front half.
    static bool IsFrontPoint(const ParticleInfo& p, float a);

    std::vector<ParticleInfo> mParticles;
    int mSpawnCountdown = 0;
};

} // namespace Veze
