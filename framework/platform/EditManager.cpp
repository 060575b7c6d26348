// The shared text field's bridge: the one installed driver or the stand-in.
#include "framework/platform/EditManager.h"

namespace Veze
{
namespace
{

EditManager* gInstalledEditManager = nullptr;

} // namespace

EditManager* EditManager::GetManager()
{
    static EditManager standIn;
    return gInstalledEditManager ? gInstalledEditManager : &standIn;
}

void EditManager::SetManager(EditManager* manager)
{
    gInstalledEditManager = manager;
}

} // namespace Veze
