// The records the SDK's predecessor archived in its files, under the predecessor's class names,
// and the loader of its user record. The SDK only reads these files (they are never written).
// Each record decodes from keyed archives; those the predecessor also kept in sequential ones
// decode from those too, with the same values in the same order. Four classes encode themselves
// as they decode (`KRUVCacheEntry`, `GameInfo`, `IdentityAvatarGallery`, `IAMessage`); the others
// encode nothing. The stored password is skipped, never held.
#pragma once

#include "sdk/legacy/ArchiveCoding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Dudeza
{

using LegacyText = std::optional<std::string>;
using LegacyDate = std::optional<KeyedArchiveDate>;

class KRUVCacheEntry : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "KRUVCacheEntry"; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    // "TimeStamp(<date>) Data(<data>)".
    std::string description() const override;

    LegacyDate mUpdateTimeStamp;
    KeyedArchiveValuePtr mData;
};

class IdentityUserProfile : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "IdentityUserProfile"; }

    LegacyText qvmobileUserId;
    LegacyText kastrelId;
    int32_t gender = 2;
    LegacyText first_name;
    LegacyText last_name;
    LegacyText mobileNumber;
    int32_t useRealnameAsDisplayname = 0;
};

class IdentityAvatar : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "IdentityAvatar"; }

    int32_t avatarId = 0;
    int32_t order = 0;
    LegacyText imageUrl;
    LegacyText imageUrlMedium;
    LegacyText imageUrlLarge;
    bool isRecent = false;
    LegacyText statusName;
    int32_t statusId = 0;
    LegacyText typeName;
    int32_t typeId = 0;
    int32_t galleryId = 0;
    LegacyText galleryName;
};

class IdentityAvatarGallery : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "IdentityAvatarGallery"; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;

    int32_t galleryId = 0;
    LegacyText galleryName;
    LegacyText galleryText;
    LegacyText statusName;
    int32_t statusId = 0;
    LegacyDate lastUpdateTime;
    KeyedArchiveValuePtr avatars;
};

class SocialUser : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "SocialUser"; }

    LegacyText displayname;
    LegacyText username;
    LegacyText first_name;
    LegacyText last_name;
    LegacyText qvmobileUserId;
    LegacyText kastrelId = std::string();
    LegacyText lastHardwareId;
    LegacyText facebookId;
    LegacyText feskerApplicationUserId;
    LegacyText feskerUserId;
    LegacyText email;
    LegacyText mobileNumber;
    int32_t gender = 2;
    std::shared_ptr<IdentityAvatar> avatar;
    std::shared_ptr<IdentityUserProfile> profile;
    KeyedArchiveValuePtr gamesOwned;
    int32_t is_app_user = 0;
    int32_t is_friend = 0;
    LegacyDate lastLogin;
    int32_t score = 0;
    int32_t rank = 0;
    LegacyText metaData;
    LegacyText personaId;
};

class GameInfo : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "GameInfo"; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    // "GameInfo sellId(<sell id>) bundleId(<bundle id>) title(<title>)".
    std::string description() const override;

    int32_t m_sellId = 0;
    int32_t m_zuplexDMGId = 0;
    int32_t m_productId = 0;
    LegacyText m_bundleId;
    LegacyText m_bundleIdentifier;
    LegacyText m_title;
    LegacyText m_imageUrl;
    LegacyText m_gameUrl;
    LegacyText m_storeUrl;
    bool m_isChallengeable = false;
};

class IAMessage : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "IAMessage"; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;

    KeyedArchiveValuePtr mID;
    LegacyText mTitle;
    LegacyText mMessage;
    LegacyText mURL;
    LegacyText mBut1Title;
    LegacyText mBut2Title;
    LegacyText mBut3Title;
};

class CoreUserInfo : public KeyedArchiveRecord
{
public:
    const char* className() const override { return "CoreUserInfo"; }

    int32_t m_iHWID = 0;
    int32_t m_iAppProdId = 0;
    int32_t m_iAppSellId = 0;
    int32_t m_iDMGId = 0;
    bool m_bMarketOpt = false;
    bool m_bUserRegistered = false;
    LegacyText m_QVUID;
    LegacyText m_BundleId;
    LegacyText m_Email;
    // The archived password is never read into memory.
    LegacyText m_DOB;
    LegacyText m_LangCode;
    LegacyText m_AppVersion;
    LegacyText m_DeviceToken;
    LegacyDate m_ItemsLastUpdatedTime;
    LegacyDate m_ListLastUpdatedTime;
    LegacyText m_UserName;
    LegacyText m_Country;
    KeyedArchiveValuePtr m_TrackingData;
    KeyedArchiveValuePtr m_EventsCounter;
    bool m_bAppLoggingDisabled = false;
    bool m_bUserLoggingDisabled = false;
    KeyedArchiveValuePtr m_DisabledEvents;
    KeyedArchiveValuePtr m_Messages;
    KeyedArchiveValuePtr m_ExcludedMessageIds;
    LegacyText m_FeskerGameCode;
    LegacyText m_FacebookAppId;
    LegacyText m_DeviceId;
    LegacyText m_QVUIDAtNoUdidUpdate;
    LegacyText m_AgeGateDateOfBirthYearMonth;
};

class KRUVDataObjects
{
public:
    // The predecessor's record classes, by their names.
    static const KeyedArchiveClasses& archiveClasses();
    // The user record of the predecessor's "mtxprods" file in the documents folder: the first
    // element of its archived list when that is a `CoreUserInfo`; else nothing.
    static std::shared_ptr<CoreUserInfo> loadMtxUserInfo();
};

} // namespace Dudeza
