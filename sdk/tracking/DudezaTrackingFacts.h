// Facts about the device and the user that both telemetry implementations put into the session
// data of a closed batch.
#pragma once

#include <string>

namespace Dudeza
{

class DudezaTrackingFacts
{
public:
    // The abbreviation of the current time zone ("UTC", "CET", ...).
    static std::string TimeZoneAbbreviation();
    // The current time zone's offset from GMT in seconds.
    static long GmtOffset();
    static std::string SystemName();
    static std::string SystemVersion();
    // The machine identifier ("x86_64", ...).
    static std::string Machine();
    // The country part of the process locale ("" when it names none).
    static std::string CountryCode();
    // "Y" when the cross-promotion tag "OMCURRENT" is "Y", else "N".
    static std::string TesmerUser();
};

} // namespace Dudeza
