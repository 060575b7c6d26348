// A handful of short-lived sparks flickering around an electrified ball, zid or the lightning
// rod: each spark an angle and a remaining life. Spawning is a visual choice and draws from
// VisualRandom only, never from the game's generator, since the sparks run every tick and a
// draw there would shift every later draw of a replay.
#pragma once

#include <vector>

namespace Veze
{

class Graphics;

class LightningSparkEffect
{
public:
    // A spark; a negative angle plays its strip backwards.
    struct Spark
    {
        float mAngle = 0;
        int mLife = 0;
    };

    static constexpr int kSparkLife = 40;
    static constexpr int kMaxSparks = 3;

    LightningSparkEffect();
    ~LightningSparkEffect();

    // Ages every spark by one tick and drops the expired ones; with SPAWN, one time in ten adds
    // a spark while fewer than three live.
    void Update(bool spawn);
    // Draws the sparks centred on the board point (x, y).
    void Draw(Graphics* g, int x, int y);
    int GetSparkCount() const { return static_cast<int>(mSparks.size()); }
    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }

    // The strip cel a spark of LIFE shows in a strip of CELS cels.
    static int SparkCel(const Spark& spark, int cels);

    int mSparkLife = kSparkLife;
    float mScale = 1.0f;
    std::vector<Spark> mSparks;
};

} // namespace Veze
