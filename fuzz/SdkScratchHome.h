// For the fuzz targets of the services SDK: the user's folders (and so the secrets file) in the
// private scratch folder, and the SDK's log writing at once instead of keeping its lines for a
// core that never comes.
#pragma once

#include "fuzz/ScratchFolder.h"
#include "sdk/core/DudezaLog.h"

#include <cstdlib>

namespace FuzzScratch
{

inline void UseForTheSdk()
{
    setenv("DARADUVOV_HOME", Folder().c_str(), 1);
    static_cast<Dudeza::DudezaLogImpl&>(Dudeza::DudezaLog::getComponent()).connectToCore(nullptr);
}

} // namespace FuzzScratch
