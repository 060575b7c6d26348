// The level file writer: the top of the file is written here, every object by its own record.
#include "tools/levels/LevelFile.h"

#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"

#include <fstream>
#include <list>

namespace Veze::Levels
{

std::vector<uint8_t> LevelFileBytes(const ObjectVec& objects)
{
    std::list<SmartPtr<PhysObj>> list(objects.begin(), objects.end());
    // The record form is a class static of the objects: put back however the writing ends.
    struct SyncTypeScope
    {
        int mSaved = PhysObj::mSyncType;
        ~SyncTypeScope() { PhysObj::mSyncType = mSaved; }
    } scope;
    PhysObj::mSyncType = 1;
    DataWriter writer;
    writer.OpenMemory(4096);
    DataSync sync(writer);
    int version = kLevelVersion;
    int form = 1;
    sync.SetVersion(version);
    sync.SyncLong(version);
    sync.SyncByte(form);
    DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    sync.SyncPointers();
    const uint8_t* data = writer.GetDataPtr();
    return std::vector<uint8_t>(data, data + writer.GetDataLen());
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace Veze::Levels
