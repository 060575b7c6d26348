// The back-end telemetry implementation (see the header).
#include "sdk/tracking/DudezaTrackingVelquinImpl.h"

#include "framework/platform/NotificationCenter.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/tracking/DudezaTracking.h"
#include "sdk/tracking/DudezaTrackingFacts.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"
#include "sdk/velquin/DudezaVelquinIdManager.h"
#include "sdk/velquin/DudezaVelquinIdManagerImpl.h"
#include "sdk/velquin/DudezaVelquinNetwork.h"

#include <cstdio>
#include <map>
#include <random>

namespace Dudeza
{

namespace
{

using Json = nlohmann::json;

// Turns standard and Velquin custom events into numbered records of a usage session and sends them
// in batches. convertEvent has BuildRecord choose the code and slots, then stamps the record with
// session id and step; records that arrive with no session open are held until a start event opens
// one. prepareForPost adds the description of device and user and queues the batch, from which
// createPostRequest makes the request. Notifications keep the pid map and main authenticator
// current, and a change of the Velquin id closes the batch and begins another session. The lock
// guards the session, the held records and both cached values.
constexpr const char* kPidInfoNotification = "dudeza.notification.identity.authenticator.pid.info.update";
constexpr const char* kMainAuthenticatorNotification =
    "dudeza.notification.identity.main.authenticator.change";

// The table is a function-local static: it is built on the first call, and the language makes that
// first initialisation thread-safe. It supplies names for log lines; the records themselves carry
// just the numbers.
const std::map<int, const char*>& CodeNames()
{
    static const std::map<int, const char*> names = {
        {10000, "EVT_APPSTART_NORMALLY"},
        {10001, "EVT_APPSTART_FROMPUSH"},
        {10002, "EVT_APPSTART_AFTERINSTALL"},
        {10003, "EVT_APPSTART_AFTERUPGRADE"},
        {10004, "EVT_APP_SESSION_START"},
        {10005, "EVT_APP_SESSION_TIME"},
        {10007, "EVT_APP_RESUME_FROM_PUSH"},
        {10009, "EVT_APPSTART_FROM_URL"},
        {10010, "EVT_APP_ENTER_FOREGROUND_FROM_URL"},
        {10012, "EVT_NEW_SESSION_START_VELQUINID_CHANGE"},
        {20000, "EVT_APPEND_NORMALLY"},
        {20001, "EVT_APPEND_ABNORMALLY"},
        {20002, "EVT_APP_INTERRUPTED"},
        {20003, "EVT_APP_SESSION_END"},
        {20004, "EVT_APP_ENTER_FOREGROUND_FROM_TESMER"},
        {20005, "EVT_APP_SESSION_START_EMBED"},
        {20006, "EVT_EMBED_OTD_UPGRADE"},
        {20007, "EVT_SESSION_END_VELQUINID_CHANGE"},
        {30000, "EVT_OPT_FULL_PURCHASE"},
        {30001, "EVT_MOREGAMES_ENTER"},
        {30002, "EVT_MOREGAMES_CLICKTHROUGH"},
        {30004, "EVT_MOREGAMES_GAMESELECT"},
        {30005, "EVT_MOREGAMES_CATEGORYSELECT"},
        {30006, "EVT_MOREGAMES_OVERLAY_APPEARS"},
        {30007, "EVT_MOREGAMES_OVERLAY_BUYCLICK"},
        {30008, "EVT_ENTER_FULL_GAME_OVERVIEW_SCREEN"},
        {30009, "EVT_LITE_ED_GAME_DEMO_START"},
        {30010, "EVT_LITE_ED_GAME_DEMO_END"},
        {30011, "EVT_MAINMENU_BANNER_CLICK"},
        {30012, "EVT_MAINMENU_TICKER_CLICK"},
        {30013, "EVT_INSTORE_BANNER_CLICK"},
        {30014, "EVT_INSTORE_TICKER_CLICK"},
        {30015, "EVT_FEATURED_BANNER_CLICK"},
        {30017, "EVT_MOREGAMES_CLICKTHROUGH_FEATURED"},
        {30018, "EVT_MOREGAMES_CLICKTHROUGH_SIDEBANNER"},
        {30019, "EVT_UPGRADE_PROMPT_SHOWN"},
        {30020, "EVT_UPGRADE_PROMPT_ACCEPTED"},
        {30021, "EVT_UPGRADE_PROMPT_DECLINED"},
        {30022, "EVT_PROMO_VIDEO_START"},
        {30023, "EVT_PROMO_VIDEO_END"},
        {30024, "EVT_USER_TRACKING_OPTOUT"},
        {30025, "EVT_GAMEPLAY_PROGRESSION_SPGAME_START"},
        {30026, "EVT_GAMEPLAY_PROGRESSION_SPGAME_RESTART"},
        {30027, "EVT_GAMEPLAY_PROGRESSION_SPGAME_SAVE"},
        {30028, "EVT_GAMEPLAY_PROGRESSION_SPGAME_CONTINUE"},
        {30029, "EVT_GAMEPLAY_PROGRESSION_SPGAME_QUIT"},
        {30030, "EVT_GAMEPLAY_PROGRESSION_SPGAME_COMPLETE"},
        {30031, "EVT_GAMEPLAY_PROGRESSION_SPGAME_TIME_SPENT"},
        {30032, "EVT_GAMEPLAY_PROGRESSION_SPGAME_SCORE"},
        {30033, "EVT_GAMEPLAY_PROGRESSION_TUTORIAL_SKIP"},
        {30034, "EVT_GAMEPLAY_PROGRESSION_TUTORIAL_COMPLETE"},
        {30035, "EVT_GAMEPLAY_PROGRESSION_CUTSCENE_SKIP"},
        {30036, "EVT_GAMEPLAY_PROGRESSION_CONTROLSCHEME_USED"},
        {30037, "EVT_GAMEPLAY_PROGRESSION_CHARACTER"},
        {30038, "EVT_GAMEPLAY_PROGRESSION_MPGAME_START"},
        {30039, "EVT_GAMEPLAY_PROGRESSION_MPGAME_QUIT"},
        {30040, "EVT_GAMEPLAY_PROGRESSION_MPGAME_DISCONNECT"},
        {30041, "EVT_GAMEPLAY_PROGRESSION_MPGAME_COMPLETE"},
        {30042, "EVT_GAMEPLAY_PROGRESSION_MPGAME_TIME_SPENT"},
        {30043, "EVT_MULTITASKING_USER_APP_MINIMIZED"},
        {30044, "EVT_MULTITASKING_USER_APP_RESUMED"},
        {30045, "EVT_MULTITASKING_USER_START_TUTORIAL"},
        {40000, "EVT_MTXVIEW_ENTER"},
        {40001, "EVT_MTXVIEW_GAMECATEGORY"},
        {40002, "EVT_MTXVIEW_ITEMSELECT"},
        {40003, "EVT_MTXVIEW_ITEMPURCHASE"},
        {40004, "EVT_MTXVIEW_ENTER_FROMCTX"},
        {40005, "EVT_MTXVIEW_FREEITEM_DOWNLOADED"},
        {40006, "EVT_MTXVIEW_ITEM_PURCHASED"},
        {40007, "EVT_IAC_MTX_ITEM_USED"},
        {40008, "EVT_MTXVIEW_ITEM_PURCHASED_REFERRERDATA"},
        {40009, "EVT_MTXVIEW_ITEMPURCHASE_SLOTDATA"},
        {40010, "EVT_MTXVIEW_ITEDISPLAYED"},
        {40011, "EVT_IGE_FREE_CREDITS_EARNED"},
        {40012, "EVT_IGE_PAID_CREDITS_EARNED"},
        {40013, "EVT_IGE_GIFT_RECEIVED"},
        {40014, "EVT_IGE_GIFT_SENT"},
        {40015, "EVT_IGE_FREE_CREDITS_ITEMS_CLICK"},
        {40016, "EVT_IGE_PAID_CREDITS_ITEMS_CLICK"},
        {40017, "EVT_IGE_STORE_VISIT"},
        {40018, "EVT_IGE_PAID_CREDITS_PURCHASE_REVENUE"},
        {40019, "EVT_IGE_PAID_CREDITS_PURCHASE_LEVEL"},
        {40020, "EVT_IGE_FREE_CREDITS_PURCHASE_REVENUE"},
        {40021, "EVT_IGE_FREE_CREDITS_PURCHASE_LEVEL"},
        {40022, "EVT_IGE_GAME_START_CASH_DETAIL"},
        {40023, "EVT_OFFERWALL_ITEM_REDEEMED_STORE_QVL"},
        {40024, "EVT_OFFERWALL_ITEM_REDEEMED_USER_LEVEL_QVL"},
        {40025, "EVT_OFFERWALL_ITEM_CLICK_QVL"},
        {40026, "EVT_OFFERWALL_STORE_VISIT_QVL"},
        {40027, "EVT_INGAME_AD_CLICK"},
        {40028, "EVT_INGAME_LEVEL_FREE_CREDITS_COUNT"},
        {40029, "EVT_INGAME_LEVEL_PAID_CREDITS_COUNT"},
        {40030, "EVT_USER_LEVEL_MTX_ITEM_PURCHASED"},
        {40031, "EVT_IGE_GAME_START_FREE_CREDIT"},
        {40032, "EVT_IGE_GAME_START_PAID_CREDIT"},
        {50001, "EVT_INGAME_EMAIL_OPEN"},
        {50002, "EVT_INGAME_EMAIL_SEND"},
        {50003, "EVT_INGAME_EMAIL_RECEIEVE"},
        {50004, "EVT_MEDIAPICKER_OPEN"},
        {50005, "EVT_ACCESS_BT_MENU"},
        {50006, "EVT_BEGIN_BT_SESSION"},
        {50007, "EVT_COMPLETE_BT_SESSION"},
        {50008, "EVT_ACCESS_WIFI_MENU"},
        {50009, "EVT_BEGIN_WIFI_SESSION"},
        {50010, "EVT_COMPLETE_WIFI_SESSION"},
        {50011, "EVT_USR_ISSUE_PUSH_NOTIFICATION_CHALLENGE"},
        {50012, "EVT_LANGUAGE_SELECTED"},
        {50013, "EVT_MENU_PROGRESSION_MAINMENU_SELECTED"},
        {50014, "EVT_MENU_PROGRESSION_MAINMENU_SUBMENU_SELECTED"},
        {50015, "EVT_MENU_PROGRESSION_GAMEMENU_SELECTED"},
        {50016, "EVT_MENU_PROGRESSION_GAMEMENU_SUBMENU_SELECTED"},
        {50017, "EVT_DEVICE_ORIENTATION_CHANGED"},
        {50018, "EVT_ERROR_BLUETOOTH_WIFI_BOTH_ACTIVE"},
        {60001, "EVT_ACCESS_INGAME_SCREEN"},
        {60002, "EVT_LEAVE_INGAME_SCREEN"},
        {60003, "EVT_USER_GAMEPLAY_FUNNEL_QVL"},
        {60004, "EVT_USER_TUTORIAL_FUNNEL_QVL"},
        {60005, "EVT_USER_TRANSACTION_FUNNEL"},
        {60006, "EVT_USER_MESSAGING_FUNNEL"},
        {60007, "EVT_USER_SIGNUP_FUNNEL"},
        {60008, "EVT_USER_GAME_LOAD_FUNNEL"},
        {60009, "EVT_USER_GAME_DOWNLOAD_FUNNEL"},
        {70000, "EVT_EVENTS_PURGED"},
        {70005, "EVT_GP_LEVEL_PROMOTION_DAYS_TOTAL_QVL"},
        {70006, "EVT_GP_LEVEL_PROMOTION_GAMEPLAY_TIME_TOTAL_QVL"},
        {70007, "EVT_GP_ACHIEVEMENTS_CHECKPOINTS_QVL"},
        {70008, "EVT_GP_XPGAIN_EVENT_QVL"},
        {70009, "EVT_GP_EVENT_USER_QVL"},
        {70010, "EVT_GP_APP_START_USER_LEVEL_QVL"},
        {80032, "EVT_TESMER_EMAIL_PROMPT"},
        {80033, "EVT_TESMER_PROMPT_INPUT"},
        {80034, "EVT_TESMER_REGISTRATION_FUNNEL"},
        {80035, "EVT_TESMER_OPTIONAL_REGISTRATION_FIELDS"},
        {80036, "EVT_TESMER_REGISTRATION_ERROR"},
        {80037, "EVT_TESMER_SIGNIN_FUNNEL"},
        {80038, "EVT_TESMER_SIGNIN_ERROR"},
        {80039, "EVT_TESMER_USER_SIGNIN"},
        {80040, "EVT_TESMER_USER_FRIENDS_COUNT"},
        {80041, "EVT_TESMER_ENTER_TESMERUI"},
        {80042, "EVT_TESMER_FRIENDS_VISIT"},
        {80043, "EVT_TESMER_FRIEND_SEARCH"},
        {80044, "EVT_TESMER_FRIEND_INVITE_SENT"},
        {80045, "EVT_TESMER_FRIEND_INVITE_ACCPTED"},
        {80046, "EVT_TESMER_NEWSFEED_VISIT"},
        {80047, "EVT_TESMER_NEWSFEED_TILE_BUTTON_CLICK"},
        {80048, "EVT_TESMER_NEWSFEED_BANNER_CLICK"},
        {80049, "EVT_TESMER_NEWSFEED_UPDATES"},
        {80050, "EVT_TESMER_PROFILE_VISIT"},
        {80051, "EVT_TESMER_LOGO_YES_CLICK"},
        {80052, "EVT_TESMER_LOGO_NO_CLICK"},
        {80053, "EVT_TESMER_RECOVER_PASSWORD_FUNNEL"},
        {80054, "EVT_TESMER_USER_SIGNOUT"},
        {80055, "EVT_TESMER_LOAD_FAIL"},
        {80056, "EVT_TESMER_FRIEND_PROFILE_BANNER_CLICK"},
        {80057, "EVT_TESMER_FRIEND_PROFILE_GAME_ICON_CLICK"},
        {80058, "EVT_TESMER_FRIEND_INVITE_REJECTED"},
        {80059, "EVT_TESMER_PROFILE_BANNER_CLICK"},
        {80060, "EVT_TESMER_PROFILE_GAME_ICON_CLICK"},
        {90000, "EVT_GAME_ERROR_CONNECTIVITY"},
        {90001, "EVT_GAME_ERROR_GAMEPLAY"},
    };
    return names;
}

// An event's parameter, or the empty text when the event lacks it.
Json Parameter(const DudezaTrackingEventBase& event, const char* key)
{
    // A missing value is not reported here, unlike in the S2S implementation; the slot simply
    // carries the empty text.
    if (!event.parameters || !event.parameters->is_object())
        return "";
    const auto found = event.parameters->find(key);
    return found != event.parameters->end() ? *found : Json("");
}

// Writes one pair into the record: slot 2 gives "eventKeyType02" and "eventValue02". An earlier
// pair with the same number is overwritten.
void Slot(Json& record, int slot, const char* keyType, const Json& value)
{
    // Large enough for any int: "eventKeyType" has 12 characters, the longest int 11, and the
    // terminator makes 24.
    char type[24];
    char name[24];
    std::snprintf(type, sizeof(type), "eventKeyType%02d", slot);
    std::snprintf(name, sizeof(name), "eventValue%02d", slot);
    record[type] = keyType;
    record[name] = value;
}

// The number after a key's prefix; 0 when none follows.
int SlotNumber(const std::string& key, size_t prefixLength)
{
    // With prefix length 7, "keyType01" leaves "01", which base 10 reads as 1. Base 10 is given
    // outright so that a leading zero doesn't mean octal, where "08" would end at the 0.
    const std::string digits = key.substr(prefixLength);
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str())
        return 0;
    // Clamped before the cast because a long may not fit into an int. The sign is kept, so the
    // range check in parseCustomParameters still sees a negative number as too small.
    return number > 1000 ? 1000 : (number < -1000 ? -1000 : static_cast<int>(number));
}

} // namespace

