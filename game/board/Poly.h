// The polygon board object: an outline of points about a centre, turned into a chain of lines
// the ball collides with. Level shapes are polygons, still or carried and turned by a movement
// path; bricks and the launcher derive from it. Moving and turning only update the centre and
// the box: the lines are rebuilt when something reads them.
#pragma once

#include "game/board/Line.h"

#include <vector>

namespace Veze
{

class Poly : public PhysObj
{
public:
    Poly();
    ~Poly() override;

    void SyncState(DataSync& sync) override;
    int GetClass() const override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    void UpdateSlowMo(float fraction) override;
    void NotifyCollision(PhysObj* other) override;
    VezeVector2 GetCenter() const override { return VezeVector2(mCenterX, mCenterY); }
    float GetXPos() const override { return mCenterX; }
    float GetYPos() const override { return mCenterY; }
    void SetActiveWithGrowAnim(bool active) override;
    bool EditGetSetValHook(const std::string& key, bool set) override;
    void DrawShadow(Graphics* g) override;
    void Draw(Graphics* g) override;
    void DrawLight(Graphics* g) override;

    // The filled and outlined shape; a colour of 0 draws no fill or no outline.
    void DrawPoly(Graphics* g, int fillColor, int outlineColor);
    // The polygon as an axis-aligned rectangle, in pixels and in board units; only for an
    // unrotated rectangle of four lines.
    bool GetStandardRect(TRect<int>& rect);
    bool GetStandardRectF(TRect<double>& rect);

    // Level-editor hooks.
    void EditDrawOutline(Graphics* g) override;
    void EditDrawPoints(Graphics* g) override;
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditFinishDrag() override;
    bool EditContains(float x, float y, bool generous) override;
    bool EditIntersects(const TRect<int>& rect) override;
    void EditReflect(float x, float y, bool horizontal, bool mirrorShape) override;

    void InitDefaults();
    // Reads or writes the polygon part of the record; the points only WITHPOINTS.
    void SyncCommon(DataSync& sync, bool withPoints);

    void InitFromRect(float x, float y, float width, float height);
    void AddPoint(float x, float y);
    void Close();
    void InitFromPoints();
    void InitRotatedFromPoints(float angle);
    void DelayedInitRotatedFromPoints(float angle);
    void EnsureLines();
    void CalcBoundingBox();
    void CheckConvex();
    void SetNormalDir(int dir);
    void ReverseLines();
    void MoveCenterTo(float x, float y);
    void SetRotation(float angle);
    void SetScale(float scale);
    void ActualSetPos(float x, float y);

    // The ball (centre POS, step VEL, radius R) against the outline, as Line::CheckCollision,
    // with the push out of a ball caught inside a closed outline. SPINVEL gains the velocity of
    // the turning polygon at the contact.
    bool CheckCollision(const VezeVector2& pos, const VezeVector2& vel, float r, float& time,
                        VezeVector2& hitPos, VezeVector2& normal, VezeVector2& hitVel, VezeVector2& spinVel);
    bool PointInside(float x, float y);
    void AddBubbles(int soundId);

    std::vector<VezeVector2> mPoints;
    std::vector<VezeVector2> mRotatedPoints;
    std::vector<SmartPtr<Line>> mLines;
    float mCenterX = 0;
    float mCenterY = 0;
    float mRotation = 0;
    float mAngularVel = 0;
    float mScale = 1;
    float mDrawRotation = 0;
    bool mIsRect = false;
    bool mConvex = true;
    bool mClosed = true;
    bool mImageTile = false;
    bool mImageMirror = false;
    int mNormalDir = 1;
    int mGrowCount = 0;
    int mGrowType = 0;
    int mFlashCount = 0;
    bool mFlashOnGrow = true;
    bool mPendingRotation = false;
    bool mPendingPos = false;
    bool mRotationStopped = false;

private:
    void ShiftCenter(float x, float y);
};

// One line 3 units beside the segment, on the side its normal points to.
void DrawHalfLineOutline(Graphics* g, float x1, float y1, float x2, float y2);

} // namespace Veze
