// Lookups between the game's resource ids, their string ids and their handles.
#include "game/kit/ResourceIds.h"

#include <map>
#include <string>

namespace Veze
{

namespace
{

// Reads a handle through gResources when the id is one of the kind's numbers; unused numbers
// have a null entry. Reading a handle of another kind through the wrong type would be undefined,
// so an id of the wrong kind gives the empty value as well.
template <typename Handle> Handle ReadHandle(int id, int first, int last)
{
    if (static_cast<unsigned>(id - first) > static_cast<unsigned>(last - first))
        return Handle();
    void* const entry = gResources[id];
    return entry != nullptr ? *static_cast<Handle*>(entry) : Handle();
}

} // namespace

int GetIdByStringId(const char* stringId)
{
    static std::map<std::string, int> names;
    if (names.empty())
    {
        for (int id = 0; id < RESOURCE_ID_MAX; ++id)
        {
            const char* name = GetStringIdById(id);
            if (*name != '\0')
                names[name] = id;
        }
    }
    if (stringId == nullptr)
        return RESOURCE_ID_MAX;
    const auto found = names.find(stringId);
    return found != names.end() ? found->second : static_cast<int>(RESOURCE_ID_MAX);
}

Image* GetImageById(int id)
{
    return ReadHandle<Image*>(id, FIRST_IMAGE_ID, LAST_IMAGE_ID);
}

Font* GetFontById(int id)
{
    return ReadHandle<Font*>(id, FIRST_FONT_ID, LAST_FONT_ID);
}

int GetSoundById(int id)
{
    return ReadHandle<int>(id, FIRST_SOUND_ID, LAST_SOUND_ID);
}

} // namespace Veze