// ---- Event codes ----

bool DudezaTrackingVelquin::isSessionStartEventType(int code)
{
    // These codes open a new session in convertEvent. 20004, the code of one of the resume events,
    // is not among them: such a record joins the open session or is held until the next start.
    // Adding a code here also makes it release the held records and hasten the post.
    switch (code)
    {
    case 10000:
    case 10001:
    case 10002:
    case 10003:
    case 10004:
    case 10007:
    case 10009:
    case 10010:
    case 10012:
        return true;
    default:
        return false;
    }
}

bool DudezaTrackingVelquin::isSessionEndEventType(int code)
{
    // 20007, logged when the Velquin id changes, is not an end in this sense: it leaves the
    // session open, and onVelquinIdChanged replaces the session itself.
    return code == 20003;
}

std::string DudezaTrackingVelquin::getStringNameForVelquinTrackingEventType(int code)
{
    // -1 has a name of its own, while any other code outside the table, for example 20008, gives
    // "UNDEFINED_ENUM".
    if (code == -1)
        return "EVT_UNDEFINED";
    const auto found = CodeNames().find(code);
    return found != CodeNames().end() ? found->second : "UNDEFINED_ENUM";
}

// ---- Construction and stages ----

DudezaTrackingVelquinImpl::DudezaTrackingVelquinImpl() : DudezaTrackingBase("DudezaTrackingVelquinImpl") {}

