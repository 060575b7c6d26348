// The board's effect manager: the five layers, the update and drawing passes, lookups and the
// saved form.
#include "game/effects/EffectMgr.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "game/board/PhysObj.h"

#include <cstdint>

namespace Veze
{

namespace
{

constexpr int kDefaultDuration = 100;
// Saves before this version hold one list of effects, which is read and dropped.
constexpr int kFirstLayeredVersion = 53;

} // namespace

EffectMgr::EffectMgr() = default;

EffectMgr::~EffectMgr() = default;

int EffectMgr::ClampPriority(int priority)
{
    if (priority < kMinPriority)
        return kMinPriority;
    if (priority > kMaxPriority)
        return kMaxPriority;
    return priority;
}

Effect* EffectMgr::AddEffect(EffectType type, float x, float y, int priority, bool atFront)
{
    const int p = ClampPriority(priority);
    std::list<Effect>& list = mLists[PriorityToList(p)];
    Effect& effect = atFront ? list.emplace_front() : list.emplace_back();
    effect.mType = type;
    effect.mX = x;
    effect.mY = y;
    effect.SetPriorityPrv(p);
    effect.mDuration = kDefaultDuration;
    return &effect;
}

// Effects that a kind update appends to a list not yet walked to its end are updated in the same
// pass; those put in front, or into a list already walked, wait for the next pass.
template <class Step> void EffectMgr::UpdateAll(Step step)
{
    for (std::list<Effect>& list : mLists)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            if (step(*it))
                ++it;
            else
                it = list.erase(it);
        }
    }
}

void EffectMgr::Update(bool slowMo)
{
    UpdateAll([slowMo](Effect& effect) { return effect.Update(slowMo); });
}

void EffectMgr::UpdateSlowMo(float factor)
{
    UpdateAll([factor](Effect& effect) { return effect.UpdateSlowMo(factor); });
}

void EffectMgr::Draw(Graphics* g, int priority)
{
    if (ClampPriority(priority) != priority)
        return;
    for (Effect& effect : mLists[PriorityToList(priority)])
    {
        if (effect.mUpdateCnt >= 0)
            effect.Draw(g);
    }
}

Effect* EffectMgr::GetEffectByType(EffectType type)
{
    for (std::list<Effect>& list : mLists)
    {
        for (Effect& effect : list)
        {
            if (effect.mType == type)
                return &effect;
        }
    }
    return nullptr;
}

void EffectMgr::GetEffectsByType(std::vector<Effect*>& out, EffectType type)
{
    for (std::list<Effect>& list : mLists)
    {
        for (Effect& effect : list)
        {
            if (effect.mType == type)
                out.push_back(&effect);
        }
    }
}

int EffectMgr::EraseAllOfType(EffectType type)
{
    int erased = 0;
    for (std::list<Effect>& list : mLists)
    {
        erased +=
            static_cast<int>(list.remove_if([type](const Effect& effect) { return effect.mType == type; }));
    }
    return erased;
}

Effect* EffectMgr::SetPriority(Effect* effect, int priority)
{
    const int newP = ClampPriority(priority);
    const int oldP = ClampPriority(effect->GetPriority());
    if (newP == oldP)
        return effect;
    std::list<Effect>& target = mLists[PriorityToList(newP)];
    Effect& copy = target.emplace_back(*effect);
    copy.SetPriorityPrv(newP);
    std::list<Effect>& source = mLists[PriorityToList(oldP)];
    for (auto it = source.begin(); it != source.end(); ++it)
    {
        if (&*it == effect)
        {
            source.erase(it);
            break;
        }
    }
    return &copy;
}

void EffectMgr::Clear()
{
    for (std::list<Effect>& list : mLists)
        list.clear();
}

void EffectMgr::SyncList(DataSync& sync, std::list<Effect>& list, int priority)
{
    int count = static_cast<int>(list.size());
    sync.SyncLong(count);
    if (DataReader* reader = sync.GetReader())
    {
        list.clear();
        // Refused before anything is made: a count the rest of the stream cannot hold.
        const uint64_t needed = static_cast<uint64_t>(static_cast<uint32_t>(count)) *
                                static_cast<uint64_t>(Effect::MinRecordSize(sync.GetVersion()));
        if (count < 0 || needed > reader->GetBytesLeft())
            throw DataReaderException(L"effect count beyond the end of the stream");
        for (int i = 0; i < count; ++i)
        {
            Effect& effect = list.emplace_back();
            effect.SyncState(sync);
            // A record always sits in the list of its own layer.
            effect.SetPriorityPrv(priority);
        }
        return;
    }
    for (Effect& effect : list)
        effect.SyncState(sync);
}

void EffectMgr::SyncState(DataSync& sync)
{
    if (sync.GetVersion() < kFirstLayeredVersion)
    {
        SyncList(sync, mLists[PriorityToList(kMinPriority)], kMinPriority);
        if (sync.GetReader() != nullptr)
            Clear();
        return;
    }
    for (int i = 0; i < kNumLists; ++i)
        SyncList(sync, mLists[i], i + kMinPriority);
}

} // namespace Veze
