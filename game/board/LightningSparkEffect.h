// A small set of lightning sparks around a point: each an angle and a remaining life. An
// electrified zid keeps one while its sparks live.
#pragma once

#include <vector>

namespace Veze
{

class Graphics;

class LightningSparkEffect
{
public:
    LightningSparkEffect();
    ~LightningSparkEffect();

    // Ages every spark by one tick and drops the expired ones; with SPAWN, adds a spark at a
    // random angle now and then while fewer than three live.
    void Update(bool spawn);
    // Draws the sparks around the board point (x, y).
    void Draw(Graphics* g, int x, int y);
    int GetSparkCount() const { return static_cast<int>(mSparks.size()); }
    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }

    struct Spark
    {
        float mAngle = 0;
        bool mMirror = false;
        int mLife = 0;
    };

    static constexpr int kSparkLife = 40;
    static constexpr int kMaxSparks = 3;

    std::vector<Spark> mSparks;
    float mScale = 1.0f;
};

} // namespace Veze