DudezaTrackingVelquinImpl::~DudezaTrackingVelquinImpl()
{
    // Repeats the removals of cleanup for an object that is destroyed without it. The callbacks
    // hold only weak pointers and would do nothing by then, but their registrations would stay in
    // the notification center.
    sleep();
    Veze::NotificationCenter::Default().RemoveObserver(m_pidObserver);
    Veze::NotificationCenter::Default().RemoveObserver(m_authenticatorObserver);
}

bool DudezaTrackingVelquinImpl::isVelquinEvent(const Json& value)
{
    // The string test guards get_ref, which throws on another JSON type.
    return value.is_string() &&
           value.get_ref<const std::string&>().rfind(DUDEZA_VELQUIN_TRACKING_PREFIX, 0) == 0;
}

// Registers three observers: the one for the Velquin id through wakeup, and two that keep m_pidMap
// and m_mainAuthenticator up to date for later records and batches. cleanup is the counterpart
// that removes all three.
void DudezaTrackingVelquinImpl::restore()
{
    DudezaTrackingBase::restore();
    wakeup();
    // Weak, so that a registration doesn't keep the object alive. It requires that the object is
    // owned by a shared_ptr; without one the pointer is empty and the callbacks return at once.
    std::weak_ptr<DudezaTrackingBase> weak = weak_from_this();
    Veze::NotificationCenter& center = Veze::NotificationCenter::Default();
    m_pidObserver = center.AddObserver(
        kPidInfoNotification,
        [weak](const Veze::Notification& note)
        {
            // The weak pointer is of the base type, hence the cast; casting an empty pointer gives
            // an empty one, which the next test catches. The strong pointer then keeps the object
            // alive until the callback ends.
            auto self = std::static_pointer_cast<DudezaTrackingVelquinImpl>(weak.lock());
            if (!self)
                return;
            Log().writeSource(DUDEZA_LOG_DEBUG, self.get(), "Pid info updated. Update the cache.");
            std::lock_guard lock(self->lock());
            const std::string pidMap = Veze::UserInfoString(note.mUserInfo, "pidMapId");
            // An empty text clears the cached map, so the next session data goes out without
            // "pidMap" instead of with an outdated one.
            self->m_pidMap = pidMap.empty() ? std::nullopt : DudezaUtility::convertJSONStringToObject(pidMap);
        });
    m_authenticatorObserver =
        center.AddObserver(kMainAuthenticatorNotification,
                           [weak](const Veze::Notification& note)
                           {
                               auto self = std::static_pointer_cast<DudezaTrackingVelquinImpl>(weak.lock());
                               // A notification without the source key leaves the authenticator
                               // known so far in place.
                               if (!self || !note.mUserInfo.contains(DUDEZA_KEY_IDENTITY_SOURCE))
                                   return;
                               std::lock_guard lock(self->lock());
                               self->m_mainAuthenticator =
                                   Veze::UserInfoString(note.mUserInfo, DUDEZA_KEY_IDENTITY_SOURCE);
                           });
}

