/*
 * Rebuilds the predecessor's record objects from its archives and writes some of them back.
 * loadMtxUserInfo drives the reading: it fetches the file's bytes, hands them to the unarchiver
 * with the table from archiveClasses, and takes the first item of the resulting list. The table
 * ties each archived class name to a decoder, which makes an empty record and fills it from the
 * coder. The key strings and the order of the calls are the stored format, so both must stay as
 * they are for existing archives to be read.
 */
#include "sdk/legacy/KRUVDataObjects.h"

#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/legacy/KeyedArchive.h"

namespace Dudeza
{
namespace
{

// Asks the coder for exactly one object, even when that object turns out not to be a text and the
// field stays empty. A sequential coder therefore moves on by one value per call whatever the
// result.
LegacyText Text(ArchiveDecoder& coder, const char* key)
{
    return ArchiveText(coder.decodeObjectForKey(key));
}

LegacyDate Date(ArchiveDecoder& coder, const char* key)
{
    return ArchiveDate(coder.decodeObjectForKey(key));
}

// Gives null both for a missing value and for a record of another class, as the cast in As is
// checked. The returned pointer shares ownership with the decoded value, so the record survives
// when that value is released.
template <class Record> std::shared_ptr<Record> Of(ArchiveDecoder& coder, const char* key)
{
    const KeyedArchiveValuePtr value = coder.decodeObjectForKey(key);
    return value ? value->As<Record>() : nullptr;
}

std::shared_ptr<KeyedArchiveRecord> DecodeCacheEntry(ArchiveDecoder& coder)
{
    auto entry = std::make_shared<KRUVCacheEntry>();
    // The date comes before the data, in the order encodeWithCoder writes them; a sequential
    // archive has no keys to correct a swap.
    entry->mUpdateTimeStamp = Date(coder, "updateTimeStamp");
    entry->mData = coder.decodeObjectForKey("data");
    return entry;
}

// Has no check for keyed coding, so a sequential archive is read too and each line must keep its
// place.
std::shared_ptr<KeyedArchiveRecord> DecodeUserProfile(ArchiveDecoder& coder)
{
    auto profile = std::make_shared<IdentityUserProfile>();
    profile->qvmobileUserId = Text(coder, "qvmobileUserId");
    profile->kastrelId = Text(coder, "kastrelId");
    // The keys here are "firstname" and "lastname", without the underscore that SocialUser uses
    // for its own. In a keyed archive a mismatched key raises no fault: the field just stays
    // empty.
    profile->first_name = Text(coder, "firstname");
    profile->last_name = Text(coder, "lastname");
    profile->gender = coder.decodeIntForKey("gender");
    profile->mobileNumber = Text(coder, "mobileNumber");
    profile->useRealnameAsDisplayname = coder.decodeIntForKey("useRealnameAsDisplayname");
    return profile;
}

std::shared_ptr<KeyedArchiveRecord> DecodeSocialUser(ArchiveDecoder& coder)
{
    auto user = std::make_shared<SocialUser>();
    // Keyed coding only: from a sequential archive the record reads nothing.
    if (!coder.allowsKeyedCoding())
        return user;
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
    // The avatar and the profile are records of their own, decoded through their entries in
    // archiveClasses. If either is absent or of another class, the user is still returned, with
    // that pointer null.
    user->avatar = Of<IdentityAvatar>(coder, "avatar");
    user->profile = Of<IdentityUserProfile>(coder, "profile");
    user->is_app_user = coder.decodeIntForKey("is_app_user");
    user->is_friend = coder.decodeIntForKey("is_friend");
    // Kept as the decoded value without a check of its form, so code that uses it must test for
    // null and for the kind it expects.
    user->gamesOwned = coder.decodeObjectForKey("gamesOwned");
    user->lastLogin = Date(coder, "lastLogin");
    user->personaId = Text(coder, "personaId");
    // Coded as a double, kept truncated toward zero.
    user->score = ArchiveTruncate(coder.decodeDoubleForKey("score"));
    user->rank = coder.decodeIntForKey("rank");
    user->metaData = Text(coder, "metaData");
    return user;
}

std::shared_ptr<KeyedArchiveRecord> DecodeGameInfo(ArchiveDecoder& coder)
{
    auto game = std::make_shared<GameInfo>();
    // Keyed coding only: from a sequential archive the record reads nothing.
    if (!coder.allowsKeyedCoding())
        return game;
    // The coded keys are the member names themselves, prefix included. Renaming a member must
    // leave its string alone, here and in encodeWithCoder.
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

// Reads both codings, so the sequence of calls has to match IdentityAvatarGallery::encodeWithCoder
// line by line. An integer read where the stream holds an object is a fault of the archive, not a
// default.
std::shared_ptr<KeyedArchiveRecord> DecodeAvatarGallery(ArchiveDecoder& coder)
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

// Also read from sequential archives: a new field placed between these calls would take the value
// meant for the next one.
std::shared_ptr<KeyedArchiveRecord> DecodeAvatar(ArchiveDecoder& coder)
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

std::shared_ptr<KeyedArchiveRecord> DecodeMessage(ArchiveDecoder& coder)
{
    auto message = std::make_shared<IAMessage>();
    // Keyed coding only: from a sequential archive the record reads nothing.
    if (!coder.allowsKeyedCoding())
        return message;
    // The id stays a value of whatever kind was archived, so a number and a text are both kept and
    // encodeWithCoder can write it back unchanged.
    message->mID = coder.decodeObjectForKey("id");
    message->mTitle = Text(coder, "title");
    message->mMessage = Text(coder, "message");
    message->mURL = Text(coder, "url");
    message->mBut1Title = Text(coder, "but1");
    message->mBut2Title = Text(coder, "but2");
    message->mBut3Title = Text(coder, "but3");
    return message;
}

std::shared_ptr<KeyedArchiveRecord> DecodeCoreUserInfo(ArchiveDecoder& coder)
{
    auto info = std::make_shared<CoreUserInfo>();
    // Keyed coding only: from a sequential archive the record reads nothing.
    if (!coder.allowsKeyedCoding())
        return info;
    // Several keys differ from the member names, such as "devToken", "bundle_Id" and
    // "feskerGamecode". They are matched exactly, including case.
    info->m_UserName = Text(coder, "username");
    info->m_Email = Text(coder, "email");
    // "passcode" is skipped: the predecessor's password is neither decoded nor kept.
    info->m_DOB = Text(coder, "dob");
    info->m_LangCode = Text(coder, "langCode");
    info->m_AppVersion = Text(coder, "appVersion");
    info->m_DeviceToken = Text(coder, "devToken");
    info->m_ListLastUpdatedTime = Date(coder, "listUpdatedTime");
    info->m_ItemsLastUpdatedTime = Date(coder, "itemsUpdatedTime");
    // The tracking data and the events counter keep their decoded form; a null pointer means the
    // archive had none.
    info->m_TrackingData = coder.decodeObjectForKey("trackingData");
    info->m_EventsCounter = coder.decodeObjectForKey("eventsCounter");
    info->m_Country = Text(coder, "country");
    info->m_BundleId = Text(coder, "bundle_Id");
    info->m_QVUID = Text(coder, "qvuid");
    // These numbers are coded as objects, so they are fetched as objects and then converted;
    // decodeIntForKey would treat an object under the key as a fault. A missing value or a text
    // gives 0, and 3000000000 is held at 2147483647.
    info->m_iDMGId = ArchiveIntValue(coder.decodeObjectForKey("dmgId"));
    info->m_iAppProdId = ArchiveIntValue(coder.decodeObjectForKey("appProdId"));
    info->m_iAppSellId = ArchiveIntValue(coder.decodeObjectForKey("appSellId"));
    // The flags are number objects as well: any number but zero is true, and a missing one is
    // false, so an absent flag cannot be told from one stored as false.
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

// A missing time stamp is still written, as a null object, so a sequential archive keeps two
// values per entry and the decoder stays in step.
void KRUVCacheEntry::encodeWithCoder(ArchiveEncoder& coder) const
{
    coder.encodeObjectForKey(ArchiveDateValue(mUpdateTimeStamp), "updateTimeStamp");
    coder.encodeObjectForKey(mData, "data");
}

// Without a time stamp and data the result is "TimeStamp((null)) Data((null))". The data is
// described from depth 0, so a list in it is indented as if it stood alone, even when the entry
// itself lies inside another list.
std::string KRUVCacheEntry::description() const
{
    return "TimeStamp(" + ArchiveDescription(ArchiveDateValue(mUpdateTimeStamp)) + ") Data(" +
           ArchiveDescription(mData) + ")";
}

// Writes to both kinds of coder. Absent texts and dates go out as null objects rather than being
// left out, which keeps the count and order of values that DecodeAvatarGallery expects.
void IdentityAvatarGallery::encodeWithCoder(ArchiveEncoder& coder) const
{
    coder.encodeIntForKey(galleryId, "galleryId");
    coder.encodeObjectForKey(ArchiveTextValue(galleryName), "galleryName");
    coder.encodeObjectForKey(ArchiveTextValue(galleryText), "galleryText");
    coder.encodeObjectForKey(ArchiveTextValue(statusName), "statusName");
    coder.encodeIntForKey(statusId, "statusId");
    coder.encodeObjectForKey(ArchiveDateValue(lastUpdateTime), "lastUpdateTime");
    coder.encodeObjectForKey(avatars, "avatars");
}

void GameInfo::encodeWithCoder(ArchiveEncoder& coder) const
{
    // Mirrors DecodeGameInfo, which takes no values from a sequential archive. Values written here
    // would be left in the stream and read as those of whatever follows.
    if (!coder.allowsKeyedCoding())
        return;
    coder.encodeIntForKey(m_sellId, "m_sellId");
    coder.encodeIntForKey(m_zuplexDMGId, "m_zuplexDMGId");
    coder.encodeIntForKey(m_productId, "m_productId");
    coder.encodeObjectForKey(ArchiveTextValue(m_bundleId), "m_bundleId");
    coder.encodeObjectForKey(ArchiveTextValue(m_bundleIdentifier), "m_bundleIdentifier");
    coder.encodeObjectForKey(ArchiveTextValue(m_title), "m_title");
    coder.encodeObjectForKey(ArchiveTextValue(m_imageUrl), "m_imageUrl");
    coder.encodeObjectForKey(ArchiveTextValue(m_gameUrl), "m_gameUrl");
    coder.encodeObjectForKey(ArchiveTextValue(m_storeUrl), "m_storeUrl");
    coder.encodeBoolForKey(m_isChallengeable, "m_isChallengeable");
}

// With a sell id of 7, no bundle id and the title Chess this gives "GameInfo sellId(7)
// bundleId((null)) title(Chess)". The texts are described on their own, so they are not quoted.
std::string GameInfo::description() const
{
    return "GameInfo sellId(" + std::to_string(m_sellId) + ") bundleId(" +
           ArchiveDescription(ArchiveTextValue(m_bundleId)) + ") title(" +
           ArchiveDescription(ArchiveTextValue(m_title)) + ")";
}

void IAMessage::encodeWithCoder(ArchiveEncoder& coder) const
{
    // The decoder skips sequential archives in the same way; the two checks must change together.
    if (!coder.allowsKeyedCoding())
        return;
    coder.encodeObjectForKey(mID, "id");
    coder.encodeObjectForKey(ArchiveTextValue(mTitle), "title");
    coder.encodeObjectForKey(ArchiveTextValue(mMessage), "message");
    coder.encodeObjectForKey(ArchiveTextValue(mURL), "url");
    coder.encodeObjectForKey(ArchiveTextValue(mBut1Title), "but1");
    coder.encodeObjectForKey(ArchiveTextValue(mBut2Title), "but2");
    coder.encodeObjectForKey(ArchiveTextValue(mBut3Title), "but3");
}

const KeyedArchiveClasses& KRUVDataObjects::archiveClasses()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. A record class nested in another needs its own entry too: SocialUser relies on
    // those for IdentityAvatar and IdentityUserProfile.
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
    // The 0 selects the documents folder. An absent file is the normal case where the predecessor
    // never ran, so it gives null without a log entry.
    const std::optional<std::vector<uint8_t>> bytes = DudezaUtility::kruvLoadDataWithKey("mtxprods", 0);
    if (!bytes)
        return nullptr;
    DudezaLog& log = DudezaLog::getComponent();
    KeyedArchiveValuePtr root;
    try
    {
        // The decoders run inside this call, so a fault met in one record abandons the whole
        // archive and no partly filled list is returned. Exceptions of other types pass through to
        // the caller.
        root = UnarchiveKeyedArchive(*bytes, archiveClasses());
    }
    catch (const KeyedArchiveError&)
    {
        log.writeObject(DUDEZA_LOG_ERROR, "KRUVDataObjects",
                        "Loaded KRUV mtxprods, but could not unarchive!");
        return nullptr;
    }
    const KeyedArchiveValue::List* list = root ? root->AsList() : nullptr;
    // A root of another kind ends here without a log entry; a null root goes on to the next check
    // and is logged as empty, like a list without items.
    if (root != nullptr && list == nullptr)
        return nullptr;
    if (list == nullptr || list->empty())
    {
        log.writeObject(DUDEZA_LOG_ERROR, "KRUVDataObjects",
                        "Loaded KRUV mtxprods and unarchived but contents empty.");
        return nullptr;
    }
    // Later items are ignored. The result is null when the first item is null or is not a
    // CoreUserInfo, so callers must test it even after a successful unarchive. The record outlives
    // the list, which is released on return.
    return list->front() ? list->front()->As<CoreUserInfo>() : nullptr;
}

} // namespace Dudeza
