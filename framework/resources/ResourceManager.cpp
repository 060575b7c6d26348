// The resource catalogue.
#include "framework/resources/ResourceManager.h"

namespace Veze
{

ResourceManager::ResourceManager(VezeAppBase* app) : mApp(app) {}

ResourceManager::~ResourceManager() = default;

} // namespace Veze