void DudezaTrackingVelquinImpl::cleanup()
{
    // The id observer goes first, so that a change of the Velquin id can't log events and queue a
    // batch while the base class is being cleaned up.
    sleep();
    DudezaTrackingBase::cleanup();
    Veze::NotificationCenter::Default().RemoveObserver(m_pidObserver);
    Veze::NotificationCenter::Default().RemoveObserver(m_authenticatorObserver);
    m_pidObserver = m_authenticatorObserver = 0;
}

// m_idObserver has room for one registration. A second wakeup without a sleep in between would
// overwrite it, and the first observer could no longer be removed.
void DudezaTrackingVelquinImpl::wakeup()
{
    std::weak_ptr<DudezaTrackingBase> weak = weak_from_this();
    m_idObserver = Veze::NotificationCenter::Default().AddObserver(
        DUDEZA_VELQUIN_ID_MANAGER_NOTIFICATION_VELQUIN_ID_CHANGED,
        [weak](const Veze::Notification& note)
        {
            if (auto self = std::static_pointer_cast<DudezaTrackingVelquinImpl>(weak.lock()))
                self->onVelquinIdChanged(Veze::UserInfoString(note.mUserInfo, "previousVelquinId"),
                                         Veze::UserInfoString(note.mUserInfo, "currentVelquinId"));
        });
}

