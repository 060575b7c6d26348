// One candidate peg of a chain of lightning and its distance; the candidates are struck nearest
// first.
#pragma once

namespace Veze
{

class PhysObj;

struct HitZidInfo
{
    PhysObj* mZid = nullptr; // not owned
    float mDistance = 0;

    // By distance alone: pegs at equal distances come in no defined order.
    bool operator<(const HitZidInfo& other) const { return mDistance < other.mDistance; }
};

} // namespace Veze
