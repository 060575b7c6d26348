// Gaussian elimination with partial pivoting and back substitution.
#include "game/effects/EquationSystem.h"

#include <cmath>
#include <utility>

// A negative n becomes an empty system: no cells, but a row length of 1, so Solve computes n as 0
// and does nothing.
EquationSystem::EquationSystem(int n)
    : mMatrix(static_cast<size_t>(n < 0 ? 0 : n) * static_cast<size_t>(n < 0 ? 1 : n + 1), 0.0f),
      mResult(static_cast<size_t>(n < 0 ? 0 : n), 0.0f), mRowLength(n < 0 ? 1 : n + 1)
{
}

// Works in place: mMatrix is left reduced, so the equations must be written again before another
// system is solved.
void EquationSystem::Solve()
{
    const int n = mRowLength - 1;
    for (int i = 0; i < n; ++i)
    {
        int pivot = i;
        for (int r = i + 1; r < n; ++r)
            if (std::fabs(At(r, i)) > std::fabs(At(pivot, i)))
                pivot = r;
        if (pivot != i)
            for (int k = 0; k <= n; ++k)
                std::swap(At(pivot, k), At(i, k));
        // The largest magnitude left in the column is zero, so no row below could serve as pivot
        // either.
        if (At(i, i) == 0)
        {
            mResult.assign(static_cast<size_t>(n), 0.0f);
            return;
        }
        for (int r = i + 1; r < n; ++r)
        {
            const float f = At(r, i) / At(i, i);
            if (f == 0)
                continue;
            for (int k = n; k >= i; --k)
                At(r, k) = At(r, k) - At(i, k) * f;
        }
    }
    // Runs from the last unknown upwards, since each row needs the results to its right.
    for (int j = n - 1; j >= 0; --j)
    {
        float s = 0;
        for (int k = j + 1; k < n; ++k)
            s += At(j, k) * mResult[static_cast<size_t>(k)];
        mResult[static_cast<size_t>(j)] = (At(j, n) - s) / At(j, j);
    }
}