void DudezaTrackingVelquinImpl::sleep()
{
    Veze::NotificationCenter::Default().RemoveObserver(m_idObserver);
    // Set to 0 so that the old id isn't used again when cleanup and the destructor each call
    // sleep.
    m_idObserver = 0;
}

// ---- Sessions ----

std::string DudezaTrackingVelquinImpl::generateVelquinSessionId()
{
    // The id begins with the UTC time, without underscores, and is filled up with random digits to
    // 24 characters. If the time text had 14 characters left, 10 digits would follow; a text of 24
    // or more would stay as it is. The random part keeps sessions begun within the same second
    // apart.
    std::string id = DudezaUtility::getUTCDateStringFormat(static_cast<std::time_t>(VelquinNow()));
    std::erase(id, '_');
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 9);
    while (id.size() < 24)
        id.push_back(static_cast<char>('0' + digit(source)));
    return id;
}

// Begins a session with a fresh id and the step count at 1. Held records are left alone;
// convertEvent numbers them afterwards. It takes the lock although callers such as convertEvent
// already hold it, so the base class's lock has to be a recursive one.
void DudezaTrackingVelquinImpl::resetSession()
{
    std::lock_guard lock(this->lock());
    m_sessionId = generateVelquinSessionId();
    m_eventNumber = 1;
}

std::optional<std::string> DudezaTrackingVelquinImpl::sessionId() const
{
    std::lock_guard lock(this->lock());
    // Empty before the first session start and again after a session end.
    return m_sessionId;
}

int32_t DudezaTrackingVelquinImpl::eventNumber() const
{
    // This is the step the next record will get, not that of the last one: after a session's first
    // record it is 2.
    std::lock_guard lock(this->lock());
    return m_eventNumber;
}

size_t DudezaTrackingVelquinImpl::pendingEventCount() const
{
    std::lock_guard lock(this->lock());
    // Counts just the records held for want of a session, not those already in a batch.
    return m_pendingEvents.size();
}

// Splits the telemetry at the change of id. The end record 20007 is logged and the batch closed
// under the old id, then 10012 begins a new session for what follows. The lock is held throughout,
// so that no event of another thread that takes it slips between the two halves.
void DudezaTrackingVelquinImpl::onVelquinIdChanged(const std::string& previousId,
                                                   const std::string& currentId)
{
    std::lock_guard lock(this->lock());
    Json parameters = {{"eventType", 20007},
                       {"keyType01", "25"},
                       {"keyValue01", previousId},
                       {"keyType02", "25"},
                       {"keyValue02", currentId}};
    logEvent(DUDEZA_VELQUIN_TRACKING_CUSTOM, parameters);
    // Set before the batch is queued, and with the old id given outright, because the id manager
    // may already return the new one. On a first id there is no previous one, and the current id
    // is used.
    currentSessionObject()->setSessionData(
        generateSessionInfoDictionaryWithVelquinId(previousId.empty() ? currentId : previousId));
    queueCurrentEventsForPost();
    resetSession();
    // Only the code changes; both ids stay in slots 1 and 2, so the start record names the same
    // pair as the end record. As 10012 is a session start code, its conversion also releases held
    // records and shortens the post timer.
    parameters["eventType"] = 10012;
    logEvent(DUDEZA_VELQUIN_TRACKING_CUSTOM, parameters);
}

// ---- Conversion ----

