// The server-to-server telemetry implementation (see the header).
#include "sdk/tracking/DudezaTrackingS2SImpl.h"

#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaInfo.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/tracking/DudezaTracking.h"
#include "sdk/tracking/DudezaTrackingFacts.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"
#include "sdk/velquin/DudezaVelquinIdManager.h"
#include "sdk/velquin/DudezaVelquinNetwork.h"

#include <ctime>

namespace Dudeza
{

namespace
{

using Json = nlohmann::json;

// Converts launches, resumes, registrations, purchases and S2S custom events into flat records and
// posts them with a description of the device and application. convertEvent makes the record;
// prepareForPost later stores the description, events included, in the batch and queues it;
// createPostRequest turns a queued batch into a request or returns null when the environment isn't
// ready. The conversion and the closing of a batch run under the lock of the base class, because
// both work on state shared with it.
struct S2SRow
{
    // Compared with the event's std::string type, hence by content; the rows hold distinct types,
    // so at most one matches.
    const char* mType;
    int mCode;
    const char* mName;
};

// Rows without parameter slots.
constexpr S2SRow kPlainRows[] = {
    {DUDEZA_EVENT_APPSTART_AFTERINSTALL, 101, "Launch"},
    {DUDEZA_EVENT_APPSTART_NORMAL, 102, "Launch"},
    {DUDEZA_EVENT_APPSTART_AFTERUPGRADE, 102, "Launch"},
    {DUDEZA_EVENT_APPSTART_FROMURL, 102, "Launch"},
    {DUDEZA_EVENT_APPSTART_FROMPUSH, 102, "NotificationLaunch"},
    {DUDEZA_EVENT_APPRESUME_NORMAL, 103, "Resume"},
    {DUDEZA_EVENT_SESSION_START, 103, "Resume"},
    {DUDEZA_EVENT_APPRESUME_FROMURL, 103, "Resume"},
    {DUDEZA_EVENT_APPRESUME_FROMTHOLM, 103, "Resume"},
    {DUDEZA_EVENT_APPRESUME_FROMPUSH, 103, "NotificationResume"},
};

// The parameter's value; the empty text (and an error line) when the event lacks it.
Json Required(const DudezaTrackingS2SImpl& self, const DudezaTrackingEventBase& event, const char* key)
{
    // Parameters may be absent or not an object, and find is only useful on an object, so both are
    // tested first. A key that is present with a JSON null is returned as null without an error
    // line; convertEvent later writes that as the empty text.
    if (event.parameters && event.parameters->is_object())
        if (const auto found = event.parameters->find(key); found != event.parameters->end())
            return *found;
    Log().writeSource(DUDEZA_LOG_ERROR, &self, "Error: missing event parameter \"%s\"", key);
    return "";
}

// Unlike Required, this reports nothing and returns JSON null for a missing key, which lets
// convertEvent tell "absent" from an empty text.
Json Optional(const DudezaTrackingEventBase& event, const char* key)
{
    if (event.parameters && event.parameters->is_object())
        if (const auto found = event.parameters->find(key); found != event.parameters->end())
            return *found;
    return Json();
}

} // namespace

bool DudezaTrackingS2SImpl::isS2SEvent(const Json& value)
{
    // The test for a string must come first, since get_ref throws on another JSON type. rfind with
    // position 0 looks only at the start of the text.
    return value.is_string() && value.get_ref<const std::string&>().rfind(DUDEZA_S2S_PREFIX, 0) == 0;
}

// Returns an array of one record, or an empty array for a type without a mapping here. A type is
// looked up in the plain rows first, then in the branches that fill slots.
Json DudezaTrackingS2SImpl::convertEvent(const DudezaTrackingEventBase& event)
{
    std::lock_guard lock(this->lock());
    int code = 0;
    std::string name;
    // Two slots of key type and value. What stays null here is replaced by default texts when the
    // record is written, so each record has both slots.
    Json slots[2][2] = {{Json(), Json()}, {Json(), Json()}};
    bool found = false;
    for (const S2SRow& row : kPlainRows)
        if (event.type == row.mType)
        {
            code = row.mCode;
            name = row.mName;
            found = true;
        }
    if (!found && event.type == DUDEZA_EVENT_USER_REGISTERED)
    {
        code = 104;
        name = "Registration";
        slots[0][0] = "username";
        slots[0][1] = Required(*this, event, DUDEZA_KEY_MTX_USERNAME);
        found = true;
    }
    else if (!found && event.type == DUDEZA_EVENT_MTX_ITEM_PURCHASED)
    {
        code = 105;
        name = "Purchase";
        slots[0][0] = "tvalue";
        slots[0][1] = Required(*this, event, DUDEZA_KEY_MTX_CURRENCY);
        slots[1][0] = "fvalue";
        slots[1][1] = Required(*this, event, DUDEZA_KEY_MTX_PRICE);
        found = true;
    }
    else if (!found && event.type == DUDEZA_S2S_CUSTOM)
    {
        const Json type = Optional(event, "eventType");
        // A custom event without "eventType", or with one that yields no integer, still becomes a
        // record, with code 0.
        code = type.is_null() ? 0 : static_cast<int>(VelquinIntegerValue(type).value_or(0));
        const Json eventName = Optional(event, "name");
        name = eventName.is_string() ? eventName.get<std::string>() : "";
        slots[0][0] = Optional(event, "keyType01");
        slots[0][1] = Optional(event, "keyValue01");
        slots[1][0] = Optional(event, "keyType02");
        slots[1][1] = Optional(event, "keyValue02");
        found = true;
    }
    if (!found)
        return Json::array();

    Json record = Json::object();
    record["eventType"] = std::to_string(code);
    record["eventName"] = name;
    record["timestamp"] = DudezaUtility::getUTCDateStringFormat(static_cast<std::time_t>(event.timestamp));
    for (int i = 0; i < 2; ++i)
    {
        const std::string suffix = i == 0 ? "01" : "02";
        // A registration fills slot 01 with "username" and the user name, and leaves the value of
        // slot 02 null, which is written as the empty text.
        record["eventKeyType" + suffix] = DudezaUtility::validString(slots[i][0]) ? slots[i][0] : Json("0");
        record["eventValue" + suffix] = slots[i][1].is_null() ? Json("") : slots[i][1];
    }
    record["transactionId"] = DudezaUtility::RandomUUID().value_or("");
    // Goes by the code and not by the type, so a custom event that brings 101, 102 or 103 also
    // hastens the post.
    if (code == 101 || code == 102 || code == 103)
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Logging session start event. Posting event queue now.");
        resetPostTimer(0.1);
    }
    return Json::array({record});
}

