// Registration of the physics classes (lines, polygons, balls, round zids and holes) with the
// board object class factory, so that records can recreate them.
#pragma once

namespace Veze
{

// Safe to call any number of times.
void RegisterPhysicsClasses();

} // namespace Veze
