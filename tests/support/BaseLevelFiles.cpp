// Level files for tests written with the board objects' own records.
#include "tests/support/BaseLevelFiles.h"

#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "game/board/Hole.h"
#include "game/board/Mover.h"
#include "game/board/PhysObj.h"
#include "game/board/Poly.h"

#include <fstream>
#include <list>

namespace Veze::Test
{

std::vector<uint8_t> LevelFileBytes(const std::vector<PhysObj*>& objects, int version)
{
    // The smart pointers take hold of the raw objects here, so a caller must not use or delete
    // them after this call.
    std::list<SmartPtr<PhysObj>> list(objects.begin(), objects.end());
    const int savedSyncType = PhysObj::mSyncType;
    // The sync type is a static shared by every PhysObj. It is 1 only while the objects are
    // written and is put back afterwards, so later code in the same process sees its old value.
    PhysObj::mSyncType = 1;
    DataWriter writer;
    writer.OpenMemory(64);
    DataSync sync(writer);
    sync.SetVersion(version);
    int v = version;
    int form = 1;
    // The file starts with the version, then a byte of 1, then the list of objects.
    sync.SyncLong(v);
    sync.SyncByte(form);
    DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    // The pointers between objects are handled last, once every object of the list has been
    // through the sync.
    sync.SyncPointers();
    PhysObj::mSyncType = savedSyncType;
    // The objects go with the list, also those that hold each other or themselves.
    HeldObjects held;
    held.DropFromAll(list);
    const uint8_t* data = writer.GetDataPtr();
    // The bytes are copied out because the data pointer belongs to the writer, which ends with
    // this function.
    return std::vector<uint8_t>(data, data + writer.GetDataLen());
}

bool WriteLevelFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

namespace
{

// Each call makes a new mover, so the bucket and its lid follow equal paths without sharing an
// object.
SmartPtr<Mover> BucketPath(bool moving)
{
    SmartPtr<Mover> mover = new Mover();
    mover->mType = moving ? 2 : 0;
    mover->mRadius = kBucketTravel;
    mover->mTime = moving ? 600 : 0;
    mover->SetPos(kBucketX, kBucketY);
    return mover;
}

} // namespace

std::vector<PhysObj*> BaseLevelObjects(bool moving)
{
    std::vector<PhysObj*> objects;
    Hole* bucket = new Hole();
    bucket->mId = "freeball";
    bucket->SetSize(80, 20);
    bucket->SetPos(kBucketX, kBucketY);
    bucket->mMover = BucketPath(moving);
    objects.push_back(bucket);

    Poly* cover = new Poly();
    cover->mId = "freeballcover";
    // The rectangle spans -45 to 45 and -6 to 6, centred on its own origin, so SetPos places its
    // middle, at y 540 - 16 = 524.
    cover->InitFromRect(-45, -6, 90, 12);
    cover->SetPos(kBucketX, kBucketY - 16);
    cover->mMover = BucketPath(moving);
    cover->SetActive(false);
    objects.push_back(cover);

    for (int i = 0; i < 5; ++i)
    {
        Hole* fever = new Hole();
        fever->mId = "fever";
        fever->mSubId = kFeverSubIds[i];
        // The score table is indexed by sub-id, not by position: the leftmost bucket has sub-id 5
        // and scores 5000, the middle one has sub-id 1 and scores 100000.
        fever->mScore = kFeverScores[kFeverSubIds[i]];
        fever->SetSize(130, 20);
        // The step equals the width of 130, so the buckets sit edge to edge at 65, 195, 325, 455
        // and 585, with the middle one at kBucketX.
        fever->SetPos(65.0f + 130.0f * static_cast<float>(i), kFeverY);
        fever->SetActive(false);
        objects.push_back(fever);
    }
    return objects;
}

bool WriteBaseLevel(const std::string& levelsDir, bool moving)
{
    return WriteLevelFile(levelsDir + "/_base.dat", LevelFileBytes(BaseLevelObjects(moving)));
}

} // namespace Veze::Test
