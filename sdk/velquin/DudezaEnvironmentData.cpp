/*
 * Holds the settings a back-end reply gives the SDK (ids, server URLs, feature flags, upgrade
 * result, telemetry interval) and turns them to and from a JSON archive. Reply getters copy a
 * field out under mLock through ReplyValue, then pass it to a lenient converter, because the same
 * field may arrive as text, number or boolean. The comparison at the end goes through those
 * getters and returns names for the settings that differ between two containers. A replaceable
 * process-wide clock, guarded by its own lock, is kept here too.
 */
#include "sdk/velquin/DudezaEnvironmentData.h"

#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace Dudeza
{
namespace
{

using Json = nlohmann::json;

// Guards gClock, which is empty until SetVelquinClock installs a replacement.
std::mutex gClockLock;
std::function<double()> gClock;

// The server URL keys the difference list names, with their names.
const std::pair<const char*, const char*> kUrlDifferences[] = {
    {DUDEZA_SERVER_URL_KEY_AKAMAI, "ENVIRONMENT_KEY_SERVER_URL_AKAMAI"},
    {DUDEZA_SERVER_URL_KEY_DYNAMIC_MORE_GAMES, "ENVIRONMENT_KEY_SERVER_URL_DYNAMIC_MORE_GAMES"},
    {DUDEZA_SERVER_URL_KEY_FESKER, "ENVIRONMENT_KEY_SERVER_URL_FESKER"},
    {DUDEZA_SERVER_URL_KEY_TESMER_AVATAR, "ENVIRONMENT_KEY_SERVER_URL_TESMER_AVATAR"},
    {DUDEZA_SERVER_URL_KEY_TESMER_CASUAL_APP, "ENVIRONMENT_KEY_SERVER_URL_TESMER_CASUAL_APP"},
    {DUDEZA_SERVER_URL_KEY_TESMER_CASUAL_SERVER, "ENVIRONMENT_KEY_SERVER_URL_TESMER_CASUAL_SERVER"},
    {DUDEZA_SERVER_URL_KEY_TESMER_FRIENDS, "ENVIRONMENT_KEY_SERVER_URL_TESMER_FRIENDS"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_CENTRAL_IP_GEOLOCATION,
     "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_CENTRAL_IP_GEOLOCATION"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_DIRECTOR, "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_DIRECTOR"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_MESSAGE_TO_USER, "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_MESSAGE_TO_USER"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_PUSH_NOTIFICATION, "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_PUSH_NOTIFICATION"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_PRODUCT, "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_PRODUCT"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_S2S, "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_S2S"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_TRACKING, "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_TRACKING"},
    {DUDEZA_SERVER_URL_KEY_VELQUIN_USER, "ENVIRONMENT_KEY_SERVER_URL_VELQUIN_USER"},
    {DUDEZA_SERVER_URL_KEY_QVDP_FRIENDS_HOST, "ENVIRONMENT_KEY_SERVER_URL_QVDP_FRIENDS_HOST"},
};

// Two absent values do not count as the same: both sides must hold text and the texts must match.
// getKeysOfDifferences therefore lists a setting that neither container has.
bool SameText(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    return a && b && *a == *b;
}

// A key that is missing and a key holding something other than a string both read as absent, so a
// damaged archive entry does not throw.
std::optional<std::string> OptionalText(const Json& archive, const char* key)
{
    const auto found = archive.find(key);
    return found != archive.end() && found->is_string()
               ? std::optional<std::string>(found->get<std::string>())
               : std::nullopt;
}

} // namespace

// Gives seconds since the epoch with a fractional part, from the installed clock if there is one.
double VelquinNow()
{
    {
        // The replacement clock runs while this lock is held, so it must not call VelquinNow or
        // SetVelquinClock itself: the mutex is not recursive.
        std::lock_guard lock(gClockLock);
        if (gClock)
            return gClock();
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Passing an empty function brings the system clock back.
void SetVelquinClock(std::function<double()> clock)
{
    std::lock_guard lock(gClockLock);
    gClock = std::move(clock);
}

// Null, arrays, objects and text without a leading number give nothing, which lets callers tell
// "no value" from zero.
std::optional<int64_t> VelquinIntegerValue(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number())
        return JsonToInt64(value);
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        // Parsing stops at the first character that is not a digit, so "12abc" gives 12 and "3.9"
        // gives 3. Text beyond the 64-bit range is clamped to the nearest limit.
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        // An end pointer still at the start means no digits were found; without this test "abc"
        // would read as 0.
        if (end != text.c_str())
            return parsed;
    }
    return std::nullopt;
}

// Lets an id sent as a number compare equal to the same id sent as text: 42, 42.0 and "42" all
// become "42". Null, arrays and objects give nothing.
std::optional<std::string> VelquinTextValue(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    // Must come before the signed test, which is also true for unsigned values; numbers above the
    // signed 64-bit maximum would otherwise turn negative.
    if (value.is_number_unsigned())
        return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    if (value.is_number())
    {
        const double number = value.get<double>();
        // Whole numbers below this bound are exactly representable in a double and fit int64_t, so
        // 5.0 prints as "5". Others, such as 2.5, keep their JSON form.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return std::to_string(static_cast<int64_t>(number));
        return value.dump();
    }
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    return std::nullopt;
}

// Values that are not boolean, number or text read as false, null included.
bool VelquinBoolValue(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (!value.is_string())
        return false;
    // Leading blanks, signs and zeros are passed over; then Y, y, T, t or 1..9 reads true.
    const std::string& text = value.get_ref<const std::string&>();
    size_t at = text.find_first_not_of(" \t\n\r");
    if (at == std::string::npos)
        return false;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    // Tracing " -007": the blank, the sign and both zeros are skipped and '7' gives true. "00"
    // runs off the end and gives false, and "0.5" stops at '.', also false.
    while (at < text.size() && text[at] == '0')
        ++at;
    if (at >= text.size())
        return false;
    const char c = text[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// A newly made container starts with both flags on, stored as text that VelquinBoolValue reads as
// true.
DudezaEnvironmentDataContainer::DudezaEnvironmentDataContainer()
    : m_velquinFlags{{DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS, "1"},
                     {DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_UDID, "1"}}
{
}

// Rebuilds a container from what encodeWithCoder wrote. Entries that are missing or of the wrong
// type are skipped one by one; an archive that is not an object gives a null pointer.
DudezaEnvironmentDataPtr DudezaEnvironmentDataContainer::initWithCoder(const Json& archive)
{
    if (!archive.is_object())
        return nullptr;
    auto data =
        std::shared_ptr<DudezaEnvironmentDataContainer>(new DudezaEnvironmentDataContainer(PlainTag{}));
    const auto version = archive.find("dataVersion");
    // The version, 0 when missing, is only logged; it does not change how the fields below are
    // read.
    const int dataVersion = version != archive.end() && version->is_number() ? JsonToInt32(*version) : 0;
    DudezaLog::getComponent().writeTitle(DUDEZA_LOG_VERBOSE, "VelquinEnv",
                                         "Loaded EnvironmentDataContainer using dataVersion, %d.",
                                         dataVersion);
    // Taken whatever its JSON type; ReplyValue checks that it is an object each time a field is
    // read.
    if (const auto reply = archive.find("m_getDirectionResponseDictionary"); reply != archive.end())
        data->m_getDirectionResponseDictionary = *reply;
    if (const auto urls = archive.find("m_serverUrls"); urls != archive.end() && urls->is_object())
        for (const auto& [key, value] : urls->items())
            if (value.is_string())
                data->m_serverUrls[key] = value.get<std::string>();
    // The archived flags replace the whole set rather than being merged into it.
    if (const auto flags = archive.find("m_velquinFlags"); flags != archive.end() && flags->is_object())
        data->m_velquinFlags = *flags;
    data->m_qvDeviceId = OptionalText(archive, "m_qvDeviceId");
    data->m_velquinAnonymousId = OptionalText(archive, "m_velquinAnonymousId");
    if (const auto time = archive.find("m_lastDirectorResponseTimestamp");
        time != archive.end() && time->is_number())
        data->m_lastDirectorResponseTimestamp = time->get<double>();
    data->m_anonymousUserToken = OptionalText(archive, "m_anonymousUserToken");
    return data;
}

// The key names must stay equal to those initWithCoder looks up. Absent optionals are left out,
// and the loader reads a missing key as absent again.
Json DudezaEnvironmentDataContainer::encodeWithCoder() const
{
    // Held for the whole encoding so that the archive is one consistent snapshot.
    std::lock_guard lock(mLock);
    Json archive = {{"dataVersion", DUDEZA_ENVIRONMENT_DATA_VERSION}};
    if (m_getDirectionResponseDictionary)
        archive["m_getDirectionResponseDictionary"] = *m_getDirectionResponseDictionary;
    archive["m_serverUrls"] = m_serverUrls;
    archive["m_velquinFlags"] = m_velquinFlags;
    if (m_qvDeviceId)
        archive["m_qvDeviceId"] = *m_qvDeviceId;
    if (m_velquinAnonymousId)
        archive["m_velquinAnonymousId"] = *m_velquinAnonymousId;
    if (m_lastDirectorResponseTimestamp)
        archive["m_lastDirectorResponseTimestamp"] = *m_lastDirectorResponseTimestamp;
    if (m_anonymousUserToken)
        archive["m_anonymousUserToken"] = *m_anonymousUserToken;
    return archive;
}

// Returns a copy, so callers can convert the value after the lock is released. A JSON null counts
// as a missing field.
std::optional<Json> DudezaEnvironmentDataContainer::ReplyValue(const char* key) const
{
    std::lock_guard lock(mLock);
    if (!m_getDirectionResponseDictionary || !m_getDirectionResponseDictionary->is_object())
        return std::nullopt;
    const auto found = m_getDirectionResponseDictionary->find(key);
    if (found == m_getDirectionResponseDictionary->end() || found->is_null())
        return std::nullopt;
    return *found;
}

// Accepts numbers and booleans as well as text, and lets an empty string through as a present
// value.
std::optional<std::string> DudezaEnvironmentDataContainer::ReplyText(const char* key) const
{
    const std::optional<Json> value = ReplyValue(key);
    return value ? VelquinTextValue(*value) : std::nullopt;
}

// Stricter than ReplyText: a number or an empty string counts as absent, so a caller that gets a
// value has usable text.
std::optional<std::string> DudezaEnvironmentDataContainer::ReplyNonEmptyText(const char* key) const
{
    const std::optional<Json> value = ReplyValue(key);
    if (!value || !value->is_string() || value->get_ref<const std::string&>().empty())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> DudezaEnvironmentDataContainer::getSellId()
{
    return ReplyText("sellId");
}

std::optional<std::string> DudezaEnvironmentDataContainer::getProductId()
{
    return ReplyText("productId");
}

std::optional<std::string> DudezaEnvironmentDataContainer::getQvHardwareId()
{
    return ReplyText("hwId");
}

std::optional<std::string> DudezaEnvironmentDataContainer::getKastrelClientId()
{
    return ReplyNonEmptyText("clientId");
}

std::optional<std::string> DudezaEnvironmentDataContainer::getKastrelClientSecret()
{
    return ReplyNonEmptyText("clientSecret");
}

std::optional<std::string> DudezaEnvironmentDataContainer::getBraxMdmAppKey()
{
    return ReplyNonEmptyText("mdmAppKey");
}

// A missing key gives nothing, while a stored empty URL is returned as it is.
std::optional<std::string> DudezaEnvironmentDataContainer::getServerUrlWithKey(const std::string& key)
{
    std::lock_guard lock(mLock);
    const auto found = m_serverUrls.find(key);
    return found != m_serverUrls.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

// A flag that is not in the set reads as off.
bool DudezaEnvironmentDataContainer::getVelquinServerFlags(const std::string& name)
{
    std::lock_guard lock(mLock);
    const auto found = m_velquinFlags.find(name);
    return found != m_velquinFlags.end() && VelquinBoolValue(*found);
}

int DudezaEnvironmentDataContainer::getLatestAppVersionCheckResult()
{
    const std::optional<Json> value = ReplyValue("appUpgrade");
    const std::optional<int64_t> result = value ? VelquinIntegerValue(*value) : std::nullopt;
    // Results outside 0 to 2 fall back to 0, as does a missing or unreadable one: "2" gives 2, 3
    // gives 0.
    return result && *result >= 0 && *result <= 2 ? static_cast<int>(*result) : 0;
}

int DudezaEnvironmentDataContainer::getTrackingPostInterval()
{
    const std::optional<Json> value = ReplyValue("telemetryFreq");
    const std::optional<int64_t> result = value ? VelquinIntegerValue(*value) : std::nullopt;
    // There is no range check, so zero and negative intervals reach the caller; only a missing or
    // unreadable value gives the invalid marker.
    return result ? static_cast<int>(*result) : DUDEZA_VELQUIN_ENVIRONMENT_INVALID_INT_VALUE;
}

// Accepts a null other, which then counts as having no texts, no URLs, both flags off and check
// result 0. No lock spans the comparison, so a change made by another thread midway can mix old
// and new values.
std::optional<std::set<std::string>>
DudezaEnvironmentDataContainer::getKeysOfDifferences(DudezaEnvironmentDataContainer* other)
{
    std::set<std::string> keys;
    using Getter = std::optional<std::string> (DudezaEnvironmentDataContainer::*)();
    const std::pair<Getter, const char*> texts[] = {
        {&DudezaEnvironmentDataContainer::getQvDeviceId, "ENVIRONMENT_KEY_QVDEVICEID"},
        {&DudezaEnvironmentDataContainer::getQvHardwareId, "ENVIRONMENT_KEY_QVHARDWAREID"},
        {&DudezaEnvironmentDataContainer::getVelquinId, "ENVIRONMENT_KEY_VELQUINID"},
        {&DudezaEnvironmentDataContainer::getSellId, "ENVIRONMENT_KEY_SELLID"},
        {&DudezaEnvironmentDataContainer::getProductId, "ENVIRONMENT_KEY_PRODUCTID"},
        {&DudezaEnvironmentDataContainer::getAnonymousUserToken, "ENVIRONMENT_KEY_ANONYMOUS_USER_TOKEN"},
    };
    for (const auto& [getter, name] : texts)
        if (!SameText((this->*getter)(), other ? (other->*getter)() : std::nullopt))
            keys.insert(name);
    for (const auto& [key, name] : kUrlDifferences)
        if (!SameText(getServerUrlWithKey(key), other ? other->getServerUrlWithKey(key) : std::nullopt))
            keys.insert(name);
    const std::pair<const char*, const char*> flags[] = {
        {DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS,
         "ENVIRONMENT_KEY_SERVER_FLAG_CAN_SEND_MAC_ADDRESS"},
        {DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_UDID, "ENVIRONMENT_KEY_SERVER_FLAG_CAN_SEND_UDID"},
    };
    // Unlike the texts, flags compare by their effective value: one missing here and off there is
    // not a difference. Against a null other, only flags that are on get listed.
    for (const auto& [flag, name] : flags)
        if (getVelquinServerFlags(flag) != (other && other->getVelquinServerFlags(flag)))
            keys.insert(name);
    if (getLatestAppVersionCheckResult() != (other ? other->getLatestAppVersionCheckResult() : 0))
        keys.insert("ENVIRONMENT_KEY_APPVERSION_CHECK_RESULT");
    // No differences is reported as nothing, not as an empty set. This needs every compared text
    // and URL to be present and equal on both sides.
    if (keys.empty())
        return std::nullopt;
    return keys;
}

} // namespace Dudeza
