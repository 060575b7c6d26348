// Particles sprinkled over a rectangle or an ellipse of the screen: the births per tick follow
// an emission curve over the effect's run, each particle picks a random image from a list,
// drifts at a random speed, and its scale and alpha follow curves over its own age. The story and
// progress screens keep one each, set its public fields, call Update once per tick and
// DrawOverlay when drawing. Coordinates are screen coordinates.
//
// Every random choice here is visual: it comes from VisualRandom, never the game's generator.
#pragma once

#include "framework/graphics/VezeVector.h"
#include "game/effects/CurvedVal.h"

#include <vector>

namespace Veze
{

class Graphics;
class Image;

struct ParticleData
{
    float mX = 0;
    float mY = 0;
    float mVelX = 0;
    float mVelY = 0;
    int mAge = 0;
    Image* mImage = nullptr; // a resource image, not owned
    int mColor = 0xFFFFFF;
    float mAccelY = 0;
};

class AreaParticleEffect
{
public:
    AreaParticleEffect();
    ~AreaParticleEffect();
    AreaParticleEffect(const AreaParticleEffect&) = delete;
    AreaParticleEffect& operator=(const AreaParticleEffect&) = delete;

    // Deletes the particles and the image list and sets the curves and fields back; the size of
    // the area stays.
    void Reset();
    void cleanup();
    void AddParticleImageId(int id) { mImageIds.push_back(id); }
    void ClearParticleImageIds() { mImageIds.clear(); }

    // One tick; true while the emission runs or particles remain. Nothing is born while the
    // area, a set edge band, the image list or the duration is empty.
    bool Update();
    void DrawOverlay(Graphics* g);
    void Draw(Graphics*) {}

    std::vector<ParticleData*> mParticles; // owned
    VezeVector2 mCenter;
    bool mElliptic = false;
    bool mAdditive = false;
    int mDuration = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mEdgeBandX = -1;
    int mEdgeBandY = -1;
    int mSpeedRangeX = 0;
    int mSpeedRangeY = 0;
    double mDensity = 0.00012;
    float mAlpha = 1.0f;
    CurvedVal mEmitCurve;
    CurvedVal mRadiusCurve;
    CurvedVal mScaleCurve;
    CurvedVal mAlphaCurve;
    std::vector<int> mImageIds;
    double mEmitted = 0;
    int mAge = 0;

private:
    bool CanGiveBirth() const;
    void GiveBirth();
    void PlaceInRectangle(ParticleData& p);
    void PlaceInEllipse(ParticleData& p);
};

} // namespace Veze
