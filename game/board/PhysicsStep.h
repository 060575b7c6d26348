// One tick of the physics, the same for the board, the computer opponent's search, the tests and
// the benchmarks: every object's Update, the collision manager's pass, then the plain move of
// each ball that the pass did not move. What differs between them is given by the hooks.
#pragma once

#include "framework/data/RefCount.h"
#include "game/board/Ball.h"
#include "game/board/CollisionMgr.h"
#include "game/board/PhysObj.h"

#include <type_traits>

namespace Veze
{

// The default hooks: a plain tick. A caller derives its own and hides what it changes.
struct PhysicsHooks
{
    // Each object and ball is held by a counted reference of its own while it runs, for owners
    // whose objects may remove themselves from the walked list.
    static constexpr bool kHold = false;
    // Object updates of a slow-motion tick see PhysObj::mSlowMoPending set (asked as the tick
    // starts and again as it ends).
    bool SlowMo() const { return false; }

    // After the objects' updates, before the collision pass: false ends the tick there.
    bool BeforeCollisions() { return true; }
    // After the collision pass, before the balls' plain moves.
    void AfterCollisions() {}
    // Whether a ball that the pass did not move takes its plain move this tick.
    bool Moves(const Ball&) const { return true; }
    // Looks at each ball after its move (a ball off the board, a finished simulated ball).
    void AfterBall(Ball&) {}
};

namespace PhysicsStepDetail
{

template <class T> inline T* Raw(T* p)
{
    return p;
}

template <class T> inline T* Raw(const SmartPtr<T>& p)
{
    return p.get();
}

// An element of a walked list for the length of its step: a counted reference of its own when
// HOLD, else a plain pointer.
template <bool Hold, class Item> inline auto Take(const Item& item)
{
    if constexpr (Hold)
        return item;
    else
        return Raw(item);
}

} // namespace PhysicsStepDetail

// Steps OBJECTS and BALLS through one tick. The walks go through OBJECTWALK and BALLWALK: an
// owner that removes an element during the tick steps its cursor past it. False when the hooks
// ended the tick before the collision pass.
template <class Objects, class Balls, class Hooks>
bool StepPhysics(Objects& objects, typename Objects::iterator& objectWalk, CollisionMgr& collisions,
                 Balls& balls, typename Balls::iterator& ballWalk, Hooks& hooks)
{
    if (hooks.SlowMo())
        PhysObj::mSlowMoPending = true;
    constexpr bool kHold = std::remove_reference_t<Hooks>::kHold;
    for (objectWalk = objects.begin(); objectWalk != objects.end();)
    {
        const auto obj = PhysicsStepDetail::Take<kHold>(*objectWalk);
        ++objectWalk;
        obj->Update();
    }
    if (!hooks.BeforeCollisions())
        return false;
    collisions.Update(true);
    hooks.AfterCollisions();
    for (ballWalk = balls.begin(); ballWalk != balls.end();)
    {
        const auto held = PhysicsStepDetail::Take<kHold>(*ballWalk);
        ++ballWalk;
        auto* ball = PhysicsStepDetail::Raw(held);
        if (!ball->mMovedThisTick && hooks.Moves(*ball))
            ball->DoNonCollideUpdate();
        hooks.AfterBall(*ball);
    }
    if (hooks.SlowMo())
        PhysObj::mSlowMoPending = false;
    return true;
}

// The same with cursors of its own, for owners that remove nothing during the tick.
template <class Objects, class Balls, class Hooks = PhysicsHooks>
bool StepPhysics(Objects& objects, CollisionMgr& collisions, Balls& balls, Hooks&& hooks = {})
{
    typename Objects::iterator objectWalk;
    typename Balls::iterator ballWalk;
    return StepPhysics(objects, objectWalk, collisions, balls, ballWalk, hooks);
}

} // namespace Veze
