// The catalogues' view of the application bundle.
#include "game/data/CatalogueBundle.h"

namespace Veze
{
namespace
{

// Not owned: the bundle must outlive its use here, or be replaced by null first.
const CatalogueBundle* gCatalogueBundle = nullptr;

} // namespace

const CatalogueBundle* GetCatalogueBundle()
{
    return gCatalogueBundle;
}

void SetCatalogueBundle(const CatalogueBundle* bundle)
{
    gCatalogueBundle = bundle;
}

bool IsPlainFileName(const std::string& name)
{
    // The explicit length keeps the zero byte in the set; without it the string would end after
    // the backslash.
    static const std::string separators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(separators) == std::string::npos;
}

bool LevelFileExists(const std::string& name)
{
    // The name is checked before it becomes part of a path.
    if (gCatalogueBundle == nullptr || !IsPlainFileName(name))
        return false;
    return !gCatalogueBundle->GetResourcePath("levels/" + name + ".dat").empty();
}

} // namespace Veze
