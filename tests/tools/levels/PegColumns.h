// Columns of still pegs as a level's board shows them: the walls of a tower, icicles, a pole,
// and reeds or strings that sway.
#pragma once

#include "framework/graphics/VezeVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Veze::Test
{

// The pegs a peg's step below one another, from top to bottom: chains that start at a peg with
// none above it and go on to the nearest peg 30 to 46 below, at most WIDEST to the side and
// turning by at most BEND from one step to the next (a column that sways, not a lattice's
// zigzag), of at least LEAST pegs.
inline std::vector<std::vector<VezeVector2>> PegColumns(const std::vector<VezeVector2>& pegs, float widest,
                                                        float bend, size_t least)
{
    const auto below = [&](const VezeVector2& p, float lastDx) -> const VezeVector2*
    {
        const VezeVector2* next = nullptr;
        for (const VezeVector2& q : pegs)
            if (q.y - p.y >= 30 && q.y - p.y <= 46 && std::abs(q.x - p.x) <= widest &&
                std::abs(q.x - p.x - lastDx) <= bend &&
                (next == nullptr ||
                 std::hypot(q.x - p.x, q.y - p.y) < std::hypot(next->x - p.x, next->y - p.y)))
                next = &q;
        return next;
    };
    std::vector<std::vector<VezeVector2>> columns;
    for (const VezeVector2& top : pegs)
    {
        const bool above =
            std::any_of(pegs.begin(), pegs.end(),
                        [&](const VezeVector2& q) {
                            return top.y - q.y >= 30 && top.y - q.y <= 46 && std::abs(q.x - top.x) <= widest;
                        });
        if (above)
            continue;
        std::vector<VezeVector2> column{top};
        float lastDx = 0;
        for (const VezeVector2* next = below(top, 0); next != nullptr; next = below(column.back(), lastDx))
        {
            lastDx = next->x - column.back().x;
            column.push_back(*next);
        }
        if (column.size() >= least)
            columns.push_back(column);
    }
    return columns;
}

// Columns that sway like reeds or strings: four or more of six pegs or more, three of them
// leaving the straight line by six units or more.
inline bool HasSwayingColumns(const std::vector<VezeVector2>& pegs)
{
    const auto columns = PegColumns(pegs, 19, 18, 6);
    const auto swaying = std::count_if(columns.begin(), columns.end(),
                                       [](const std::vector<VezeVector2>& c)
                                       {
                                           return std::any_of(c.begin(), c.end(),
                                                              [&](const VezeVector2& p)
                                                              { return std::abs(p.x - c.front().x) >= 6; });
                                       });
    return columns.size() >= 4 && swaying >= 3;
}

} // namespace Veze::Test
