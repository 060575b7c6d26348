#include "sdk/legacy/KRUVDataObjects.h"

#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"

namespace Dudeza
{
namespace
{

LegacyText Text(KeyedArchiveDecoder& coder, const char* key)
{
    return ArchiveText(coder.decodeObjectForKey(key));
}

LegacyDate Date(KeyedArchiveDecoder& coder, const char* key)
{
    return ArchiveDate(coder.decodeObjectForKey(key));
}

template <class Record> std::shared_ptr<Record> Of(KeyedArchiveDecoder& coder, const char* key)
{
    const KeyedArchiveValuePtr value = coder.decodeObjectForKey(key);
    return value ? value->As<Record>() : nullptr;
}

std::shared_ptr<KeyedArchiveRecord> DecodeCacheEntry(KeyedArchiveDecoder& coder)
{
    auto entry = std::make_shared<KRUVCacheEntry>();
    entry->mUpdateTimeStamp = Date(coder, "updateTimeStamp");
    entry->mData = coder.decodeObjectForKey("data");
    return entry;
}

std::shared_ptr<KeyedArchiveRecord> DecodeUserProfile(KeyedArchiveDecoder& coder)
{
    auto profile = std::make_shared<IdentityUserProfile>();
    profile->qvmobileUserId = Text(coder, "qvmobileUserId");
    profile->kastrelId = Text(coder, "kastrelId");
    profile->first_name = Text(coder, "firstname");
    profile->last_name = Text(coder, "lastname");
    profile->gender = coder.decodeIntForKey("gender");
    profile->mobileNumber = Text(coder, "mobileNumber");
    profile->useRealnameAsDisplayname = coder.decodeIntForKey("useRealnameAsDisplayname");
    return profile;
}

std::shared_ptr<KeyedArchiveRecord> DecodeSocialUser(KeyedArchiveDecoder& coder)
{
    auto user = std::make_shared<SocialUser>();
    user->displayname = Text(coder, "displayname");
    user->username = Text(coder, "username");
    user->first_name = Text(coder, "first_name");
    user->last_name = Text(coder, "last_name");
    user->qvmobileUserId = Text(coder, "qvmobileUserId");
    user->kastrelId = Text(coder, "kastrelId");
    user->lastHardwareId = Text(coder, "lastHardwareId");
    user->facebookId = Text(coder, "facebookId");
    user->feskerApplicationUserId = Text(coder, "feskerApplicationUserId");
    user->feskerUserId = Text(coder, "feskerUserId");
    user->email = Text(coder, "email");
    user->mobileNumber = Text(coder, "mobileNumber");
    user->gender = coder.decodeIntForKey("gender");
    user->avatar = Of<IdentityAvatar>(coder, "avatar");
    user->profile = Of<IdentityUserProfile>(coder, "profile");
    user->is_app_user = coder.decodeIntForKey("is_app_user");
    user->is_friend = coder.decodeIntForKey("is_friend");
    user->gamesOwned = coder.decodeObjectForKey("gamesOwned");
    user->lastLogin = Date(coder, "lastLogin");
    user->personaId = Text(coder, "personaId");
    // Coded as a double, kept truncated toward zero.
    user->score = ArchiveTruncate(coder.decodeDoubleForKey("score"));
    user->rank = coder.decodeIntForKey("rank");
    user->metaData = Text(coder, "metaData");
    return user;
}

std::shared_ptr<KeyedArchiveRecord> DecodeGameInfo(KeyedArchiveDecoder& coder)
{
    auto game = std::make_shared<GameInfo>();
    game->m_sellId = coder.decodeIntForKey("m_sellId");
    game->m_zuplexDMGId = coder.decodeIntForKey("m_zuplexDMGId");
    game->m_productId = coder.decodeIntForKey("m_productId");
    game->m_bundleId = Text(coder, "m_bundleId");
    game->m_bundleIdentifier = Text(coder, "m_bundleIdentifier");
    game->m_title = Text(coder, "m_title");
    game->m_imageUrl = Text(coder, "m_imageUrl");
    game->m_gameUrl = Text(coder, "m_gameUrl");
    game->m_storeUrl = Text(coder, "m_storeUrl");
    game->m_isChallengeable = coder.decodeBoolForKey("m_isChallengeable");
    return game;
}

std::shared_ptr<KeyedArchiveRecord> DecodeAvatarGallery(KeyedArchiveDecoder& coder)
{
    auto gallery = std::make_shared<IdentityAvatarGallery>();
    gallery->galleryId = coder.decodeIntForKey("galleryId");
    gallery->galleryName = Text(coder, "galleryName");
    gallery->galleryText = Text(coder, "galleryText");
    gallery->statusName = Text(coder, "statusName");
    gallery->statusId = coder.decodeIntForKey("statusId");
    gallery->lastUpdateTime = Date(coder, "lastUpdateTime");
    gallery->avatars = coder.decodeObjectForKey("avatars");
    return gallery;
}

std::shared_ptr<KeyedArchiveRecord> DecodeAvatar(KeyedArchiveDecoder& coder)
{
    auto avatar = std::make_shared<IdentityAvatar>();
    avatar->avatarId = coder.decodeIntForKey("avatarId");
    avatar->order = coder.decodeIntForKey("order");
    avatar->imageUrl = Text(coder, "imageUrl");
    avatar->imageUrlMedium = Text(coder, "imageUrlMedium");
    avatar->imageUrlLarge = Text(coder, "imageUrlLarge");
    avatar->isRecent = coder.decodeBoolForKey("isRecent");
    avatar->statusName = Text(coder, "statusName");
    avatar->statusId = coder.decodeIntForKey("statusId");
    avatar->typeName = Text(coder, "typeName");
    avatar->typeId = coder.decodeIntForKey("typeId");
    avatar->galleryId = coder.decodeIntForKey("galleryId");
    avatar->galleryName = Text(coder, "galleryName");
    return avatar;
}

std::shared_ptr<KeyedArchiveRecord> DecodeMessage(KeyedArchiveDecoder& coder)
{
    auto message = std::make_shared<IAMessage>();
    message->mID = coder.decodeObjectForKey("id");
    message->mTitle = Text(coder, "title");
    message->mMessage = Text(coder, "message");
    message->mURL = Text(coder, "url");
    message->mBut1Title = Text(coder, "but1");
    message->mBut2Title = Text(coder, "but2");
    message->mBut3Title = Text(coder, "but3");
    return message;
}

std::shared_ptr<KeyedArchiveRecord> DecodeCoreUserInfo(KeyedArchiveDecoder& coder)
{
    auto info = std::make_shared<CoreUserInfo>();
    info->m_UserName = Text(coder, "username");
    info->m_Email = Text(coder, "email");
    // "passcode" is skipped: the predecessor's password is neither decoded nor kept.
    info->m_DOB = Text(coder, "dob");
    info->m_LangCode = Text(coder, "langCode");
    info->m_AppVersion = Text(coder, "appVersion");
    info->m_DeviceToken = Text(coder, "devToken");
    info->m_ListLastUpdatedTime = Date(coder, "listUpdatedTime");
    info->m_ItemsLastUpdatedTime = Date(coder, "itemsUpdatedTime");
    info->m_TrackingData = coder.decodeObjectForKey("trackingData");
    info->m_EventsCounter = coder.decodeObjectForKey("eventsCounter");
    info->m_Country = Text(coder, "country");
    info->m_BundleId = Text(coder, "bundle_Id");
    info->m_QVUID = Text(coder, "qvuid");
    info->m_iDMGId = ArchiveIntValue(coder.decodeObjectForKey("dmgId"));
    info->m_iAppProdId = ArchiveIntValue(coder.decodeObjectForKey("appProdId"));
    info->m_iAppSellId = ArchiveIntValue(coder.decodeObjectForKey("appSellId"));
    info->m_bMarketOpt = ArchiveBoolValue(coder.decodeObjectForKey("marketOpt"));
    info->m_bUserRegistered = ArchiveBoolValue(coder.decodeObjectForKey("registered"));
    info->m_bUserLoggingDisabled = ArchiveBoolValue(coder.decodeObjectForKey("userLoggingDisabled"));
    info->m_bAppLoggingDisabled = ArchiveBoolValue(coder.decodeObjectForKey("appLoggingDisabled"));
    info->m_DisabledEvents = coder.decodeObjectForKey("disabledEvents");
    info->m_Messages = coder.decodeObjectForKey("messages");
    info->m_ExcludedMessageIds = coder.decodeObjectForKey("excludedMessages");
    info->m_FeskerGameCode = Text(coder, "feskerGamecode");
    info->m_FacebookAppId = Text(coder, "facebookAppId");
    info->m_DeviceId = Text(coder, "deviceId");
    info->m_QVUIDAtNoUdidUpdate = Text(coder, "qvuidAtNoUdidUpdate");
    info->m_AgeGateDateOfBirthYearMonth = Text(coder, "ageGateDateOfBirthYearMonth");
    return info;
}

} // namespace

const KeyedArchiveClasses& KRUVDataObjects::archiveClasses()
{
    static const KeyedArchiveClasses classes = {
        {"KRUVCacheEntry", DecodeCacheEntry},
        {"IdentityUserProfile", DecodeUserProfile},
        {"SocialUser", DecodeSocialUser},
        {"GameInfo", DecodeGameInfo},
        {"IdentityAvatarGallery", DecodeAvatarGallery},
        {"IdentityAvatar", DecodeAvatar},
        {"IAMessage", DecodeMessage},
        {"CoreUserInfo", DecodeCoreUserInfo},
    };
    return classes;
}

std::shared_ptr<CoreUserInfo> KRUVDataObjects::loadMtxUserInfo()
{
    const std::optional<std::vector<uint8_t>> bytes = DudezaUtility::kruvLoadDataWithKey("mtxprods", 0);
    if (!bytes)
        return nullptr;
    DudezaLog& log = DudezaLog::getComponent();
    KeyedArchiveValuePtr root;
    try
    {
        root = UnarchiveKeyedArchive(*bytes, archiveClasses());
    }
    catch (const KeyedArchiveError&)
    {
        log.writeObject(DUDEZA_LOG_ERROR, "KRUVDataObjects", "Loaded KRUV mtxprods, but could not unarchive!");
        return nullptr;
    }
    const KeyedArchiveValue::List* list = root ? root->AsList() : nullptr;
    if (root != nullptr && list == nullptr)
        return nullptr;
    if (list == nullptr || list->empty())
    {
        log.writeObject(DUDEZA_LOG_ERROR, "KRUVDataObjects",
                        "Loaded KRUV mtxprods and unarchived but contents empty.");
        return nullptr;
    }
    return list->front() ? list->front()->As<CoreUserInfo>() : nullptr;
}

} // namespace Dudeza
