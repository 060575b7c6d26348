// A dense system of n linear equations in n unknowns, solved by Gaussian elimination with partial
// pivoting; the spline fit writes its equations here one row at a time. Single precision.
#pragma once

#include <cstddef>
#include <vector>

class EquationSystem
{
public:
    // N equations in N unknowns, every coefficient and result 0.
    explicit EquationSystem(int n);

    void SetCoefficient(int row, int col, float v) { At(row, col) = v; }
    void SetConstantTerm(int row, float v) { At(row, mRowLength - 1) = v; }
    // The same, in the equation being written.
    void SetCoefficient(int col, float v) { SetCoefficient(mRow, col, v); }
    void SetConstantTerm(float v) { SetConstantTerm(mRow, v); }
    void NextEquation() { ++mRow; }
    // Fills mResult. Among equal largest magnitudes the topmost row is the pivot. A system with
    // a zero pivot has no single solution: every result is then 0.
    void Solve();

    // N rows of N + 1 columns, the last the constant term.
    std::vector<float> mMatrix;
    std::vector<float> mResult;
    int mRowLength;
    int mRow = 0;

private:
    float& At(int row, int col) { return mMatrix[static_cast<size_t>(row * mRowLength + col)]; }
};
