/*
 * Looks up the registered id manager by its component id; a component of another type gives null.
 */
#include "sdk/velquin/DudezaVelquinIdManager.h"

#include "sdk/core/DudezaBase.h"

namespace Dudeza
{

std::shared_ptr<DudezaVelquinIdManager> DudezaVelquinIdManager::getComponent()
{
    return std::dynamic_pointer_cast<DudezaVelquinIdManager>(
        DudezaBase::getComponent(DUDEZA_VELQUIN_ID_MANAGER_COMPONENT_ID));
}

} // namespace Dudeza