// Builds the whole body except for the time of sending, which createPostRequest adds. A component
// that isn't there gives empty texts for its fields, so those keys are still present.
Json DudezaTrackingS2SImpl::createEventRequestPostDictionary()
{
    const auto safe = [](const std::optional<std::string>& text) { return text.value_or(""); };
    DudezaApplicationEnvironment* application = DudezaApplicationEnvironment::getComponent();
    auto environment = DudezaVelquinEnvironment::getComponent();
    auto ids = DudezaVelquinIdManager::getComponent();
    Json map = Json::object();
    map["bundleId"] = application ? safe(application->getApplicationBundleId()) : "";
    map["sellId"] = environment ? safe(environment->getSellId()) : "";
    map["appName"] = application ? safe(application->getApplicationName()) : "";
    map["appVersion"] = application ? safe(application->getApplicationVersion()) : "";
    map["deviceId"] = environment ? safe(environment->getQvDeviceId()) : "";
    map["systemName"] = DudezaTrackingFacts::SystemName();
    map["systemVersion"] = DudezaTrackingFacts::SystemVersion();
    map["countryCode"] = DudezaTrackingFacts::CountryCode();
    map["appLanguage"] = application ? application->getApplicationLanguageCode() : "";
    map["timezone"] = DudezaTrackingFacts::TimeZoneAbbreviation();
    map["gmtOffset"] = std::to_string(DudezaTrackingFacts::GmtOffset());
    map["velquinId"] = ids ? safe(ids->getVelquinId()) : "";
    map["deviceType"] = DudezaTrackingFacts::Machine();
    map["deviceBrand"] = "Apple";
    map["carrierName"] = "no carrier";
    if (application)
    {
        // These identifiers are left out altogether when there is none, unlike the fields above,
        // which fall back to the empty text.
        if (const auto advertiser = application->getIdentifierForAdvertiser())
            map["advertiserID"] = *advertiser;
        if (const auto vendor = application->getIdentifierForVendor())
            map["vendorID"] = *vendor;
    }
    // The attribution id would come from a pasteboard shared between applications; there is
    // none here, so "fbAttrId" is never sent (and never logged).
    const std::optional<Json> appId = InfoDictionaryValue("FacebookAppID");
    if (appId && DudezaUtility::validString(*appId))
    {
        Log().writeSource(DUDEZA_LOG_VERBOSE, this, "Facebook App ID::%s", appId->get<std::string>().c_str());
        map["fbAppId"] = *appId;
    }
    else
    {
        Log().writeSource(
            DUDEZA_LOG_VERBOSE, this,
            "Cannot find Facebook App ID from main info plist for S2S. Please check that it is named "
            "FacebookAppID");
    }
    // Sent only when the server's flag allows it; with no environment the flag can't be read and
    // the key is left out.
    if (environment && environment->getVelquinServerFlags(DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS) &&
        application)
        map["macAddress"] = application->getMACAddress();
    map["tesmerUser"] = DudezaTrackingFacts::TesmerUser();
    // Copied after the built-in fields, so an entry of the same name replaces the built-in value.
    const Json custom = customSessionData();
    for (const auto& [key, value] : custom.items())
        map[key] = value;
    // Set last so that custom session data can't replace the events. The array comes from the
    // current batch, so this must run before that batch is queued.
    map["adEvents"] = currentSessionObject()->events().value_or(Json::array());
    return map;
}

