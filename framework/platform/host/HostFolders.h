// The user's folders on this machine: documents, caches and preferences. DARADUVOV_HOME puts all
// three under one folder; otherwise they follow the XDG base-directory variables.
#pragma once

#include <string>

namespace Veze
{

// Each answer ends in "/". The folder is not created.
std::string GetHostDocumentsDir();
std::string GetHostCachesDir();
std::string GetHostConfigDir();

} // namespace Veze
