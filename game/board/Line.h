// A straight segment on the board: a surface the ball bounces off on its own, and the building
// block of every polygon outline. Its work is geometric: when, within one step, a moving circle
// first touches the segment or one of its endpoints, or whether it already overlaps it.
#pragma once

#include "game/board/PhysObj.h"

namespace Veze
{

class Line : public PhysObj
{
public:
    Line();
    Line(float x1, float y1, float x2, float y2);
    ~Line() override;

    void SyncState(DataSync& sync) override;
    int GetClass() const override;
    void EditDrawOutline(Graphics* g) override;
    void EditDrawPoints(Graphics* g) override;
    bool EditContains(float x, float y, bool generous) override;
    bool EditIntersects(const TRect<int>& rect) override;
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditReflect(float cx, float cy, bool horizontal, bool mirrorShape) override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Draw(Graphics* g) override;
    float GetXPos() const override { return mX1; }
    float GetYPos() const override { return mY1; }

    void Init(float x1, float y1, float x2, float y2);

    // The ball (centre POS, step VEL, radius R) against the segment. Only a contact strictly
    // earlier than TIME is taken, and TIME is lowered to it; an existing overlap reports time 0.
    // The outputs are written only on a contact.
    bool CheckCollision(const VezeVector2& pos, const VezeVector2& vel, float r, float& time,
                        VezeVector2& hitPos, VezeVector2& normal, VezeVector2& hitVel, bool checkEndVertex);
    bool CheckEdgeTimeCollision(const VezeVector2& pos, const VezeVector2& vel, float r, VezeVector2& hitPos,
                                VezeVector2& normal, VezeVector2& hitVel, float& time);
    bool CheckVertexTimeCollision(const VezeVector2& pos, const VezeVector2& vel, float r, float& time,
                                  VezeVector2& hitPos, float vx, float vy, VezeVector2& normal,
                                  VezeVector2& hitVel);
    bool CheckPenetration(const VezeVector2& pos, float r, VezeVector2& hitPos, VezeVector2& normal,
                          VezeVector2& hitVel);
    // The points where the circle's boundary crosses the segment (0, 1 or 2); a single crossing
    // always goes to FIRST. Either pointer may be null.
    int CircleIntersect(float cx, float cy, float r, VezeVector2* first, VezeVector2* second) const;
    void CalcEdgeHitVelocity(const VezeVector2& n, VezeVector2& out) const;
    void CalcVertexHitVelocity(const VezeVector2& n, VezeVector2& out) const;
    float GetDistanceFromPoint(float x, float y) const;
    bool IsPartlyInsideRect(const TRect<int>& rect) const;

    float mDX = 0;
    float mDY = 0;
    float mX1 = 0;
    float mX2 = 0;
    float mY1 = 0;
    float mY2 = 0;
    float mVelX = 0;
    float mVelY = 0;
    VezeVector2 mNormal;
    float mD = 0;
    bool mSteep = false;
    bool mOneSided = false;

    // Lets one kiss contact (a ball sliding exactly along a vertical segment) be reported; the
    // ball sets it at every collision update and the first kiss clears it.
    static bool mAllowKissCollision;

private:
    bool InRange(const VezeVector2& q) const;
    void CalcBox();
};

int CalcClipCode(float x, float y, const TRect<int>& rect);
void CalcMinMax(VezeVector2* points, int count, VezeVector2& axis, float& min, float& max);

} // namespace Veze
