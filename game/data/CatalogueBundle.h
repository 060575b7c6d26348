// The application bundle as the stage and challenge catalogues see it. The application object
// installs its bundle when it is built; while none is installed there is no application object,
// so level files named by a catalogue are not checked and challenge errors are not printed.
#pragma once

#include <string>

namespace Veze
{

class CatalogueBundle
{
public:
    virtual ~CatalogueBundle() = default;
    // The full path of the bundle resource at RELATIVEPATH; empty when the bundle has none.
    virtual std::string GetResourcePath(const std::string& relativePath) const = 0;
};

// The installed bundle, or null while there is no application object.
const CatalogueBundle* GetCatalogueBundle();
void SetCatalogueBundle(const CatalogueBundle* bundle);

// True for a name that can only mean a file directly inside its folder: not empty, no folder
// separator, not "." or "..", no NUL character.
bool IsPlainFileName(const std::string& name);

// Whether the level NAME has its file "levels/" + NAME + ".dat" in the bundle; false without a
// bundle or for a name that is not a plain file name.
bool LevelFileExists(const std::string& name);

} // namespace Veze
