// The resource manager's lookups that must succeed and its recorded error.
#include "framework/resources/ResourceManager.h"

namespace Veze
{

SharedImageRef ResourceManager::GetImageThrow(const std::string& id)
{
    FailThrow("Image resource not found: " + id);
}

SharedImageRef ResourceManager::GetAtlasThrow(const std::string& id)
{
    FailThrow("Atlas resource not found: " + id);
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    FailThrow("Font resource not found: " + id);
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    FailThrow("Sound resource not found: " + id);
}

Image* ResourceManager::GetAtlasImageThrow(const std::string& id)
{
    FailThrow("Image resource not found: " + id);
}

bool ResourceManager::Fail(const std::string& text)
{
    if (!mHadError)
    {
        mHadError = true;
        mErrorText = text;
    }
    return false;
}

void ResourceManager::FailThrow(const std::string& text)
{
    Fail(text);
    throw ResourceManagerException(mErrorText);
}

} // namespace Veze
