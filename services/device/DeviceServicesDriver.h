// Installs the device services (launch tracker, local score service, device facts) behind the
// framework's bridge functions. The program registers them before the application starts.
#pragma once

#include "services/device/VezeDevice.h"

#include <string>

namespace Veze
{

struct DeviceServicesSettings
{
    // The game's store page, opened when the player chooses to rate; empty: none to open.
    std::string mStorePageAddress;
    // The page every network question requests.
    ProbeSettings mProbe;
};

void RegisterDeviceServices(const DeviceServicesSettings& settings = DeviceServicesSettings());
// Removes them again (tests).
void UnregisterDeviceServices();

} // namespace Veze
