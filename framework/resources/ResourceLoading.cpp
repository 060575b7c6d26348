// Loading of resource groups: the cursor over a group's records, the loaders of images, sounds
// and fonts, the group counts used for progress, and path resolution for XML descriptions.
#include "framework/resources/ResourceManager.h"

#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"
#include "framework/resources/ResourceHost.h"
#include "framework/util/PathUtil.h"
#include "framework/util/SoundManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Veze
{
namespace
{

// Group loading runs from a cursor. StartLoadResources points mCurResGroupListItr at a group's
// list, LoadNextResource moves it past records that need nothing and hands the next one to the
// loader of its type, and LoadResources repeats that until the answer is false. False means either
// the end of the list or a failure, and mHadError tells the two apart. The loaders put
// GetResourceDir() in front of mPath, so a path must already be relative to that folder, which is
// the form ResolveResPath leaves. The extension tables are tried in order, so the earlier
// extension wins when several files exist.
const char* const kImageExtensions[] = {".tex", ".png", ".jpg", ".gif", ".tga", ".pnx"};
const char* const kSoundExtensions[] = {".caf", ".wav", ".ogg"};
const char* const kFontExtensions[] = {".dat", ".txt"};
constexpr uint32_t kDefaultAlphaComposeColor = 0xFFFFFF;
const char* const kRefPrefix = "!ref:";
const char* const kSysPrefix = "!sys:";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The first flag set in this order wins, so a record with both mA4R4G4B4 and mA8R8G8B8 gets
// PixelFormat_RGBA4444.
PixelFormat ChoosePixelFormat(const ImageRes& record)
{
    if (record.mA4R4G4B4)
        return PixelFormat_RGBA4444;
    if (record.mR5G6B5)
        return PixelFormat_RGB565;
    if (record.mA8R8G8B8)
        return PixelFormat_RGBA8888;
    if (record.mA1R5G5B5)
        return PixelFormat_RGBA5551;
    return PixelFormat_Default;
}

// Splits at commas, blanks, carriage returns, line feeds and tabs; empty pieces are dropped.
std::vector<std::string> SplitTags(const std::string& tags)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < tags.size())
    {
        // The minimum turns "no separator found" into the end of the text, so the last piece is
        // kept. For "a, b" the steps are: "a" ends at 1, the blank at 2 gives an empty piece that
        // is dropped, and "b" runs from 3 to 4.
        const size_t end = std::min(tags.find_first_of(", \r\n\t", start), tags.size());
        if (end > start)
            pieces.push_back(tags.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The full path of the first bundle file that the base with one of the kind's extensions names;
// images and atlases also try base + "_" + extension and "_" + base + extension.
std::string FindWithExtension(ResourceHost& host, int32_t kind, const std::string& base)
{
    if (kind == ResType_Image || kind == ResType_Atlas)
    {
        for (const char* ext : kImageExtensions)
        {
            // All three spellings are tried with one extension before the next extension: base "a"
            // gives "a.tex", "a_.tex" and "_a.tex" before "a.png".
            for (const std::string& candidate : {base + ext, base + "_" + ext, "_" + base + ext})
            {
                std::string found = host.GetResourceDir(candidate);
                if (!found.empty())
                    return found;
            }
        }
        return {};
    }
    // For a kind that is neither sound nor font the list stays empty, so the search ends with "".
    std::vector<const char*> extensions;
    if (kind == ResType_Sound)
        extensions.assign(std::begin(kSoundExtensions), std::end(kSoundExtensions));
    else if (kind == ResType_Font)
        extensions.assign(std::begin(kFontExtensions), std::end(kFontExtensions));
    for (const char* ext : extensions)
    {
        std::string found = host.GetResourceDir(base + ext);
        if (!found.empty())
            return found;
    }
    return {};
}

} // namespace

// The type decides which member tells the state, and checking it first is what makes each cast
// valid. Types without a case count as loaded, so step-by-step loading passes over them.
bool ResourceManager::IsLoaded(const BaseRes* record)
{
    switch (record->mType)
    {
    case ResType_Image:
    case ResType_Atlas:
        return static_cast<DDImage*>(static_cast<const ImageRes*>(record)->mImage) != nullptr;
    case ResType_Sound:
        return static_cast<const SoundRes*>(record)->mSoundId != -1;
    case ResType_Font:
        return static_cast<const FontRes*>(record)->mFont != nullptr;
    default:
        return true;
    }
}

void ResourceManager::StartLoadResources(const std::string& group)
{
    mErrorText.clear();
    mHadError = false;
    mCurResGroup = group;
    // An unknown group gets an empty list here, so the cursor is still valid and loading simply
    // ends at once. Map nodes do not move, so the pointer holds while other groups are added.
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupListItr = mCurResGroupList->begin();
}

std::vector<PictureFile> ResourceManager::GetUnloadedImageFiles(const std::string& group)
{
    std::vector<PictureFile> files;
    // Looked up with find, unlike in StartLoadResources, so that asking about an unknown group
    // does not create it. The loading cursor is not touched.
    const auto found = mResGroupMap.find(group);
    if (found == mResGroupMap.end() || mHost == nullptr)
        return files;
    for (const BaseRes* record : found->second)
    {
        if (record->mFromProgram || (record->mType != ResType_Image && record->mType != ResType_Atlas) ||
            IsLoaded(record))
            continue;
        const auto* image = static_cast<const ImageRes*>(record);
        // Path, pixel format and alpha colour are formed just as DoLoadImage forms them, so the
        // two must change together. An empty path is skipped here but is an error there.
        if (!image->mPath.empty())
            files.push_back(PictureFile{mHost->GetResourceDir() + image->mPath, ChoosePixelFormat(*image),
                                        image->mAlphaColor});
    }
    return files;
}

bool ResourceManager::LoadNextResource()
{
    // After a failure every further step answers false until StartLoadResources clears the error.
    if (mHadError || mCurResGroupList == nullptr)
        return false;
    while (mCurResGroupListItr != mCurResGroupList->end())
    {
        // The cursor moves on before the record is tried, so the next call starts at the one after
        // it whatever happens here.
        BaseRes* record = *mCurResGroupListItr++;
        if (record->mFromProgram || record->mType < ResType_Image || record->mType > ResType_Atlas ||
            IsLoaded(record))
            continue;
        switch (record->mType)
        {
        case ResType_Sound:
            return DoLoadSound(static_cast<SoundRes*>(record));
        case ResType_Font:
            return DoLoadFont(static_cast<FontRes*>(record));
        // Only images and atlases get here: IsLoaded answers true for types it does not know, so
        // those were skipped above.
        default:
            return DoLoadImage(static_cast<ImageRes*>(record));
        }
    }
    return false;
}

bool ResourceManager::LoadResources(const std::string& group)
{
    mErrorText.clear();
    mHadError = false;
    StartLoadResources(group);
    while (LoadNextResource())
    {
    }
    // Done before the error check, so input is let through after a failed load too.
    if (mHost != nullptr)
        mHost->SetUpdateAllowInputTimeStamp();
    // Resources loaded before the failure stay loaded, and a second attempt skips them through
    // IsLoaded.
    if (mHadError)
        return false;
    SetGroupAsLoaded(group);
    return true;
}

bool ResourceManager::DoLoadImage(ImageRes* record)
{
    if (record->mPath.empty())
        return Fail("Image has no path: " + record->mId);
    if (mHost == nullptr)
        return Fail("Failed to load image: " + record->mPath);
    // The compose colour is a global, so it is set for this one call and put back before any
    // return; otherwise it would carry over to later images.
    ImageLib::gAlphaComposeColor = record->mAlphaColor;
    SharedImageRef ref = mHost->GetSharedImage(mHost->GetResourceDir() + record->mPath,
                                               ChoosePixelFormat(*record), record->mVariant, nullptr);
    ImageLib::gAlphaComposeColor = kDefaultAlphaComposeColor;
    DDImage* image = ref;
    if (image == nullptr)
        return Fail("Failed to load image: " + record->mPath);
    record->mImage = ref;
    if (record->mAnimInfo.mAnimType != 0)
    {
        // The image holds its AnimInfo by raw pointer, so the old one is deleted before a copy
        // takes its place. The copy keeps the image independent of the record.
        delete image->mAnimInfo;
        image->mAnimInfo = new AnimInfo(record->mAnimInfo);
    }
    image->mNumRows = record->mRows;
    image->mNumCols = record->mCols;
    ResourceLoadedHook(record);
    return true;
}

bool ResourceManager::DoLoadSound(SoundRes* record)
{
    SoundManager* sounds = GetSoundManager();
    const int slot = sounds != nullptr ? sounds->GetFreeSoundId() : -1;
    // Past this test the host is known to exist, because GetSoundManager answers null without one;
    // the calls on mHost below rely on that.
    if (slot < 0)
        return Fail("Out of free sound ids");
    if (!sounds->LoadSound(unsigned(slot), mHost->GetResourceDir() + record->mPath))
        return Fail("Failed to load sound: " + record->mPath);
    // A negative volume or a pan of 0 leaves the slot's own setting alone.
    if (record->mVolume >= 0)
        sounds->SetBaseVolume(unsigned(slot), record->mVolume);
    if (record->mPan != 0)
        sounds->SetBasePan(unsigned(slot), record->mPan);
    // Stored only after success, so a failed load leaves the record unloaded. DeleteResource needs
    // both values to give the slot back.
    record->mSoundManager = sounds;
    record->mSoundId = slot;
    ResourceLoadedHook(record);
    return true;
}

// The font comes from one of three sources: a separate image plus a description file, a copy of
// another record's font, or the description file alone. It stays in a local pointer until it has
// passed the checks, so a failure leaves mFont as it was.
bool ResourceManager::DoLoadFont(FontRes* record)
{
    if (record->mSysFont)
        return Fail("SysFont not supported");
    if (mHost == nullptr)
        return Fail("Failed to load font: " + record->mPath);
    std::unique_ptr<Font> font;
    if (!record->mImagePath.empty())
    {
        std::unique_ptr<Image> image(mHost->GetImage(record->mImagePath, true));
        if (image == nullptr)
            return Fail("Failed to load image: " + record->mImagePath);
        // The record keeps the image because the font receives only a raw pointer to it.
        record->mImage = std::move(image);
        font = std::make_unique<ImageFont>(record->mImage.get(), mHost->GetResourceDir() + record->mPath);
    }
    else if (StartsWith(record->mPath, kRefPrefix))
    {
        const std::string refId = record->mPath.substr(std::strlen(kRefPrefix));
        // An unknown id, a font not loaded yet and a font of another class all end as null here.
        // The referenced font must therefore be loaded first; "!ref:TITLE" looks for "TITLE".
        const ImageFont* original = dynamic_cast<const ImageFont*>(GetFont(refId));
        if (original == nullptr)
            return Fail("Ref font not found: " + refId);
        font.reset(original->Duplicate());
    }
    else
        font = std::make_unique<ImageFont>(mApp, mHost->GetResourceDir() + record->mPath);

    if (ImageFont* imageFont = dynamic_cast<ImageFont*>(font.get()))
    {
        if (imageFont->mFontData == nullptr || !imageFont->mFontData->mInitialized)
            return Fail("Failed to load font: " + record->mPath);
        const std::vector<std::string> tags = SplitTags(record->mTags);
        for (const std::string& tag : tags)
            imageFont->AddTag(tag);
        if (!tags.empty())
            imageFont->Prepare();
    }
    record->mFont = std::move(font);
    ResourceLoadedHook(record);
    return true;
}

int ResourceManager::GetNumResources(const std::string& group, const ResMap& table) const
{
    // Without a group the whole table counts, records from the program included; with one they are
    // left out, and the group name must match exactly.
    if (group.empty())
        return int(table.size());
    return int(std::count_if(table.begin(), table.end(),
                             [&group](const auto& pair)
                             { return pair.second->mResGroup == group && !pair.second->mFromProgram; }));
}

int ResourceManager::GetNumResources(const std::string& group) const
{
    // Atlas entries are part of the sum although LoadNextResource never takes a step for them.
    return GetNumImages(group) + GetNumSounds(group) + GetNumFonts(group) + GetNumAtlas(group) +
           GetNumAtlasEntry(group);
}

bool ResourceManager::ResolveResPath(BaseRes* record)
{
    // A copy is kept because mPath may be overwritten below, while the error text has to name the
    // path as it was given.
    const std::string given = record->mPath;
    if (given.empty())
        return false;
    // A reference names another font record, not a file, so it is left for DoLoadFont to resolve.
    if (StartsWith(given, kRefPrefix))
        return true;
    // Like an empty path, this answers false without recording an error.
    if (StartsWith(given, kSysPrefix))
        return false;
    if (mHost == nullptr)
        return Fail("File not found: " + given);

    const size_t dot = given.rfind('.');
    const size_t back = given.rfind('\\');
    const size_t slash = given.rfind('/');
    size_t separator = std::string::npos;
    if (back != std::string::npos && slash != std::string::npos)
        separator = std::min(back, slash);
    else
        separator = back != std::string::npos ? back : slash;
    // A dot before the separator belongs to a folder: in "fonts.v2/title" the dot is at 5 and the
    // slash at 8, so there is no extension. The npos test is needed because npos is the largest
    // value, and "title.png" would otherwise fail the comparison.
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || separator < dot);
    const std::string base = hasExtension ? given.substr(0, dot) : given;

    // A path with an extension is looked up only as it stands, and becomes "" when the bundle
    // lacks it, which fails the folder test below.
    if (hasExtension)
        record->mPath = mHost->GetResourceDir(given);
    else if (std::string found = FindWithExtension(*mHost, record->mType, base); !found.empty())
        record->mPath = found;

    // Only a path inside the resource folder becomes relative to it; anything else was not found.
    const std::string folder = mHost->GetResourceDir();
    if (record->mPath.size() > folder.size() && record->mPath.compare(0, folder.size(), folder) == 0)
    {
        // With the folder "/app/res/", "/app/res/img/a.png" becomes "img/a.png".
        record->mPath.erase(0, folder.size());
        return true;
    }
    return Fail("File not found: " + given);
}

} // namespace Veze
