// The resource manager's records: one per image, sound, font, atlas and atlas entry, each with
// its id, group and path and what its kind needs to load and to be looked up. A record keeps
// its loaded resource until DeleteResource gives it back; its destructor does not release it.
#pragma once

#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/SharedImageRef.h"
#include "framework/util/StringUtil.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class AtlasImageRes;
class SoundManager;

enum ResType : int32_t
{
    ResType_Image = 0,
    ResType_Sound = 1,
    ResType_Font = 2,
    ResType_Atlas = 3,
    ResType_AtlasImage = 4,
};

class BaseRes
{
public:
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;
    virtual ~BaseRes() = default;
    // Releases what the record has loaded; the record stays.
    virtual void DeleteResource() {}

    int32_t mType;
    std::string mId;
    std::string mResGroup;
    std::string mPath;
    std::map<VezeString, VezeString> mXMLAttributes;
    bool mFromProgram = false;

protected:
    explicit BaseRes(int32_t type) : mType(type) {}
};

class ImageRes : public BaseRes
{
public:
    ImageRes() : BaseRes(ResType_Image) {}
    void DeleteResource() override { mImage.Release(); }

    SharedImageRef mImage;
    std::string mAlphaImage;
    std::string mAlphaGridImage;
    std::string mVariant;
    bool mUseAlpha = false;
    bool mAllowPalette = false;
    bool mA4R4G4B4 = false;
    bool mA8R8G8B8 = false;
    bool mR5G6B5 = false;
    bool mA1R5G5B5 = false;
    bool mDDSurface = false;
    bool mNoBits = false;
    bool mMinSubdivide = false;
    // The cel grid: none in a new record; the readers that make records set it and refuse fewer
    // than one row or column.
    int32_t mRows = 0;
    int32_t mCols = 0;
    uint32_t mAlphaColor = 0;
    AnimInfo mAnimInfo;

protected:
    explicit ImageRes(int32_t type) : BaseRes(type) {}
};

class AtlasRes : public ImageRes
{
public:
    AtlasRes() : ImageRes(ResType_Atlas) {}

    std::list<AtlasImageRes*> mEntries; // not owned
};

class SoundRes : public BaseRes
{
public:
    // The sound manager frees the slot of a loaded sound; without one nothing is freed.
    explicit SoundRes(SoundManager* soundManager = nullptr)
        : BaseRes(ResType_Sound), mSoundManager(soundManager)
    {
    }
    void DeleteResource() override;

    int32_t mSoundId = -1;
    double mVolume = -1.0;
    int32_t mPan = 0;
    SoundManager* mSoundManager; // not owned
};

class FontRes : public BaseRes
{
public:
    FontRes();
    ~FontRes() override;
    void DeleteResource() override;

    std::unique_ptr<Font> mFont;
    std::unique_ptr<Image> mImage;
    std::string mImagePath;
    std::string mTags;
    bool mSysFont = false;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mShadow = false;
    int32_t mSize = 0;
};

class AtlasRes;

class AtlasImageRes : public BaseRes
{
public:
    AtlasImageRes() : BaseRes(ResType_AtlasImage) {}

    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mRows = 1;
    int32_t mCols = 1;
    int32_t mAnimType = 0;
    int32_t mFrameDelay = 1;
    int32_t mBeginDelay = 0;
    int32_t mEndDelay = 0;
    std::vector<int32_t> mPerFrameDelay;
    std::vector<int32_t> mFrameMap;
    AtlasRes* mAtlas = nullptr; // not owned
};

} // namespace Veze