void DudezaTrackingVelquinImpl::parseCustomParameters(const Json& parameters, Json& record)
{
    // Copies the numbered "keyType" and "keyValue" entries of a custom event into the record's
    // slots. They are collected by number first, because a pair may be incomplete and the numbers
    // may have gaps. Other keys, "eventType" among them, are skipped.
    if (!parameters.is_object())
        return;
    std::map<int, Json> keyTypes;
    std::map<int, Json> values;
    // Keys come in sorted order. "keyType01" and "keyType1" both mean number 1, and since the
    // latter sorts after the former, its value wins.
    for (const auto& [key, value] : parameters.items())
    {
        int number = 0;
        std::map<int, Json>* list = nullptr;
        if (key.rfind("keyType", 0) == 0)
        {
            number = SlotNumber(key, 7);
            list = &keyTypes;
        }
        else if (key.rfind("keyValue", 0) == 0)
        {
            number = SlotNumber(key, 8);
            list = &values;
        }
        else
        {
            continue;
        }
        // A key without digits has number 0 and is refused here together with numbers that are too
        // high; the rest of the event is still converted.
        if (number < 1 || number > DUDEZA_VELQUIN_TRACKING_MAX_CUSTOM_PARAMETERS)
        {
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Error: Custom parameter number %d is out of range of 1-%d", number,
                              DUDEZA_VELQUIN_TRACKING_MAX_CUSTOM_PARAMETERS);
            continue;
        }
        (*list)[number] = value;
    }
    // The maps are ordered, so the last key of each is its highest number. With types 1 and values
    // 1 and 3 the count is 3: slot 2 becomes "0" and the empty text with two error lines, and slot
    // 3 gets the type "0" with one.
    const int count = std::max(keyTypes.empty() ? 0 : keyTypes.rbegin()->first,
                               values.empty() ? 0 : values.rbegin()->first);
    for (int i = 1; i <= count; ++i)
    {
        Json keyType = "0";
        Json value = "";
        if (const auto found = keyTypes.find(i); found != keyTypes.end())
            keyType = found->second;
        else
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Error: No corresponding keyType entry for parameter number %d", i);
        if (const auto found = values.find(i); found != values.end())
            value = found->second;
        else
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Error: No corresponding keyValue entry for parameter number %d", i);
        char type[24];
        char name[24];
        std::snprintf(type, sizeof(type), "eventKeyType%02d", i);
        std::snprintf(name, sizeof(name), "eventValue%02d", i);
        record[type] = keyType;
        record[name] = value;
    }
}

// Chooses the code and slots for a type, or returns nothing for a type without a branch, such as a
// normal resume or a registration. Session id and step are not set here. The caller must hold the
// lock, because the purchase branch reads the main authenticator, and login and logout replace the
// cached pid map.
std::optional<Json> DudezaTrackingVelquinImpl::BuildRecord(const DudezaTrackingEventBase& event)
{
    const std::string& type = event.type;
    Json record = Json::object();
    int code = 0;
    const auto is = [&](const char* name) { return type == name; };
    if (is(DUDEZA_VELQUIN_TRACKING_CUSTOM))
    {
        const Json parameters = event.parameters.value_or(Json::object());
        // Parameters that aren't an object give code 0 and no slots, but the record is still made.
        // The same holds for the code when "eventType" is absent or yields no integer.
        const auto found = parameters.is_object() ? parameters.find("eventType") : parameters.end();
        code = parameters.is_object() && found != parameters.end()
                   ? static_cast<int>(VelquinIntegerValue(*found).value_or(0))
                   : 0;
        parseCustomParameters(parameters, record);
    }
    else if (is(DUDEZA_EVENT_APPSTART_NORMAL))
        code = 10000;
    else if (is(DUDEZA_EVENT_APPSTART_AFTERINSTALL))
        code = 10002;
    else if (is(DUDEZA_EVENT_APPSTART_AFTERUPGRADE))
        code = 10003;
    else if (is(DUDEZA_EVENT_APPSTART_FROMURL))
        code = 10009;
    else if (is(DUDEZA_EVENT_APPSTART_FROMPUSH))
        code = 10001;
    else if (is(DUDEZA_EVENT_APPRESUME_FROMURL))
        code = 10010;
    else if (is(DUDEZA_EVENT_APPRESUME_FROMTHOLM))
        code = 20004;
    else if (is(DUDEZA_EVENT_APPRESUME_FROMPUSH))
    {
        code = 10007;
        // Here the slot appears only when the event has a message id, whereas the two notification
        // events further down write an empty text in that case.
        if (event.parameters && event.parameters->is_object() &&
            event.parameters->contains(DUDEZA_KEY_PN_MESSAGE_ID))
            Slot(record, 2, "18", Parameter(event, DUDEZA_KEY_PN_MESSAGE_ID));
    }
    else if (is(DUDEZA_EVENT_SESSION_START))
        code = 10004;
    else if (is(DUDEZA_EVENT_SESSION_END))
        code = 20003;
    else if (is(DUDEZA_EVENT_SESSION_TIME))
    {
        code = 10005;
        Slot(record, 1, "7", Parameter(event, DUDEZA_KEY_MTX_DURATION));
    }
    else if (is(DUDEZA_EVENT_MTX_ITEM_BEGIN_PURCHASE) || is(DUDEZA_EVENT_MTX_FREEITEM_DOWNLOADED))
    {
        code = is(DUDEZA_EVENT_MTX_ITEM_BEGIN_PURCHASE) ? 40003 : 40005;
        Slot(record, 1, "2", Parameter(event, DUDEZA_KEY_MTX_SELLID));
    }
    else if (is(DUDEZA_EVENT_MTX_ITEM_PURCHASED))
    {
        code = 40006;
        Slot(record, 1, "2", Parameter(event, DUDEZA_KEY_MTX_SELLID));
        // Until a notification has named the main authenticator, a purchase goes out with slot 1
        // alone.
        if (m_mainAuthenticator)
            Slot(record, 2, "26", *m_mainAuthenticator);
    }
    else if (is(DUDEZA_EVENT_USER_TRACKING_OPTOUT))
        code = 30024;
    else if (is(DUDEZA_EVENT_PN_DISPLAY_OPT_IN))
        code = 20008;
    else if (is(DUDEZA_EVENT_PN_USER_OPT_IN))
    {
        code = 20008;
        // This slot is the only thing that sets the user's opt-in apart from the display opt-in,
        // as both use 20008.
        Slot(record, 2, "15", "Yes");
    }
    else if (is(DUDEZA_EVENT_PN_SHOWN_TO_USER) || is(DUDEZA_EVENT_PN_USER_CLICKED_OK))
    {
        code = 20009;
        Slot(record, 1, "18", Parameter(event, DUDEZA_KEY_PN_MESSAGE_ID));
        // The same scheme as for the opt-in: 20009 stands for both events, and the "Ok" in slot 2
        // marks the click.
        if (is(DUDEZA_EVENT_PN_USER_CLICKED_OK))
            Slot(record, 2, "15", "Ok");
    }
    else if (is(DUDEZA_EVENT_IDENTITY_MIGRATION) || is(DUDEZA_EVENT_IDENTITY_MIGRATION_STARTED))
    {
        code = is(DUDEZA_EVENT_IDENTITY_MIGRATION) ? 12000 : 12003;
        Slot(record, 1, "15", Parameter(event, DUDEZA_KEY_MIGRATION_GAME_TRIGGERED));
        Slot(record, 2, "26", Parameter(event, DUDEZA_KEY_IDENTITY_SOURCE));
        Slot(record, 3, "26", Parameter(event, DUDEZA_KEY_IDENTITY_TARGET));
    }
    else if (is(DUDEZA_EVENT_IDENTITY_LOGIN))
    {
        code = 12001;
        const Json login = Parameter(event, DUDEZA_KEY_IDENTITY_PIDMAP_LOGIN);
        const Json target = Parameter(event, DUDEZA_KEY_IDENTITY_TARGET);
        Slot(record, 1, "26", login);
        Slot(record, 2, "26", target);
        // The target map is the base and the login map is laid over it, so the login wins on a
        // shared key: target {"a":1,"b":2} with login {"b":3} gives {"a":1,"b":3}. A part that
        // isn't an object adds nothing.
        Json pidMap = target.is_object() ? target : Json::object();
        if (login.is_object())
            pidMap.update(login);
        m_pidMap = pidMap;
    }
    else if (is(DUDEZA_EVENT_IDENTITY_LOGOUT))
    {
        code = 12002;
        const Json logout = Parameter(event, DUDEZA_KEY_IDENTITY_PIDMAP_LOGOUT);
        Slot(record, 1, "26", Parameter(event, DUDEZA_KEY_IDENTITY_SOURCE));
        Slot(record, 2, "26", logout);
        // The map given with the logout takes the place of the one cached at login, so session
        // data built from now on describes the state after the logout.
        m_pidMap = logout;
    }
    else
        return std::nullopt;
    // Written after the slots as decimal text; convertEvent reads the code back from this entry.
    record["eventType"] = std::to_string(code);
    record["timestamp"] = DudezaUtility::getUTCDateStringFormat(static_cast<std::time_t>(event.timestamp));
    return record;
}

