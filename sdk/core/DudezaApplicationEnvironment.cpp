// The services SDK's application environment.
#include "sdk/core/DudezaApplicationEnvironment.h"

#include "framework/platform/host/NativeServices.h"
#include "framework/platform/NotificationCenter.h"
#include "framework/platform/host/NetworkInterfaces.h"
#include "framework/platform/host/PreferencesStore.h"
#include "framework/platform/host/HostServices.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaInfo.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/utsname.h>

namespace Dudeza
{
namespace
{

// ISO 639-1 two-letter language codes.
constexpr const char* kISOLanguageCodes[] = {
    "aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "av", "ay", "az", "ba", "be", "bg", "bh", "bi",
    "bm", "bn", "bo", "br", "bs", "ca", "ce", "ch", "co", "cr", "cs", "cu", "cv", "cy", "da", "de", "dv",
    "dz", "ee", "el", "en", "eo", "es", "et", "eu", "fa", "ff", "fi", "fj", "fo", "fr", "fy", "ga", "gd",
    "gl", "gn", "gu", "gv", "ha", "he", "hi", "ho", "hr", "ht", "hu", "hy", "hz", "ia", "id", "ie", "ig",
    "ii", "ik", "io", "is", "it", "iu", "ja", "jv", "ka", "kg", "ki", "kj", "kk", "kl", "km", "kn", "ko",
    "kr", "ks", "ku", "kv", "kw", "ky", "la", "lb", "lg", "li", "ln", "lo", "lt", "lu", "lv", "mg", "mh",
    "mi", "mk", "ml", "mn", "mr", "ms", "mt", "my", "na", "nb", "nd", "ne", "ng", "nl", "nn", "no", "nr",
    "nv", "ny", "oc", "oj", "om", "or", "os", "pa", "pi", "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru",
    "rw", "sa", "sc", "sd", "se", "sg", "si", "sk", "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su",
    "sv", "sw", "ta", "te", "tg", "th", "ti", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw", "ty", "ug",
    "uk", "ur", "uz", "ve", "vi", "vo", "wa", "wo", "xh", "yi", "yo", "za", "zh", "zu",
};

// Pads with zeros on the left to three characters: "4" becomes "004" and an empty code "000".
// Longer codes pass unchanged.
std::string LeftPadded(std::string code)
{
    while (code.size() < 3)
        code.insert(code.begin(), '0');
    return code;
}

// The code up to its first "_", then up to its first "-".
std::string LanguageOnly(const std::string& code)
{
    // "zh-Hans_CN" is cut to "zh-Hans" and then to "zh". Without a separator find gives npos, and
    // substr keeps the whole text.
    std::string cut = code.substr(0, code.find('_'));
    return cut.substr(0, cut.find('-'));
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // A folder that ends in "/" gets no second one. The emptiness test must come first, as back()
    // on an empty string is undefined.
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

DudezaApplicationEnvironment* DudezaApplicationEnvironment::getComponent()
{
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    return core != nullptr ? core->applicationEnvironment() : nullptr;
}

// The starting language is taken as the system gives it, without the table check that
// setApplicationLanguageCode makes and without a notification.
DudezaApplicationEnvironmentImpl::DudezaApplicationEnvironmentImpl(DudezaBaseCore* core)
    : m_core(core), m_language(Veze::GetPreferredOSLang())
{
}

std::string DudezaApplicationEnvironmentImpl::ConfigurationName() const
{
    // The name is the last folder of the document and cache paths, so those paths follow the
    // core's configuration and change to the unknown one once the core is detached.
    return DudezaBase::configurationToName(m_core != nullptr ? m_core->configuration()
                                                             : DudezaConfigurationUnknown);
}

void DudezaApplicationEnvironmentImpl::setup()
{
    namespace fs = std::filesystem;
    // The error_code overload reports failure here instead of throwing. The second folder is tried
    // only after the first succeeded, so the error logged is that of the step that failed.
    std::error_code error;
    fs::create_directories(getDocumentPath(), error);
    if (!error)
        fs::create_directories(getTempPath(), error);
    if (error)
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Cannot create necessary folder for error %s",
                          error.message().c_str());
        return;
    }
    const fs::path temp(getTempPath());
    // If the folder cannot be opened, the iterator equals the end and the loop does not run. Only
    // the entries are removed; the temporary folder itself stays.
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, error))
    {
        Log().writeSource(DUDEZA_LOG_VERBOSE, this, "Delete temp file %s",
                          entry.path().lexically_relative(temp).c_str());
        // Each removal has its own error code, so an entry that cannot be deleted does not stop
        // the others from being tried.
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

// KEY is looked up, WHAT only names the property in the log. A missing value, one that is not a
// string and an empty string all end in the same log entry and no result.
std::optional<std::string> DudezaApplicationEnvironmentImpl::InfoString(const char* key, const char* what)
{
    const std::optional<nlohmann::json> value = InfoDictionaryValue(key);
    // The order of the tests matters: get_ref throws when the value is not a string, so is_string
    // has to be asked before it.
    if (value && value->is_string() && !value->get_ref<const std::string&>().empty())
        return value->get<std::string>();
    Log().writeSource(DUDEZA_LOG_FATAL, this, "Expected non-empty string for plist property %s.", what);
    return std::nullopt;
}

std::optional<std::string> DudezaApplicationEnvironmentImpl::getApplicationBundleId()
{
    {
        // This block releases the lock before the lookup and the second lock below; std::mutex is
        // not recursive, and locking it twice on one thread would be undefined. A failed lookup
        // leaves the identifier unset, so the next call looks again.
        std::lock_guard lock(mLock);
        if (m_bundleId)
            return m_bundleId;
    }
    std::optional<std::string> bundleId = InfoString("CFBundleIdentifier", "BundleIdentifier");
    std::lock_guard lock(mLock);
    m_bundleId = bundleId;
    return m_bundleId;
}

void DudezaApplicationEnvironmentImpl::setApplicationBundleId(const std::string& bundleId)
{
    // From here on the getter returns this value and does not consult the bundle's own property.
    // An empty string also counts as set.
    std::lock_guard lock(mLock);
    m_bundleId = bundleId;
}

std::optional<std::string> DudezaApplicationEnvironmentImpl::getApplicationName()
{
    // Unlike the bundle identifier, the name is not cached: each call looks it up and logs again
    // if it is absent.
    return InfoString("CFBundleDisplayName", "BundleDisplayName");
}

std::optional<std::string> DudezaApplicationEnvironmentImpl::getApplicationVersion()
{
    return InfoString("CFBundleVersion", "BundleVersion");
}

std::string DudezaApplicationEnvironmentImpl::getApplicationLanguageCode() const
{
    std::lock_guard lock(mLock);
    return m_language;
}

bool DudezaApplicationEnvironmentImpl::IsISOLanguageCode(const std::string& code)
{
    // The comparison is exact, so "en" matches while "EN" and "eng" do not.
    return std::any_of(std::begin(kISOLanguageCodes), std::end(kISOLanguageCodes),
                       [&](const char* known) { return code == known; });
}

// "pt-BR" is reduced to "pt", compared with the present language, checked against the table,
// stored and announced. An unknown code changes nothing and posts nothing.
void DudezaApplicationEnvironmentImpl::setApplicationLanguageCode(const std::string& code)
{
    std::string given = code;
    if (given.empty())
    {
        Log().writeSource(DUDEZA_LOG_INFO, this,
                          "Set language to device default when parameter is nil or empty string.");
        given = Veze::GetPreferredOSLocale();
    }
    const std::string language = LanguageOnly(given);
    {
        // The lock ends before the notification is posted: an observer may ask for the language at
        // once, and that getter takes the same lock.
        std::lock_guard lock(mLock);
        if (language == m_language)
        {
            Log().writeSource(DUDEZA_LOG_DEBUG, this,
                              "Setting the same language code %s, skipping assignment", language.c_str());
            return;
        }
        if (IsISOLanguageCode(language))
            m_language = language;
    }
    if (!IsISOLanguageCode(language))
    {
        // The log shows the code as it was given, before the region was cut off.
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Unknown language code %s", given.c_str());
        return;
    }
    Veze::UserInfo info;
    // The cast fixes the stored type: std::any_cast finds a value only under its exact type, so
    // observers have to ask for a pointer to the interface, not to the implementation.
    info["object"] = static_cast<DudezaApplicationEnvironment*>(this);
    Veze::NotificationCenter::Default().Post(DUDEZA_NOTIFICATION_LANGUAGE_CHANGE, info);
}

std::string DudezaApplicationEnvironmentImpl::getDocumentPath() const
{
    return JoinPath(JoinPath(Veze::GetDocumentsDir(), DUDEZA_ID), ConfigurationName());
}

std::string DudezaApplicationEnvironmentImpl::getCachePath() const
{
    return JoinPath(JoinPath(Veze::GetCachesDir(), DUDEZA_ID), ConfigurationName());
}

std::string DudezaApplicationEnvironmentImpl::getTempPath() const
{
    // The temporary folder lies inside the cache folder, so creating it in setup creates the cache
    // folder too.
    return JoinPath(getCachePath(), "temp");
}

std::string DudezaApplicationEnvironmentImpl::CarrierCode(const std::optional<std::string>& countryCode,
                                                          const std::optional<std::string>& networkCode,
                                                          const std::optional<std::string>& carrierName)
{
    // Country "310" and network "4" give "310004"; with everything absent the code is "000000".
    const std::string country = countryCode ? LeftPadded(*countryCode) : "000";
    std::string network;
    // This carrier's network code is filled in only when none was given: country "311" without one
    // gives "311012". A network code that is present is kept.
    if (carrierName && *carrierName == "Verizon" && (!networkCode || networkCode->empty()))
        network = "012";
    else
        network = networkCode ? LeftPadded(*networkCode) : "000";
    return country + network;
}

std::string DudezaApplicationEnvironmentImpl::getCarrier()
{
    // A desktop has no cellular provider.
    const std::string carrier = CarrierCode(std::nullopt, std::nullopt, std::nullopt);
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "Carrier identifier [mccCode][mncCode]: %s", carrier.c_str());
    return carrier;
}

