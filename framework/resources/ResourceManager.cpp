// The resource manager's tables, release by group, lookups and recorded error.
#include "framework/resources/ResourceManager.h"

#include "framework/data/XMLParser.h"
#include "framework/graphics/Font.h"
#include "framework/resources/ResourceHost.h"
#include "framework/util/SoundManager.h"

#include <algorithm>

namespace Veze
{

namespace
{

// The record of ID in TABLE as its table's class, or null when there is none or it is of another
// kind (a lookup never takes a record for what it is not).
template <class Record> Record* FindOfKind(ResourceManager::ResMap& table, const std::string& id, int32_t kind)
{
    // Searched with find because operator[] would add a null record for an unknown id, and the
    // loops over the tables use each record without a null test.
    const auto found = table.find(id);
    if (found == table.end() || found->second->mType != kind)
        return nullptr;
    return static_cast<Record*>(found->second.get());
}

} // namespace

// Setting the id back to -1 makes the record count as unloaded, so it can load again and a second
// release does nothing.
void SoundRes::DeleteResource()
{
    if (mSoundId >= 0 && mSoundManager != nullptr)
        mSoundManager->ReleaseSound(unsigned(mSoundId));
    mSoundId = -1;
}

FontRes::FontRes() : BaseRes(ResType_Font) {}

// Defined here, where Font.h is included, because destroying mFont needs the complete Font type.
FontRes::~FontRes() = default;

void FontRes::DeleteResource()
{
    // The font goes first, since an ImageFont made in DoLoadFont was given a raw pointer to
    // mImage.
    mFont.reset();
    mImage.reset();
}

ResourceManager::ResourceManager(VezeAppBase* app, ResourceHost* host) : mApp(app), mHost(host) {}

// Releasing sounds calls the sound manager stored in each record, so that manager must still exist
// at this point.
ResourceManager::~ResourceManager()
{
    DeleteMap(mImageMap);
    DeleteMap(mSoundMap);
    DeleteMap(mFontMap);
    DeleteMap(mAtlasMap);
    DeleteMap(mAtlasImageMap);
}

// Clearing a table destroys its records but does not take them out of mResGroupMap, whose lists
// hold raw pointers to them. No group may be walked after this.
void ResourceManager::DeleteMap(ResMap& table)
{
    for (auto& [id, record] : table)
        record->DeleteResource();
    table.clear();
}

void ResourceManager::DeleteResources(ResMap& table, const std::string& group)
{
    for (auto& [id, record] : table)
    {
        // Only the resource is released. The record stays in its table and group list, so the
        // group can be loaded again.
        if (group.empty() || record->mResGroup == group)
            record->DeleteResource();
    }
}

void ResourceManager::DeleteResources(const std::string& group)
{
    {
        // The lock covers just the look at the set and is dropped before the records are released.
        // A group not marked as loaded is left alone.
        std::lock_guard<std::mutex> lock(mLoadedGroupsLock);
        if (mLoadedGroups.count(group) == 0)
            return;
    }
    // The records are released under each spelling their group name has, so that a name in other
    // letter case releases the group it removes from the loaded set.
    std::set<std::string> names{group};
    if (auto found = mResGroupMap.find(group); found != mResGroupMap.end())
    {
        for (const BaseRes* record : found->second)
            names.insert(record->mResGroup);
    }
    // The table overload compares group names exactly, hence one pass per spelling: releasing
    // "INIT" when its records say "Init" runs with both names.
    for (ResMap* table : {&mImageMap, &mSoundMap, &mFontMap, &mAtlasMap, &mAtlasImageMap})
    {
        for (const std::string& name : names)
            DeleteResources(*table, name);
    }
    {
        std::lock_guard<std::mutex> lock(mLoadedGroupsLock);
        // Erased last, so IsGroupLoaded keeps answering true until the records have been released.
        mLoadedGroups.erase(group);
    }
    if (mHost != nullptr)
        mHost->SetUpdateAllowInputTimeStamp();
}

bool ResourceManager::IsGroupLoaded(const std::string& group)
{
    std::lock_guard<std::mutex> lock(mLoadedGroupsLock);
    return mLoadedGroups.count(group) != 0;
}

void ResourceManager::SetGroupAsLoaded(const std::string& group)
{
    std::lock_guard<std::mutex> lock(mLoadedGroupsLock);
    mLoadedGroups.insert(group);
}

SharedImageRef ResourceManager::GetImageThrow(const std::string& id)
{
    if (ImageRes* record = FindOfKind<ImageRes>(mImageMap, id, ResType_Image))
    {
        if (static_cast<Image*>(record->mImage) != nullptr)
            return record->mImage;
        // With mTolerateMissingProgramResources set, a record the program itself supplies may
        // still be empty. The caller then gets an empty reference instead of an exception and has
        // to test for it.
        if (mTolerateMissingProgramResources && record->mFromProgram)
            return SharedImageRef();
    }
    FailThrow("Image resource not found: " + id);
}

SharedImageRef ResourceManager::GetAtlasThrow(const std::string& id)
{
    if (AtlasRes* record = FindOfKind<AtlasRes>(mAtlasMap, id, ResType_Atlas))
    {
        if (static_cast<Image*>(record->mImage) != nullptr)
            return record->mImage;
        if (mTolerateMissingProgramResources && record->mFromProgram)
            return SharedImageRef();
    }
    FailThrow("Atlas resource not found: " + id);
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    if (const SoundRes* record = FindOfKind<SoundRes>(mSoundMap, id, ResType_Sound))
    {
        if (record->mSoundId != -1)
            return record->mSoundId;
        // Here the tolerated answer is -1, the same value that marks an unloaded sound.
        if (mTolerateMissingProgramResources && record->mFromProgram)
            return -1;
    }
    FailThrow("Sound resource not found: " + id);
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    if (const FontRes* record = FindOfKind<FontRes>(mFontMap, id, ResType_Font))
    {
        if (record->mFont != nullptr)
            return record->mFont.get();
        // The tolerated answer is null, so callers that set the flag must test the pointer.
        if (mTolerateMissingProgramResources && record->mFromProgram)
            return nullptr;
    }
    FailThrow("Font resource not found: " + id);
}

// An entry has no image of its own to load; what counts is whether its atlas is loaded. Each call
// builds a new Image, and nothing is stored in the record.
Image* ResourceManager::GetAtlasImageThrow(const std::string& id)
{
    const AtlasImageRes* entry = FindOfKind<AtlasImageRes>(mAtlasImageMap, id, ResType_AtlasImage);
    if (entry == nullptr)
        FailThrow("Image resource not found: " + id);
    // mAtlas is null when the map reader found no parent atlas for the entry.
    Image* atlasImage = entry->mAtlas != nullptr ? static_cast<Image*>(entry->mAtlas->mImage) : nullptr;
    // Without its atlas's image, or with an empty cel grid, the entry cannot give a drawable image.
    if (atlasImage == nullptr || entry->mRows < 1 || entry->mCols < 1)
        FailThrow("Image resource not found: " + id);
    auto image = std::make_unique<Image>(atlasImage, entry->mX, entry->mY, entry->mWidth, entry->mHeight);
    image->mNumRows = entry->mRows;
    image->mNumCols = entry->mCols;
    if (entry->mAnimType != 0)
    {
        auto anim = std::make_unique<AnimInfo>();
        anim->mAnimType = entry->mAnimType;
        anim->mFrameDelay = entry->mFrameDelay;
        anim->mPerFrameDelay = entry->mPerFrameDelay;
        anim->mFrameMap = entry->mFrameMap;
        // The larger of the two counts is passed as the number of cels: a strip of 1 row and 8
        // columns gives 8.
        anim->Compute(std::max(entry->mRows, entry->mCols), entry->mBeginDelay, entry->mEndDelay);
        // The image takes the AnimInfo as a raw pointer. Until this line the unique_ptr frees it
        // should anything above throw.
        image->mAnimInfo = anim.release();
    }
    return image.release();
}

Font* ResourceManager::GetFont(const std::string& id)
{
    FontRes* record = FindOfKind<FontRes>(mFontMap, id, ResType_Font);
    return record != nullptr ? record->mFont.get() : nullptr;
}

bool ResourceManager::ReplaceImage(const std::string& id, MemoryImage* image)
{
    ImageRes* record = FindOfKind<ImageRes>(mImageMap, id, ResType_Image);
    if (record == nullptr)
        return false;
    // The old image is released before the new one is put in, and the ownership flag is set only
    // after the assignment.
    record->DeleteResource();
    record->mImage = image;
    record->mImage.mOwnsUnshared = true;
    return true;
}

bool ResourceManager::DeleteImage(const std::string& id)
{
    // A null image leaves the record in its table but unloaded, so a later group load can fetch it
    // again.
    return ReplaceImage(id, nullptr);
}

// The first error is kept and later ones are dropped, because they often follow from it. The
// constant false lets callers write "return Fail(...)".
bool ResourceManager::Fail(const std::string& text)
{
    if (mHadError)
        return false;
    mHadError = true;
    mErrorText = text;
    if (mXMLParser != nullptr)
    {
        if (mXMLParser->GetCurrentLineNum() > 0)
            mErrorText += " on Line " + std::to_string(mXMLParser->GetCurrentLineNum());
        if (!mXMLParser->GetFileName().empty())
            mErrorText += " in File '" + mXMLParser->GetFileName() + "'";
    }
    return false;
}

void ResourceManager::FailThrow(const std::string& text)
{
    Fail(text);
    // The recorded text is thrown, not the argument, so an earlier error still on record is the
    // one the caller sees.
    throw ResourceManagerException(GetErrorText());
}

SoundManager* ResourceManager::GetSoundManager() const
{
    return mHost != nullptr ? mHost->GetSoundManager() : nullptr;
}

} // namespace Veze