// Returns the records ready for the batch: none for a foreign type or while no session is open,
// one within a session, and several when a session start releases held ones. Session and step are
// assigned under the lock, so steps within a session neither repeat nor skip.
Json DudezaTrackingVelquinImpl::convertEvent(const DudezaTrackingEventBase& event)
{
    std::lock_guard lock(this->lock());
    Json result = Json::array();
    if (!DudezaTracking::isDudezaStandardEvent(event.type) && !isVelquinEvent(event.type))
        return result;
    std::optional<Json> record = BuildRecord(event);
    if (!record)
        return result;
    // stoi can't fail here, because BuildRecord wrote the text with to_string.
    const int code = std::stoi((*record)["eventType"].get<std::string>());
    if (DudezaTrackingVelquin::isSessionStartEventType(code))
    {
        // Comes before the numbering, so that the held records and the start record itself belong
        // to the new session. With two records held, they get steps 1 and 2, the start record gets
        // 3, and the next event will get 4.
        resetSession();
        for (Json& held : m_pendingEvents)
        {
            held["session"] = *m_sessionId;
            held["step"] = std::to_string(m_eventNumber++);
            result.push_back(std::move(held));
        }
        // The elements have been moved out, so the array is replaced before anything new is held.
        m_pendingEvents = Json::array();
        (*record)["session"] = *m_sessionId;
        (*record)["step"] = std::to_string(m_eventNumber++);
        result.push_back(std::move(*record));
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Logging session start event, %s. Posting event queue now.",
                          DudezaTrackingVelquin::getStringNameForVelquinTrackingEventType(code).c_str());
        resetPostTimer(0.1);
    }
    else if (m_sessionId)
    {
        (*record)["session"] = *m_sessionId;
        (*record)["step"] = std::to_string(m_eventNumber++);
        result.push_back(std::move(*record));
        // Cleared only after the end record has received the id and its step. Events from here on
        // are held and join the next session.
        if (DudezaTrackingVelquin::isSessionEndEventType(code))
            m_sessionId.reset();
    }
    else
    {
        // Held without session and step; both are added when a start event arrives. Until then the
        // record is in no batch and can't be posted.
        m_pendingEvents.push_back(std::move(*record));
    }
    return result;
}

// ---- Batches and posts ----