void DudezaTrackingS2SImpl::prepareForPost()
{
    // Held from the check for events to the queueing, so that the events described are those of
    // the batch that is queued.
    std::lock_guard lock(this->lock());
    const DudezaTrackingSessionPtr batch = currentSessionObject();
    if (batch->countOfEvents() == 0)
        return;
    Json data = createEventRequestPostDictionary();
    // Read before the dictionary is moved into the batch, after which data no longer holds it.
    const bool hasEvents = !data["adEvents"].empty();
    batch->setSessionData(std::move(data));
    if (hasEvents)
        queueCurrentEventsForPost();
}

// Returns null when no post can be made now. If the environment's data is still to come, an
// observer is added for the end of its update; if the data is there but lacks the address, the id
// entry or the sell id, only an error is logged.
std::shared_ptr<DudezaVelquinRequest>
DudezaTrackingS2SImpl::createPostRequest(const DudezaTrackingSessionPtr& batch)
{
    auto environment = DudezaVelquinEnvironment::getComponent();
    if (!environment || !environment->isDataAvailable())
    {
        Log().writeSource(
            DUDEZA_LOG_INFO, this,
            "Velquin Environment data not available to make S2S server post.  Adding observer for "
            "environment update finish.");
        addObserverForVelquinEnvironmentUpdateFinished();
        return nullptr;
    }
    const std::optional<std::string> address =
        environment->getServerUrlWithKey(DUDEZA_SERVER_URL_KEY_VELQUIN_S2S);
    // Works on a copy, so the time of sending is never written into the batch's own data, and
    // another request for the same batch gets a new one.
    Json body = batch->sessionData().value_or(Json::object());
    const auto uid = body.find("velquinId");
    // A first install may close its batch before the back-end handed out an id: the batch then
    // carries the empty text and goes out with it.
    const bool hasUid = uid != body.end() && DudezaUtility::validNSString(*uid);
    if (!address || !hasUid || !environment->getSellId())
    {
        Log().writeSource(
            DUDEZA_LOG_ERROR, this,
            "Velquin environment updated, with server url, velquin ID, or sell ID still nil! Aborting S2S "
            "server post.");
        return nullptr;
    }
    body["now_timestamp"] = DudezaUtility::getUTCDateStringFormat(static_cast<std::time_t>(VelquinNow()));
    auto request = std::make_shared<DudezaVelquinRequest>(DUDEZA_S2S_API, DudezaHttpMethodPost, nullptr);
    request->setBaseUrl(*address);
    request->setUrlParameters({{"apiVer", "1.0.0"}});
    request->setJsonData(std::move(body));
    return request;
}

} // namespace Dudeza
