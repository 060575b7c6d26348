// The board's floating texts: ids, the update and drawing passes and the saved form.
#include "game/effects/FloatingTextMgr.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"

#include <cstdint>

namespace Veze
{

namespace
{

// The fewest bytes a saved text takes: the two list counts, the fixed numbers and the position.
constexpr uint64_t kMinTextRecordSize = 4 + 4 + 4 + 4 + 1 + 1 + 7 * 4 + 4 * 4;

} // namespace

FloatingText* FloatingTextMgr::AddText()
{
    FloatingText& text = mTexts.emplace_back(mApp);
    // The counter may come back from a snapshot at any value; 0 is never handed out.
    mNextId = static_cast<int>(static_cast<uint32_t>(mNextId) + 1u);
    if (mNextId == 0)
        mNextId = 1;
    text.mId = mNextId;
    return &text;
}

FloatingText* FloatingTextMgr::GetTextById(int id)
{
    for (FloatingText& text : mTexts)
    {
        if (text.mId == id)
            return &text;
    }
    return nullptr;
}

void FloatingTextMgr::EraseText(int id)
{
    for (auto it = mTexts.begin(); it != mTexts.end(); ++it)
    {
        if (it->mId == id)
        {
            mTexts.erase(it);
            return;
        }
    }
}

void FloatingTextMgr::Update()
{
    for (auto it = mTexts.begin(); it != mTexts.end();)
    {
        if (it->Update())
            ++it;
        else
            it = mTexts.erase(it);
    }
}

void FloatingTextMgr::Draw(Graphics* g, int layer)
{
    for (FloatingText& text : mTexts)
    {
        if (text.mLayer == layer)
            text.Draw(g);
    }
}

void FloatingTextMgr::Clear()
{
    mTexts.clear();
}

void FloatingTextMgr::SyncState(DataSync& sync)
{
    sync.SyncLong(mNextId);
    int count = static_cast<int>(mTexts.size());
    sync.SyncLong(count);
    DataReader* reader = sync.GetReader();
    if (reader == nullptr)
    {
        for (FloatingText& text : mTexts)
            text.SyncState(sync);
        return;
    }
    mTexts.clear();
    // Refused before anything is made: a count the rest of the stream cannot hold.
    if (count < 0 || static_cast<uint64_t>(count) * kMinTextRecordSize > reader->GetBytesLeft())
        throw DataReaderException(L"floating text count beyond the end of the stream");
    for (int i = 0; i < count; ++i)
        mTexts.emplace_back(mApp).SyncState(sync);
}

} // namespace Veze