Json DudezaTrackingVelquinImpl::generateSessionInfoDictionaryWithVelquinId(
    const std::optional<std::string>& velquinId)
{
    // An absent text becomes an empty one, so these keys are present in each description; only the
    // ids written under a condition can be missing.
    const auto safe = [](const std::optional<std::string>& text) { return text.value_or(""); };
    DudezaApplicationEnvironment* application = DudezaApplicationEnvironment::getComponent();
    auto environment = DudezaVelquinEnvironment::getComponent();
    auto ids = DudezaVelquinIdManager::getComponent();
    auto network = DudezaNetwork::getComponent();
    Json info = Json::object();
    info["carrier"] = application ? application->getCarrier() : "";
    info["timezone"] = DudezaTrackingFacts::TimeZoneAbbreviation();
    info["firmwareVer"] = DudezaTrackingFacts::SystemVersion();
    info["sellId"] = environment ? safe(environment->getSellId()) : "";
    info["buildId"] = application ? safe(application->getApplicationVersion()) : "";
    info["sdkVer"] = DUDEZA_RELEASE_VERSION;
    info["deviceId"] = environment ? safe(environment->getQvDeviceId()) : "";
    info["hwId"] = environment ? safe(environment->getQvHardwareId()) : "";
    info["schemaVer"] = "2";
    info["platform"] = "ios";
    const bool ok = network && network->getNetworkStatus() == DUDEZA_NETWORK_OK;
    // "N" stands for no working network, which includes an absent network component; otherwise "W"
    // is used for Wi-Fi and "G" for any other connection. The order matters, since network is
    // dereferenced only when ok is true.
    info["networkAccess"] = !ok ? "N" : (network->isNetworkWifi() ? "W" : "G");
    info["tesmerUser"] = DudezaTrackingFacts::TesmerUser();
    // An id given by the caller wins, and an empty one counts as none. That lets
    // onVelquinIdChanged describe a batch with the former id, while prepareForPost passes nothing
    // and gets the manager's current one.
    std::optional<std::string> uid = velquinId && !velquinId->empty() ? velquinId : std::nullopt;
    if (!uid && ids)
        uid = ids->getVelquinId();
    if (uid)
        info["uid"] = *uid;
    if (application)
    {
        if (const auto advertiser = application->getIdentifierForAdvertiser())
            info["advertiserID"] = *advertiser;
        if (const auto vendor = application->getIdentifierForVendor())
            info["vendorId"] = *vendor;
    }
    info["aut"] = environment ? safe(environment->getAnonymousUserToken()) : "";
    {
        // Locked on its own because the method can be called without the lock; prepareForPost and
        // onVelquinIdChanged already hold it and take it a second time here.
        std::lock_guard lock(this->lock());
        if (m_pidMap && !m_pidMap->empty())
            info["pidMap"] = *m_pidMap;
    }
    const Json custom = customSessionData();
    // Comes last, so a custom entry of the same name replaces a built-in one, "uid" and "pidMap"
    // included.
    for (const auto& [key, value] : custom.items())
        info[key] = value;
    return info;
}

void DudezaTrackingVelquinImpl::prepareForPost()
{
    std::lock_guard lock(this->lock());
    const DudezaTrackingSessionPtr batch = currentSessionObject();
    // An empty batch is left open: it gets no session data and no request is spent on it.
    if (batch->countOfEvents() == 0)
        return;
    // Must come before the queueing, so that the batch carries the device and user as they were
    // when it was closed, not as they are when it is sent.
    batch->setSessionData(generateSessionInfoDictionaryWithVelquinId(std::nullopt));
    queueCurrentEventsForPost();
}

// Builds the request from the stored session data, adding just what depends on the moment of
// sending. Without a server address it returns null and adds an observer for the end of the
// environment update. Unlike the S2S variant, it doesn't demand a Velquin id.
std::shared_ptr<DudezaVelquinRequest>
DudezaTrackingVelquinImpl::createPostRequest(const DudezaTrackingSessionPtr& batch)
{
    auto environment = DudezaVelquinEnvironment::getComponent();
    const std::optional<std::string> address =
        environment ? environment->getServerUrlWithKey(DUDEZA_SERVER_URL_KEY_VELQUIN_TRACKING) : std::nullopt;
    if (!address)
    {
        Log().writeSource(
            DUDEZA_LOG_INFO, this,
            "Tracking server URL from DudezaEnvironment is nil. Adding observer for environment update "
            "finish.");
        addObserverForVelquinEnvironmentUpdateFinished();
        return nullptr;
    }
    Json body = batch->sessionData().value_or(Json::object());
    body["now_timestamp"] = DudezaUtility::getUTCDateStringFormat(static_cast<std::time_t>(VelquinNow()));
    Json events = Json::array();
    const std::string repostCount = std::to_string(batch->repostCount());
    // Iterates over a copy, so the repost count is written into the request's records and not into
    // those of the batch. Another request for the same batch can thus carry a higher count.
    for (Json record : batch->events().value_or(Json::array()))
    {
        record["repostCount"] = repostCount;
        events.push_back(std::move(record));
    }
    // Set after the session data has been copied into the body, so an entry "events" among the
    // custom data can't displace the real ones.
    body["events"] = std::move(events);
    auto request =
        std::make_shared<DudezaVelquinRequest>(DUDEZA_VELQUIN_TRACKING_API, DudezaHttpMethodPost, nullptr);
    request->setBaseUrl(*address);
    request->setJsonData(std::move(body));
    return request;
}

} // namespace Dudeza
