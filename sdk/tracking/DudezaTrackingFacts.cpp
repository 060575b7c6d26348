// Device and user facts of the telemetry's session data (see the header).
#include "sdk/tracking/DudezaTrackingFacts.h"

#include "sdk/tracking/DudezaTargetedCrossPromotion.h"

#include <sys/utsname.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace Dudeza
{

namespace
{

// Reads the facts afresh from the C library, the process environment and the cross-promotion
// component on each call and keeps none of them. Time facts go through one local-time helper and
// system facts through one uname helper, and a fact that can't be found comes back as a plain
// fallback text.
std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

utsname SystemNames()
{
    utsname names{};
    // A failed call yields zeroed fields, so the three callers return empty texts.
    if (uname(&names) != 0)
        return utsname{};
    return names;
}

} // namespace

std::string DudezaTrackingFacts::TimeZoneAbbreviation()
{
    const std::tm local = LocalNow();
    return local.tm_zone != nullptr ? local.tm_zone : "";
}

long DudezaTrackingFacts::GmtOffset()
{
    // Includes daylight saving: 3600 for Central Europe in winter, 7200 in summer.
    return LocalNow().tm_gmtoff;
}

std::string DudezaTrackingFacts::SystemName()
{
    return SystemNames().sysname;
}

std::string DudezaTrackingFacts::SystemVersion()
{
    return SystemNames().release;
}

std::string DudezaTrackingFacts::Machine()
{
    return SystemNames().machine;
}

std::string DudezaTrackingFacts::CountryCode()
{
    // "ll_CC.encoding@modifier": the two letters after the underscore.
    const char* locale = std::getenv("LC_ALL");
    // An LC_ALL that is set but empty counts as unset.
    if (locale == nullptr || *locale == '\0')
        locale = std::getenv("LANG");
    if (locale == nullptr)
        return "";
    const std::string text = locale;
    const size_t underscore = text.find('_');
    if (underscore == std::string::npos)
        return "";
    const size_t end = text.find_first_of(".@", underscore);
    // "de_AT.UTF-8" has the underscore at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters from
    // position 3 give "AT".
    return text.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
}

std::string DudezaTrackingFacts::TesmerUser()
{
    auto promotion = DudezaTargetedCrossPromotion::getComponent();
    return promotion && promotion->getTagValue(3) == std::optional<std::string>("Y") ? "Y" : "N";
}

} // namespace Dudeza
