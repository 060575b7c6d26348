// A drawing transform built step by step that stays a few numbers while the steps are simple
// (translate, then rotate or scale, then translate), so drawing can take cheap paths, and becomes
// a full matrix when they stop being simple.
#pragma once

#include "framework/graphics/VezeMatrix3.h"

namespace Veze
{

class Transform
{
public:
    Transform() { Reset(); }

    void Reset();
    void Translate(float tx, float ty);
    void RotateRad(float r);
    void Scale(float sx, float sy);
    void MakeComplex();
    void CalcMatrix() const;
    const VezeTransform2D& GetMatrix() const
    {
        CalcMatrix();
        return mMatrix;
    }

    mutable VezeTransform2D mMatrix{false};
    mutable bool mNeedCalcMatrix;
    bool mComplex;
    bool mHaveRot;
    bool mHaveScale;
    float mTransX1, mTransY1;
    float mTransX2, mTransY2;
    float mScaleX, mScaleY;
    float mRot;
};

} // namespace Veze
