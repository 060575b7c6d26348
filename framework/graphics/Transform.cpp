// The simple and complex forms of a drawing transform.
#include "framework/graphics/Transform.h"

namespace Veze
{

// Collects translate, rotate and scale steps as plain numbers and turns them into mMatrix only
// when CalcMatrix runs. While the form is simple, a step just marks the matrix stale; a rotation
// or scale that does not fit goes through MakeComplex, after which steps multiply mMatrix
// directly. Reset returns to the simple identity.
void Transform::Reset()
{
    mNeedCalcMatrix = true;
    mComplex = false;
    mHaveRot = false;
    mHaveScale = false;
    mTransX1 = mTransY1 = 0;
    mTransX2 = mTransY2 = 0;
    mScaleX = mScaleY = 1;
    mRot = 0;
}

void Transform::Translate(float tx, float ty)
{
    if (mComplex)
    {
        mMatrix.Translate(tx, ty);
        return;
    }
    mNeedCalcMatrix = true;
    // Moves made before any rotation or scale add up in the first pair, later ones in the second.
    if (!mHaveRot && !mHaveScale)
    {
        mTransX1 += tx;
        mTransY1 += ty;
    }
    else
    {
        mTransX2 += tx;
        mTransY2 += ty;
    }
}

void Transform::RotateRad(float r)
{
    if (!mComplex && mHaveScale)
        MakeComplex();
    if (mComplex)
    {
        mMatrix.RotateRad(r);
        return;
    }
    mNeedCalcMatrix = true;
    mHaveRot = true;
    mRot += r;
}

void Transform::Scale(float sx, float sy)
{
    if (!mComplex)
    {
        // A mirror left to right (total x scale exactly -1) still counts as simple.
        const bool simple =
            !mHaveRot && mTransX1 == 0 && mTransY1 == 0 && (sx >= 0 || mScaleX * sx == -1.0f) && sy >= 0;
        if (simple)
        {
            mNeedCalcMatrix = true;
            mHaveScale = true;
            mScaleX *= sx;
            mScaleY *= sy;
            return;
        }
        MakeComplex();
    }
    mMatrix.Scale(sx, sy);
}

void Transform::MakeComplex()
{
    if (mComplex)
        return;
    mComplex = true;
    // The pending numbers must reach mMatrix now, since complex steps multiply into it and no
    // longer update them.
    CalcMatrix();
}

void Transform::CalcMatrix() const
{
    if (!mNeedCalcMatrix)
        return;
    mNeedCalcMatrix = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    // Scale stays simple only with a zero first translation, so writing the diagonal equals
    // multiplying from the left.
    if (mHaveScale)
    {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    }
    else if (mHaveRot)
        mMatrix.RotateRad(mRot);
    if (mTransX2 != 0 || mTransY2 != 0)
        mMatrix.Translate(mTransX2, mTransY2);
}

} // namespace Veze
