// A brick: a piece of a ring or a straight bar whose outline is generated from a few shape
// parameters. A brick holding a zid state is a brick zid and draws as a strip of textured
// triangles along its curve; without one it draws as a plain polygon.
#pragma once

#include "framework/graphics/TriVertex.h"
#include "game/board/Poly.h"

namespace Veze
{

enum BrickType : int
{
    BRICK_CURVED = 0,
    BRICK_FLAT_INNER = 1,
    BRICK_PARALLEL_INNER = 2,
    BRICK_FLAT_OUTER = 3,
    BRICK_PARALLEL_OUTER = 4,
    BRICK_STRAIGHT = 5,
};

class Brick : public Poly
{
public:
    Brick();
    ~Brick() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    int GetClass() const override;
    void EditReloadImage() override;
    void ZidChangedHook(bool isZid) override;
    void DrawShadow(Graphics* g) override;
    void Draw(Graphics* g) override;
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditReflect(float x, float y, bool horizontal, bool mirrorShape) override;

    void InitFromParams();
    bool GetCorners(VezeVector2* corners);
    // Rebuilds the brick so that one end's inner corner lies on P and its edge runs along P to Q.
    void CommonAttach(const VezeVector2& p, const VezeVector2& q, bool secondEnd);
    // Rebuilds an anchored brick keeping its anchored end in place.
    bool AnchoredInit();
    // Stretches an anchored brick toward (x, y): its sweep or its length.
    bool AnchoredStretch(int x, int y, bool changeSweep, bool changeLength);
    Image* GetBrickImage(int index) const;
    void ConfigureBrick(int index);
    void DrawBrick(Graphics* g, int index);

    // The strip holds 30 vertices: two per step along the longer edge, so a curved edge takes at
    // most 13 intermediate points.
    static constexpr int kMaxStrip = 30;
    static constexpr int kMaxSegments = kMaxStrip / 2 - 2;

    float mRadius = 35.0f;
    float mSweepAngle = 30.0f;
    float mEndSkew0 = 0;
    float mEndSkew1 = 0;
    float mWidth = 20.0f;
    float mAngle = -90.0f;
    float mPivotOffsetX = 0;
    float mPivotOffsetY = 0;
    int mSegments = 2;
    int mBrickType = BRICK_CURVED;
    int mCornerIdx[4] = {0, 0, 0, 0};
    bool mFlipTexture = false;
    bool mAnchor0 = false;
    bool mAnchor1 = false;

    TriVertex mLocalStrip[kMaxStrip];
    TriVertex mScreenStrip[kMaxStrip];
    int mStripCount = 0;
    float mStripRect[4] = {0, 0, 0, 0};
    float mLastDrawX = -1.0f;
    float mLastDrawY = -1.0f;
    float mLastDrawAngle = -32767.0f;
    bool mLastDrawMagnified = false;
};

} // namespace Veze