std::string DudezaApplicationEnvironmentImpl::getDeviceString()
{
    utsname name{};
    // uname returns 0 on success; after a failure the result is empty.
    return uname(&name) == 0 ? std::string(name.machine) : std::string();
}

std::string DudezaApplicationEnvironmentImpl::getMACAddress()
{
    const std::optional<Veze::NetworkFacts> facts = Veze::GetNetworkFacts();
    if (!facts)
        return std::string();
    const std::string primary = Veze::PrimaryInterfaceName(*facts);
    // Only the primary interface counts. If it has no hardware address, the result is empty rather
    // than another interface's address.
    for (const Veze::NetworkInterface& entry : facts->mInterfaces)
        if (entry.mName == primary && entry.mHardwareAddress)
        {
            const auto& a = *entry.mHardwareAddress;
            // Six pairs of digits, five dashes and the terminating null make 18.
            char text[18];
            std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4],
                          a[5]);
            return text;
        }
    return std::string();
}

std::string DudezaApplicationEnvironmentImpl::getIPAddress()
{
    const std::optional<Veze::NetworkFacts> facts = Veze::GetNetworkFacts();
    if (!facts)
        return "127.0.0.1";
    const std::string primary = Veze::PrimaryInterfaceName(*facts);
    // Holds the last usable address seen so far. The primary interface ends the search and so
    // wins; if it has none, the last usable one of the others remains.
    std::optional<uint32_t> candidate;
    for (const Veze::NetworkInterface& entry : facts->mInterfaces)
    {
        // Skips interfaces without an address, with a zero one or with the loopback address, which
        // is the fallback anyway.
        if (!entry.mIPv4 || *entry.mIPv4 == 0 || *entry.mIPv4 == 0x7F000001u)
            continue;
        candidate = entry.mIPv4;
        if (entry.mName == primary)
            break;
    }
    if (!candidate)
        return "127.0.0.1";
    // The highest byte is printed first: 0x0A000005 gives the parts 10, 0, 0 and 5.
    const uint32_t a = *candidate;
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." +
           std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255);
}

std::optional<std::string> DudezaApplicationEnvironmentImpl::getIdentifierForVendor()
{
    Veze::PreferencesStore& preferences = Veze::GetPreferences();
    const std::optional<Veze::PreferencesStore::Value> stored = preferences.Get(DUDEZA_PREFERENCE_VENDOR_ID);
    // A stored value of another kind or an empty one is treated as missing and replaced by a new
    // identifier.
    if (stored && stored->mKind == Veze::PreferencesStore::Kind::String && !stored->mText.empty())
        return stored->mText;
    const std::optional<std::string> created = DudezaUtility::RandomUUID();
    // Nothing is stored when no identifier could be made, so the next call tries again.
    if (!created)
        return std::nullopt;
    preferences.SetString(DUDEZA_PREFERENCE_VENDOR_ID, *created);
    // Synchronized before returning, so that later runs can find the same identifier instead of
    // making a new one.
    preferences.Synchronize();
    return created;
}

std::optional<std::string> DudezaApplicationEnvironmentImpl::getIdentifierForAdvertiser()
{
    // No advertising identifier service on this host.
    return std::nullopt;
}

} // namespace Dudeza
