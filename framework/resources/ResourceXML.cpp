// Reading of XML resource descriptions: sections of image, sound, font and atlas elements with
// their defaults, the attributes every record shares, and the attributes of each kind.
#include "framework/resources/ResourceManager.h"

#include "framework/data/XMLElement.h"
#include "framework/data/XMLParser.h"
#include "framework/resources/ResourceHost.h"
#include "framework/util/PathUtil.h"

#include <algorithm>
#include <cwchar>

namespace Veze
{
namespace
{

// Turns a section of XML elements into resource records held in one table per kind. ParseResources
// pulls elements from mXMLParser and hands each to the parser of its kind, which gets its record
// from CreateRecord and then fills in the attributes of that kind. ParseCommonResource, called by
// CreateRecord, builds path and id and registers the record in the table and the current group.
// Defaults set by SetDefaults apply to the elements after it, and mCurrentAtlas ties atlas entries
// to the atlas being read. A false result from a record parser ends the section.
const VezeString* FindAttribute(const XMLElement& element, const wchar_t* name)
{
    auto found = element.mAttributes.find(name);
    return found != element.mAttributes.end() ? &found->second : nullptr;
}

// Tests presence alone, so a flag written as bold="false" still counts as set.
bool HasAttribute(const XMLElement& element, const wchar_t* name)
{
    return FindAttribute(element, name) != nullptr;
}

// Reading stops at the first character that cannot continue the number, so "12px" gives 12, and
// text without a leading number gives 0 instead of an error.
int ReadDecimal(const VezeString& text)
{
    return int(std::wcstol(text.c_str(), nullptr, 10));
}

// The attribute as a decimal, or the fallback when it is absent.
int ReadDecimal(const XMLElement& element, const wchar_t* name, int fallback)
{
    const VezeString* value = FindAttribute(element, name);
    return value != nullptr ? ReadDecimal(*value) : fallback;
}

std::string ReadText(const XMLElement& element, const wchar_t* name)
{
    const VezeString* value = FindAttribute(element, name);
    return value != nullptr ? WStringToString(*value) : std::string();
}

// Animation type of the "anim" keyword; false for a value that is none of the four.
bool ReadAnimType(const XMLElement& element, int32_t* type)
{
    *type = 0;
    const VezeString* value = FindAttribute(element, L"anim");
    if (value == nullptr)
        return true;
    const std::pair<const wchar_t*, int32_t> keywords[] = {{L"none", AnimInfo::AnimType_None},
                                                           {L"once", AnimInfo::AnimType_Once},
                                                           {L"loop", AnimInfo::AnimType_Loop},
                                                           {L"pingpong", AnimInfo::AnimType_PingPong}};
    for (const auto& [keyword, code] : keywords)
    {
        if (wcsicmp(value->c_str(), keyword) == 0)
        {
            *type = code;
            return true;
        }
    }
    return false;
}

std::string RemoveOneTrailingSlash(const std::string& text)
{
    return !text.empty() && text.back() == '/' ? text.substr(0, text.size() - 1) : text;
}

} // namespace

// Fills the list from comma-separated decimals: "10,20,30" is read from offsets 0, 3 and 6, with
// wcstol stopping at each comma by itself. Old contents are dropped, and the list ends up with at
// least one value: empty text gives a single 0, and "5," gives 5 and 0.
void ReadIntVector(const VezeString& text, std::vector<int>& values)
{
    values.clear();
    size_t position = 0;
    while (true)
    {
        values.push_back(int(std::wcstol(text.c_str() + position, nullptr, 10)));
        const size_t comma = text.find(L',', position);
        if (comma == VezeString::npos)
            return;
        position = comma + 1;
    }
}

// Registers the record and, on success, passes its ownership to the table. On failure the caller
// still owns it, and mLastWasRedefinition tells a duplicate id from a missing path.
bool ResourceManager::ParseCommonResource(XMLElement& element, BaseRes* record, ResMap& table, bool withPath)
{
    mLastWasRedefinition = false;
    if (withPath)
    {
        const VezeString* value = FindAttribute(element, L"path");
        if (value == nullptr || value->empty())
            return Fail("No path specified.");
        record->mXMLAttributes = element.mAttributes;
        record->mFromProgram = false;
        // A path starting with '!' is stored unchanged, without the default path. With the default
        // path "images/", "logo" becomes "images/logo" while "!program" stays as written.
        if ((*value)[0] == L'!')
        {
            record->mPath = WStringToString(*value);
            record->mFromProgram = *value == L"!program";
        }
        else
            record->mPath = mDefaultPath + WStringToString(*value);
    }
    // The prefix goes before ids given in the element and before those derived from the path,
    // which is why mPath has to be set first.
    std::string id = mDefaultIdPrefix;
    if (const VezeString* value = FindAttribute(element, L"id"))
        id += WStringToString(*value);
    else
        id += GetFileName(record->mPath, true);
    record->mResGroup = mCurResGroup;
    record->mId = id;
    // try_emplace leaves an existing entry untouched, so a duplicate id cannot replace the earlier
    // record.
    auto [it, inserted] = table.try_emplace(id);
    if (!inserted)
    {
        mLastWasRedefinition = true;
        return Fail("Resource already defined.");
    }
    it->second.reset(record);
    if (mCurResGroupList == nullptr)
    {
        mCurResGroupList = &mResGroupMap[mCurResGroup];
        mCurResGroupListItr = mCurResGroupList->end();
    }
    mCurResGroupList->push_back(record);
    return true;
}

// Returns a record that the table owns, so callers must not delete it. A duplicate id yields the
// earlier record when mAllowRedefinition is set, and null otherwise, with the error left in place.
// The caller then reads the kind's own attributes into whichever record it got.
template <typename Record>
Record* ResourceManager::CreateRecord(XMLElement& element, ResMap& table, bool withPath)
{
    std::unique_ptr<Record> record;
    if constexpr (std::is_same_v<Record, SoundRes>)
        record = std::make_unique<Record>(GetSoundManager());
    else
        record = std::make_unique<Record>();
    if (ParseCommonResource(element, record.get(), table, withPath))
        return record.release();
    if (!mLastWasRedefinition || !mAllowRedefinition)
        return nullptr;
    // The redefinition updates the earlier record of the id.
    auto found = table.find(record->mId);
    Record* earlier = found != table.end() ? dynamic_cast<Record*>(found->second.get()) : nullptr;
    if (earlier == nullptr)
        return nullptr;
    // The duplicate was reported through Fail, so the error state is cleared once the redefinition
    // is accepted.
    mErrorText.clear();
    mHadError = false;
    earlier->mPath = record->mPath;
    earlier->mXMLAttributes = record->mXMLAttributes;
    return earlier;
}

bool ResourceManager::ParseSoundResource(XMLElement& element)
{
    SoundRes* record = CreateRecord<SoundRes>(element, mSoundMap, true);
    if (record == nullptr)
        return false;
    ResolveResPath(record);
    // The resets matter for a redefinition, whose reused record still holds earlier values. A
    // volume or pan that is missing or does not parse keeps -1.0 or 0.
    record->mSoundId = -1;
    record->mVolume = -1.0;
    record->mPan = 0;
    if (const VezeString* value = FindAttribute(element, L"volume"))
        std::swscanf(value->c_str(), L"%lf", &record->mVolume);
    if (const VezeString* value = FindAttribute(element, L"pan"))
        std::swscanf(value->c_str(), L"%d", &record->mPan);
    return true;
}

bool ResourceManager::ParseImageResource(XMLElement& element)
{
    ImageRes* record = CreateRecord<ImageRes>(element, mImageMap, true);
    if (record == nullptr)
        return false;
    ResolveResPath(record);
    return ParseImageResourceAttribs(element, record);
}

// Serves both images and atlases. Some fields, such as the format flags and mVariant, are left
// alone when their attribute is missing, so a redefined record keeps its earlier values there.
bool ResourceManager::ParseImageResourceAttribs(XMLElement& element, ImageRes* record)
{
    record->mAllowPalette = !HasAttribute(element, L"nopal");
    record->mDDSurface = HasAttribute(element, L"ddsurface");
    record->mNoBits = HasAttribute(element, L"nobits");
    // nobits wins outright; otherwise nobits3d applies with 3D acceleration and nobits2d without
    // it. A null host counts as not accelerated, so nobits2d then sets the flag and nobits3d does
    // not.
    if (!record->mNoBits && HasAttribute(element, L"nobits3d"))
        record->mNoBits = mHost != nullptr && mHost->Is3DAccelerated();
    if (!record->mNoBits && HasAttribute(element, L"nobits2d"))
        record->mNoBits = mHost == nullptr || !mHost->Is3DAccelerated();
    record->mUseAlpha = !HasAttribute(element, L"noalpha");
    if (const VezeString* format = FindAttribute(element, L"format"))
    {
        // The four flags are written together, so at most one is set and an unknown format name
        // clears them all.
        record->mA4R4G4B4 = wcsicmp(format->c_str(), L"a4r4g4b4") == 0;
        record->mA8R8G8B8 = wcsicmp(format->c_str(), L"a8r8g8b8") == 0;
        record->mR5G6B5 = wcsicmp(format->c_str(), L"r5g6b5") == 0;
        record->mA1R5G5B5 = wcsicmp(format->c_str(), L"a1r5g5b5") == 0;
    }
    if (const VezeString* value = FindAttribute(element, L"properties"))
        record->mMinSubdivide = wcsicmp(value->c_str(), L"minsubdivide") == 0;
    if (HasAttribute(element, L"alphaimage"))
        record->mAlphaImage = mDefaultPath + ReadText(element, L"alphaimage");
    record->mAlphaColor = 0x00FFFFFF;
    if (const VezeString* value = FindAttribute(element, L"alphacolor"))
    {
        unsigned long color = 0;
        if (std::swscanf(value->c_str(), L"%lx", &color) == 1)
            record->mAlphaColor = uint32_t(color);
    }
    if (HasAttribute(element, L"variant"))
        record->mVariant = ReadText(element, L"variant");
    if (HasAttribute(element, L"alphagrid"))
        record->mAlphaGridImage = mDefaultPath + ReadText(element, L"alphagrid");
    // One cel is the default. Text without a number reads as 0 and so fails the check below.
    record->mRows = ReadDecimal(element, L"rows", 1);
    record->mCols = ReadDecimal(element, L"cols", 1);
    // A picture is split into its cels by these.
    if (record->mRows < 1 || record->mCols < 1)
        return Fail("Image rows and cols must be at least 1.");

    AnimInfo& anim = record->mAnimInfo;
    if (!ReadAnimType(element, &anim.mAnimType))
        return Fail("Invalid animation type.");
    if (anim.mAnimType != AnimInfo::AnimType_None)
    {
        // For a strip the longer side is its cel count: 1 row by 8 columns gives 8.
        const int cels = std::max(record->mRows, record->mCols);
        anim.mFrameDelay = ReadDecimal(element, L"framedelay", anim.mFrameDelay);
        const int beginDelay = ReadDecimal(element, L"begindelay", 0);
        const int endDelay = ReadDecimal(element, L"enddelay", 0);
        if (const VezeString* value = FindAttribute(element, L"perframedelay"))
            ReadIntVector(*value, anim.mPerFrameDelay);
        if (const VezeString* value = FindAttribute(element, L"framemap"))
            ReadIntVector(*value, anim.mFrameMap);
        anim.Compute(cels, beginDelay, endDelay);
    }
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement& element)
{
    FontRes* record = CreateRecord<FontRes>(element, mFontMap, true);
    if (record == nullptr)
        return false;
    ResolveResPath(record);
    record->mFont.reset();
    record->mImage.reset();
    if (HasAttribute(element, L"image"))
        record->mImagePath = ReadText(element, L"image");
    if (HasAttribute(element, L"tags"))
        record->mTags = ReadText(element, L"tags");
    // ParseCommonResource puts no default path before a '!' path, which lets the five-character
    // prefix be matched at the front; "!sys:Name" is cut to "Name". Other fonts return here, and
    // their size and style attributes are not read.
    if (record->mPath.compare(0, 5, "!sys:") != 0)
    {
        record->mSysFont = false;
        return true;
    }
    record->mSysFont = true;
    record->mPath.erase(0, 5);
    if (!HasAttribute(element, L"size"))
        return Fail("SysFont needs point size");
    record->mSize = ReadDecimal(element, L"size", 0);
    if (record->mSize < 1)
        return Fail("SysFont needs point size");
    record->mBold = HasAttribute(element, L"bold");
    record->mItalic = HasAttribute(element, L"italic");
    record->mShadow = HasAttribute(element, L"shadow");
    record->mUnderline = HasAttribute(element, L"underline");
    return true;
}

// Attributes that are absent leave the current defaults as they are. Atlas groups pass allowPath
// as false, since their entries are read without a path.
bool ResourceManager::ParseSetDefaults(XMLElement& element, bool allowPath)
{
    // Taking one slash off and adding it back makes "images" and "images/" both end up as
    // "images/", ready for a file name.
    if (allowPath && HasAttribute(element, L"path"))
        mDefaultPath = RemoveOneTrailingSlash(ReadText(element, L"path")) + "/";
    if (HasAttribute(element, L"idprefix"))
        mDefaultIdPrefix = RemoveOneTrailingSlash(ReadText(element, L"idprefix"));
    return true;
}

bool ResourceManager::ParseAtlasResource(XMLElement& element)
{
    AtlasRes* record = CreateRecord<AtlasRes>(element, mAtlasMap, true);
    if (record == nullptr)
        return false;
    ResolveResPath(record);
    // Must be set before the entries are read, as each one links itself to this atlas.
    mCurrentAtlas = record;
    return ParseImageResourceAttribs(element, record);
}

bool ResourceManager::ParseAtlasImageResource(XMLElement& element)
{
    // Entries have no path, so the path check is skipped and mXMLAttributes is not filled.
    AtlasImageRes* record = CreateRecord<AtlasImageRes>(element, mAtlasImageMap, false);
    if (record == nullptr)
        return false;
    const std::pair<const wchar_t*, int32_t*> required[] = {
        {L"x", &record->mX}, {L"y", &record->mY}, {L"width", &record->mWidth}, {L"height", &record->mHeight}};
    for (const auto& [name, field] : required)
    {
        const VezeString* value = FindAttribute(element, name);
        if (value == nullptr)
            return Fail("AtlasEntry needs a '" + WStringToString(name) + "' attribute.");
        *field = ReadDecimal(*value);
    }
    record->mRows = ReadDecimal(element, L"rows", 1);
    record->mCols = ReadDecimal(element, L"cols", 1);
    if (!ReadAnimType(element, &record->mAnimType))
        return Fail("Invalid animation type.");
    if (record->mAnimType != AnimInfo::AnimType_None)
    {
        record->mFrameDelay = ReadDecimal(element, L"framedelay", record->mFrameDelay);
        record->mBeginDelay = ReadDecimal(element, L"begindelay", record->mBeginDelay);
        record->mEndDelay = ReadDecimal(element, L"enddelay", record->mEndDelay);
        if (const VezeString* value = FindAttribute(element, L"perframedelay"))
            ReadIntVector(*value, record->mPerFrameDelay);
        if (const VezeString* value = FindAttribute(element, L"framemap"))
            ReadIntVector(*value, record->mFrameMap);
    }
    if (mCurrentAtlas == nullptr)
        return false;
    record->mAtlas = mCurrentAtlas;
    mCurrentAtlas->mEntries.push_back(record);
    return true;
}

// Reads the children of one section up to its end tag. The section's start tag must already have
// been consumed, because a token that is none of the known children is an error here.
bool ResourceManager::ParseResources()
{
    mDefaultPath.clear();
    XMLElement element;
    while (true)
    {
        element = XMLElement();
        if (mXMLParser == nullptr || !mXMLParser->NextElement(&element))
            return false;
        const std::string token = WStringToString(element.mToken);
        switch (element.mKind)
        {
        // Only the section's own end tag arrives here, since each branch below consumes the end
        // tag of its child.
        case XMLElement::KIND_END_TAG:
            mSavedIdPrefix.clear();
            return true;
        case XMLElement::KIND_TEXT:
            return Fail("Element Not Expected '" + token + "'");
        case XMLElement::KIND_START_TAG:
            break;
        default:
            continue;
        }

        if (token == "atlas")
        {
            if (!ParseAtlasResource(element))
                return false;
            if (!mXMLParser->NextElement(&element))
                return false;
            if (element.mKind == XMLElement::KIND_END_TAG)
                return Fail("Atlas should contain AtlasEntry elements.");
            while (true)
            {
                const std::string itemToken = WStringToString(element.mToken);
                if (itemToken == "atlas")
                {
                    if (element.mKind != XMLElement::KIND_END_TAG)
                        return Fail("Atlas end element not found.");
                    // SetDefaults inside the atlas may have changed the prefix, so the section's
                    // is put back: after "A_" outside and "B_" inside, later ids start with "A_"
                    // again.
                    mDefaultIdPrefix = mSavedIdPrefix;
                    mCurrentAtlas = nullptr;
                    break;
                }
                if (element.mKind != XMLElement::KIND_END_TAG)
                {
                    if (itemToken == "SetDefaults")
                        ParseSetDefaults(element, false);
                    else if (itemToken == "atlas-entry")
                    {
                        if (!ParseAtlasImageResource(element))
                            return false;
                    }
                    else
                        return Fail("Atlas group should only contain AtlasEntry and SetDefaults elements.");
                }
                element = XMLElement();
                if (!mXMLParser->NextElement(&element))
                    return false;
            }
            continue;
        }

        if (token == "image" || token == "sound" || token == "font")
        {
            const bool ok = token == "image"   ? ParseImageResource(element)
                            : token == "sound" ? ParseSoundResource(element)
                                               : ParseFontResource(element);
            if (!ok)
                return false;
        }
        else if (token == "SetDefaults")
        {
            ParseSetDefaults(element, true);
            mSavedIdPrefix = mDefaultIdPrefix;
        }
        else
            return Fail("Invalid Section '" + token + "'");
        // These elements must be empty: the next one has to be an end tag, or the section fails.
        element = XMLElement();
        if (!mXMLParser->NextElement(&element))
            return false;
        if (element.mKind != XMLElement::KIND_END_TAG)
            return Fail("Unexpected element found.");
    }
}

} // namespace Veze
