// Stage catalogue lookups.
#include "game/data/StageMgr.h"

namespace Veze
{

namespace
{

template <class T> T* ItemAt(std::list<SmartPtr<T>>& items, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return nullptr;
    auto it = items.begin();
    std::advance(it, index);
    return it->get();
}

} // namespace

LevelInfo* StageInfo::GetLevelInfo(int index)
{
    return ItemAt(mLevels, index);
}

StageInfo* StageMgr::GetStageInfo(int index)
{
    return ItemAt(mStages, index);
}

} // namespace Veze
