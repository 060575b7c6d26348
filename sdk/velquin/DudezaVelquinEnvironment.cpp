/*
 * Fetches the registered environment component from the core by its id; a component of another
 * type yields null.
 */
#include "sdk/velquin/DudezaVelquinEnvironment.h"

#include "sdk/core/DudezaBase.h"

namespace Dudeza
{

std::shared_ptr<DudezaVelquinEnvironment> DudezaVelquinEnvironment::getComponent()
{
    return std::dynamic_pointer_cast<DudezaVelquinEnvironment>(
        DudezaBase::getComponent(DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID));
}

} // namespace Dudeza
