// The Hermite curve's pieces: divided differences over doubled nodes and their evaluation.
#include "game/effects/VezeMathHermite.h"

#include <cstddef>

namespace Veze
{

// Turns points with slopes into cubic pieces and evaluates them. Evaluate builds the pieces on
// demand through BuildCurve and CreatePiece, then passes the piece covering t to EvaluatePiece.
// Pieces and points are matched by index, so Rebuild must follow a change to mPoints before the
// next Evaluate.
bool VezeMathHermite::BuildCurve()
{
    mPieces.clear();
    if (mPoints.size() < 2)
        return false;
    mPieces.resize(mPoints.size() - 1);
    for (size_t i = 0; i + 1 < mPoints.size(); ++i)
        CreatePiece(&mPoints[i], &mPieces[i]);
    return true;
}

void VezeMathHermite::CreatePiece(const SPoint* p, SPiece* piece)
{
    const float x0 = p[0].mX;
    const float x1 = p[1].mX;
    if (x1 == x0)
    {
        // Divided differences over one node divide by zero: hold the left point's y instead.
        *piece = SPiece();
        piece->mC[0] = p[0].mY;
        return;
    }
    // Each end is doubled so its slope can stand in for the 0/0 difference. From (0, 0) to (1, 1)
    // with zero slopes, the diagonal is 0, 0, 1, -2, which gives 0.5 at t = 0.5.
    const float z[4] = {x0, x0, x1, x1};
    float q[4][4] = {};
    q[0][0] = q[1][0] = p[0].mY;
    q[2][0] = q[3][0] = p[1].mY;
    q[1][1] = p[0].mSlope;
    q[3][1] = p[1].mSlope;
    q[2][1] = (p[1].mY - p[0].mY) / (x1 - x0);
    for (int i = 2; i <= 3; ++i)
        for (int j = 2; j <= i; ++j)
            q[i][j] = (q[i][j - 1] - q[i - 1][j - 1]) / (z[i] - z[i - j]);
    for (int k = 0; k < 4; ++k)
        piece->mC[k] = q[k][k];
}

float VezeMathHermite::EvaluatePiece(float t, const SPoint* p, const SPiece* piece)
{
    const float d0 = t - p[0].mX;
    const float d1 = t - p[1].mX;
    float product = 1;
    float value = piece->mC[0];
    product *= d0;
    value += piece->mC[1] * product;
    product *= d0;
    value += piece->mC[2] * product;
    product *= d1;
    value += piece->mC[3] * product;
    return value;
}

float VezeMathHermite::Evaluate(float t)
{
    if (!mIsBuilt)
    {
        // A failed build leaves mIsBuilt false, so the next call tries again.
        if (!BuildCurve())
            return 0;
        mIsBuilt = true;
    }
    for (size_t i = 0; i < mPieces.size(); ++i)
        if (mPoints[i + 1].mX > t)
            return EvaluatePiece(t, &mPoints[i], &mPieces[i]);
    return mPoints.back().mY;
}

} // namespace Veze
