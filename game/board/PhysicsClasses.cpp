// The class ids of the physics classes and their makers.
#include "game/board/PhysicsClasses.h"

#include "game/board/Ball.h"
#include "game/board/Hole.h"
#include "game/board/Line.h"
#include "game/board/Poly.h"

namespace Veze
{

// Enters a maker for lines, polygons, balls and holes in the class factory's table, with zids made
// as Ball(true); repeating it stores equivalent makers again.
void RegisterPhysicsClasses()
{
    PhysObj::RegisterClass(CLASS_LINE, [] { return static_cast<PhysObj*>(new Line()); });
    PhysObj::RegisterClass(CLASS_POLY, [] { return static_cast<PhysObj*>(new Poly()); });
    PhysObj::RegisterClass(CLASS_BALL, [] { return static_cast<PhysObj*>(new Ball(false)); });
    PhysObj::RegisterClass(CLASS_ZID, [] { return static_cast<PhysObj*>(new Ball(true)); });
    PhysObj::RegisterClass(CLASS_HOLE, [] { return static_cast<PhysObj*>(new Hole()); });
}

namespace
{
// The comma expression runs the registration during static initialisation. The factory's table is
// a function-local static, so it exists by then whatever the order of the files.
const bool gPhysicsClassesRegistered = (RegisterPhysicsClasses(), true);
}

} // namespace Veze
