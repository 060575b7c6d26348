// The facts about the application and the device that the SDK sends to its back-end or needs
// for its files: bundle identifier, name and version, the language code, the SDK's document,
// cache and temporary folders, the carrier code, the device model, the main interface's hardware
// and IP addresses, and the vendor and advertising identifiers. The folders are prepared, and the
// temporary folder emptied, when the components are set up (the core exists before `main`, when
// nothing may touch the file system yet).
#pragma once

#include "sdk/core/DudezaComponent.h"

#include <mutex>
#include <optional>
#include <string>

namespace Dudeza
{

class DudezaBaseCore;

inline constexpr const char* DUDEZA_ID = "Dudeza";
inline constexpr const char* DUDEZA_APPLICATION_ENVIRONMENT_COMPONENT_ID =
    "com.daraduvov.dudeza.environment.appication";
inline constexpr const char* DUDEZA_NOTIFICATION_LANGUAGE_CHANGE = "dudeza.notification.languageChange";
// The preferences key of the vendor identifier.
inline constexpr const char* DUDEZA_PREFERENCE_VENDOR_ID = "DudezaIdentifierForVendor";

class DudezaApplicationEnvironment : public DudezaComponent
{
public:
    // The core's application environment; null when there is no core.
    static DudezaApplicationEnvironment* getComponent();

    virtual std::optional<std::string> getApplicationBundleId() = 0;
    virtual void setApplicationBundleId(const std::string& bundleId) = 0;
    virtual std::optional<std::string> getApplicationName() = 0;
    virtual std::optional<std::string> getApplicationVersion() = 0;
    virtual std::string getApplicationLanguageCode() const = 0;
    // An empty code takes the current locale's language.
    virtual void setApplicationLanguageCode(const std::string& code) = 0;
    // Each ends without "/".
    virtual std::string getDocumentPath() const = 0;
    virtual std::string getCachePath() const = 0;
    virtual std::string getTempPath() const = 0;
    // Country code then network code, three digits each.
    virtual std::string getCarrier() = 0;
    virtual std::string getDeviceString() = 0;
    virtual std::string getMACAddress() = 0;
    virtual std::string getIPAddress() = 0;
    virtual std::optional<std::string> getIdentifierForVendor() = 0;
    virtual std::optional<std::string> getIdentifierForAdvertiser() = 0;
};

class DudezaApplicationEnvironmentImpl final : public DudezaApplicationEnvironment, public DudezaLogSource
{
public:
    explicit DudezaApplicationEnvironmentImpl(DudezaBaseCore* core);

    std::string getComponentId() const override { return DUDEZA_APPLICATION_ENVIRONMENT_COMPONENT_ID; }
    std::string getLogSourceTitle() const override { return "AppEnv"; }
    // Creates the document and temporary folders and empties the temporary one.
    void setup() override;

    std::optional<std::string> getApplicationBundleId() override;
    void setApplicationBundleId(const std::string& bundleId) override;
    std::optional<std::string> getApplicationName() override;
    std::optional<std::string> getApplicationVersion() override;
    std::string getApplicationLanguageCode() const override;
    void setApplicationLanguageCode(const std::string& code) override;
    std::string getDocumentPath() const override;
    std::string getCachePath() const override;
    std::string getTempPath() const override;
    std::string getCarrier() override;
    std::string getDeviceString() override;
    std::string getMACAddress() override;
    std::string getIPAddress() override;
    std::optional<std::string> getIdentifierForVendor() override;
    std::optional<std::string> getIdentifierForAdvertiser() override;

    // The carrier code from a cellular provider's facts (absent ones as nothing).
    static std::string CarrierCode(const std::optional<std::string>& countryCode,
                                   const std::optional<std::string>& networkCode,
                                   const std::optional<std::string>& carrierName);
    // Whether the code is an ISO 639-1 language code.
    static bool IsISOLanguageCode(const std::string& code);

    // The core goes before its components are released.
    void detachCore() { m_core = nullptr; }

private:
    std::string ConfigurationName() const;
    std::optional<std::string> InfoString(const char* key, const char* what);

    DudezaBaseCore* m_core = nullptr;
    mutable std::mutex mLock;
    std::string m_language;
    std::optional<std::string> m_bundleId;
};

} // namespace Dudeza
