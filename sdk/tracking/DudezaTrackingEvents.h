// The telemetry's event vocabulary: the standard event types (texts beginning with
// "DUDEZASTANDARD::"), their standard parameter keys, the implementations' custom types and the
// component ids of the tracking module.
#pragma once

namespace Dudeza
{

// Holds the texts by which the tracking classes recognise events, parameters and one another. An
// event travels with its type as text and its parameters under text keys; the S2S and Velquin
// implementations compare the type with these constants, fetch the values by key and turn both
// into numeric codes and numbered slots. Because the event's type is a std::string, these
// comparisons go by content and not by address. A changed text therefore changes what is
// recognised at run time without any error at build time.
inline constexpr const char* DUDEZA_TRACKING_COMPONENT_ID = "com.daraduvov.dudeza.tracking";
// Common beginning of the two implementation ids that follow, which add ".velquin" and ".s2s". The
// tracking id above is in turn a beginning of this text, so a search by that shorter id as a
// prefix would match the implementations as well.
inline constexpr const char* DUDEZA_TRACKING_IMPL_PREFIX = "com.daraduvov.dudeza.trackingimpl";
inline constexpr const char* DUDEZA_TRACKING_VELQUIN_COMPONENT_ID =
    "com.daraduvov.dudeza.trackingimpl.velquin";
inline constexpr const char* DUDEZA_TRACKING_S2S_COMPONENT_ID = "com.daraduvov.dudeza.trackingimpl.s2s";
inline constexpr const char* DUDEZA_TARGETED_CROSS_PROMOTION_COMPONENT_ID =
    "com.daraduvov.dudeza.tracking.targetedcrosspromotion";
inline constexpr const char* DUDEZA_TRACKING_EVENT_WRANGLER_COMPONENT_ID =
    "com.daraduvov.dudeza.tracking.eventwrangler";

inline constexpr const char* DUDEZA_STANDARD_PREFIX = "DUDEZASTANDARD::";
// isVelquinEvent and isS2SEvent accept a text only when their prefix stands at its very start.
// Neither of the two prefixes begins the other, so no type can belong to both implementations.
inline constexpr const char* DUDEZA_VELQUIN_TRACKING_PREFIX = "VELQUINTRACKING::";
inline constexpr const char* DUDEZA_S2S_PREFIX = "VELQUINS2S::";
// A custom event brings its own numeric code in the parameter "eventType" and its slots in
// "keyType01", "keyValue01" and so on. The type itself only selects the implementation that
// unpacks them.
inline constexpr const char* DUDEZA_VELQUIN_TRACKING_CUSTOM = "VELQUINTRACKING::CUSTOM";
inline constexpr const char* DUDEZA_S2S_CUSTOM = "VELQUINS2S::CUSTOM";

inline constexpr const char* DUDEZA_EVENT_APPSTART_NORMAL = "DUDEZASTANDARD::APPSTART_NORMAL";
inline constexpr const char* DUDEZA_EVENT_APPSTART_AFTERINSTALL = "DUDEZASTANDARD::APPSTART_AFTERINSTALL";
inline constexpr const char* DUDEZA_EVENT_APPSTART_AFTERUPGRADE = "DUDEZASTANDARD::APPSTART_AFTERUPGRADE";
inline constexpr const char* DUDEZA_EVENT_APPSTART_FROMURL = "DUDEZASTANDARD::APPSTART_FROMURL";
inline constexpr const char* DUDEZA_EVENT_APPSTART_FROMPUSH = "DUDEZASTANDARD::APPSTART_FROMPUSH";
// Becomes code 103 in the S2S table; the Velquin conversion has no branch for it and yields no
// record.
inline constexpr const char* DUDEZA_EVENT_APPRESUME_NORMAL = "DUDEZASTANDARD::APPRESUME_NORMAL";
inline constexpr const char* DUDEZA_EVENT_APPRESUME_FROMURL = "DUDEZASTANDARD::APPRESUME_FROMURL";
inline constexpr const char* DUDEZA_EVENT_APPRESUME_FROMTHOLM = "DUDEZASTANDARD::APPRESUME_FROMTHOLM";
inline constexpr const char* DUDEZA_EVENT_APPRESUME_FROMPUSH = "DUDEZASTANDARD::APPRESUME_FROMPUSH";
inline constexpr const char* DUDEZA_EVENT_SESSION_START = "DUDEZASTANDARD::SESSION_START";
inline constexpr const char* DUDEZA_EVENT_SESSION_END = "DUDEZASTANDARD::SESSION_END";
inline constexpr const char* DUDEZA_EVENT_SESSION_TIME = "DUDEZASTANDARD::SESSION_TIME";
inline constexpr const char* DUDEZA_EVENT_USER_TRACKING_OPTOUT = "DUDEZASTANDARD::USER_TRACKING_OPTOUT";
inline constexpr const char* DUDEZA_EVENT_USER_REGISTERED = "DUDEZASTANDARD::USER_REGISTERED";
inline constexpr const char* DUDEZA_EVENT_MTX_ITEM_BEGIN_PURCHASE = "DUDEZASTANDARD::MTX_ITEM_BEGIN_PURCHASE";
inline constexpr const char* DUDEZA_EVENT_MTX_ITEM_PURCHASED = "DUDEZASTANDARD::MTX_ITEM_PURCHASED";
inline constexpr const char* DUDEZA_EVENT_MTX_FREEITEM_DOWNLOADED = "DUDEZASTANDARD::MTX_FREEITEM_DOWNLOADED";
inline constexpr const char* DUDEZA_EVENT_PN_DISPLAY_OPT_IN = "DUDEZASTANDARD::PN_DISPLAY_OPT_IN";
inline constexpr const char* DUDEZA_EVENT_PN_USER_OPT_IN = "DUDEZASTANDARD::PN_USER_OPT_IN";
inline constexpr const char* DUDEZA_EVENT_PN_SHOWN_TO_USER = "DUDEZASTANDARD::PN_SHOWN_TO_USER";
inline constexpr const char* DUDEZA_EVENT_PN_USER_CLICKED_OK = "DUDEZASTANDARD::PN_USER_CLICKED_OK";
inline constexpr const char* DUDEZA_EVENT_IDENTITY_MIGRATION = "DUDEZASTANDARD::IDENTITY_MIGRATION";
inline constexpr const char* DUDEZA_EVENT_IDENTITY_MIGRATION_STARTED =
    "DUDEZASTANDARD::IDENTITY_MIGRATION_STARTED";
inline constexpr const char* DUDEZA_EVENT_IDENTITY_LOGIN = "DUDEZASTANDARD::IDENTITY_LOGIN";
inline constexpr const char* DUDEZA_EVENT_IDENTITY_LOGOUT = "DUDEZASTANDARD::IDENTITY_LOGOUT";

inline constexpr const char* DUDEZA_KEY_PN_MESSAGE_ID = "DUDEZASTANDARD::KEY_PN_MESSAGE_ID";
// Despite the MTX in its name, this key is read with the session-time event, whose slot 1 it
// fills.
inline constexpr const char* DUDEZA_KEY_MTX_DURATION = "DUDEZASTANDARD::KEY_MTX_DURATION";
inline constexpr const char* DUDEZA_KEY_MTX_SELLID = "DUDEZASTANDARD::KEY_MTX_SELLID";
inline constexpr const char* DUDEZA_KEY_MTX_USERNAME = "DUDEZASTANDARD::KEY_MTX_USERNAME";
inline constexpr const char* DUDEZA_KEY_MTX_CURRENCY = "DUDEZASTANDARD::KEY_MTX_CURRENCY";
inline constexpr const char* DUDEZA_KEY_MTX_PRICE = "DUDEZASTANDARD::KEY_MTX_PRICE";
// Read from migration and logout events, and also from the user info of the main-authenticator
// notification.
inline constexpr const char* DUDEZA_KEY_IDENTITY_SOURCE = "DUDEZASTANDARD::KEY_IDENTITY_SOURCE";
inline constexpr const char* DUDEZA_KEY_IDENTITY_TARGET = "DUDEZASTANDARD::KEY_IDENTITY_TARGET";
inline constexpr const char* DUDEZA_KEY_IDENTITY_PIDMAP_LOGIN = "DUDEZASTANDARD::KEY_IDENTITY_PIDMAP_LOGIN";
inline constexpr const char* DUDEZA_KEY_IDENTITY_PIDMAP_LOGOUT = "DUDEZASTANDARD::KEY_IDENTITY_PIDMAP_LOGOUT";
inline constexpr const char* DUDEZA_KEY_MIGRATION_GAME_TRIGGERED =
    "DUDEZASTANDARD::KEY_MIGRATION_GAME_TRIGGERED";

} // namespace Dudeza
