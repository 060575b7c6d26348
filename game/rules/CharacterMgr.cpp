// The characters table, its lookups and the manager's record in saved games.
#include "game/rules/CharacterMgr.h"

#include "framework/app/AppServices.h"
#include "framework/app/VezeAppBase.h"
#include "framework/data/DataSync.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/StringUtil.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"

namespace Veze
{

namespace
{

// Holds the character table and the index of the character in play, and answers lookups by id or
// name. GetCharacterInfo and the text lookups built on it refuse an id outside the table, while
// SetCurCharacter and GetCharacterInfoSafe wrap it by the table's size. The lookups hand out
// pointers and references into the table, so these stop being valid once it is cleared or grows.
// The table has to be filled before SyncState reads a record, because the index read is wrapped
// against it.
const std::wstring kEmptyString;

} // namespace

CharacterImage* CharacterInfo::GetCurImage()
{
    if (mCurImage < 0 || static_cast<size_t>(mCurImage) >= mImages.size())
        return nullptr;
    return &mImages[static_cast<size_t>(mCurImage)];
}

CharacterMgr::CharacterMgr(AppServices* app) : mImageMgr(new ImageMgr(app)), mApp(app)
{
    // DrawBack compares this value with the present orientation and calls CreateShooterImage when
    // they differ.
    mShooterOrientation = CurrentOrientation();
}

CharacterInfo CharacterMgr::DefaultCharacter() const
{
    return CharacterInfo(mApp != nullptr ? mApp->GetLocalizedString(63, L"Name") : L"Name");
}

int CharacterMgr::CurrentOrientation() const
{
    return mApp != nullptr ? mApp->GetOrientation() : 0;
}

CharacterMgr::~CharacterMgr()
{
    delete mImageMgr;
    delete mShooterImage;
}

void CharacterMgr::Load()
{
    ReadConfig(GetResourceDir("characters/" + VezeAppBase::mResPathPrefix + "characters.cfg"));
}

void CharacterMgr::InitDefault()
{
    Clear(true);
    mCharacters.push_back(DefaultCharacter());
    mCharacters.back().mPos[0] = 320;
    mCharacters.back().mPos[1] = 40;
}

void CharacterMgr::Clear(bool all)
{
    mPowerBlinkTime = 0;
    mCountBlinkTime = 0;
    // -2 stands for "no count seen yet". CalcPowerupActive takes over the next count without a
    // blink when it finds -2; -1 would not do, as it is a real result meaning that no count
    // applies.
    mShownCount[0] = -2;
    mShownCount[1] = -2;
    mYinYangEye = false;
    mYinYangFade = 0;
    mHasComputerLook = false;
    if (all)
    {
        // The characters' frames point into the image cache and the buffers of mDeleteItems, so
        // all three are emptied together.
        mImageMgr->Clear();
        mCharacters.clear();
        mDeleteItems.clear();
    }
}

void CharacterMgr::SetCurCharacter(int id)
{
    if (mCharacters.empty())
        return;
    // The tick count restarts even when the same character is set again; the pupils jump to their
    // targets just on a real change.
    mTicks = 0;
    const int previous = mCurCharacter;
    mCurCharacter = IntMod(id, static_cast<int>(mCharacters.size()));
    if (mCurCharacter != previous)
        CalcEyePos(true);
}

CharacterInfo* CharacterMgr::GetCharacterInfo(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= mCharacters.size())
        return nullptr;
    return &mCharacters[static_cast<size_t>(id)];
}

CharacterInfo* CharacterMgr::GetCharacterInfoSafe(int id)
{
    return &mCharacters[static_cast<size_t>(IntMod(id, static_cast<int>(mCharacters.size())))];
}

const std::wstring& CharacterMgr::GetCharacterName(int id)
{
    const CharacterInfo* info = GetCharacterInfo(id);
    return info != nullptr ? info->mName : kEmptyString;
}

const std::wstring& CharacterMgr::GetCharacterDesc(int id)
{
    const CharacterInfo* info = GetCharacterInfo(id);
    return info != nullptr ? info->mDesc : kEmptyString;
}

const std::wstring& CharacterMgr::GetCharacterTip(int id, unsigned long n)
{
    const CharacterInfo* info = GetCharacterInfo(id);
    // The test for an empty list also keeps the modulo below from dividing by zero.
    if (info == nullptr || info->mTips.empty())
        return kEmptyString;
    return info->mTips[n % info->mTips.size()];
}

int CharacterMgr::GetCharacterIdByName(const std::wstring& name) const
{
    for (size_t id = 0; id < mCharacters.size(); ++id)
    {
        if (wcsicmp(mCharacters[id].mName.c_str(), name.c_str()) == 0)
            return static_cast<int>(id);
    }
    return -1;
}

void CharacterMgr::SyncState(DataSync& sync)
{
    sync.SyncLong(mCurCharacter);
    // The order of the calls is the layout of the record, so a new field needs its own version
    // test. Records before 39 carry no blink times, and the blinks are then switched off.
    if (sync.GetVersion() >= 39)
    {
        sync.SyncLong(mPowerBlinkTime);
        sync.SyncLong(mCountBlinkTime);
    }
    else
    {
        mPowerBlinkTime = 0;
        mCountBlinkTime = 0;
    }
    if (sync.GetVersion() >= 48)
    {
        sync.SyncBoolBit(mYinYangEye);
        sync.EndBit();
    }
    if (sync.GetVersion() >= 86)
        sync.SyncLong(mShooterOrientation);
    if (sync.GetReader() != nullptr)
    {
        // The fade is not in the record. It is set to the end that matches the flag, so a loaded
        // game shows no half-finished fade.
        mYinYangFade = mYinYangEye ? 1.0f : 0.0f;
        mShownCount[0] = -2;
        mShownCount[1] = -2;
        SetCurCharacter(mCurCharacter);
    }
}

} // namespace Veze
