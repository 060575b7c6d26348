// Defaults of the host services.
#include "framework/platform/host/HostServices.h"

#include "framework/platform/host/PreferencesStore.h"
#include "framework/platform/host/headless/HeadlessAudioDevice.h"

#include <cstdlib>

namespace Veze
{
namespace
{

HostServices MakeDefaults()
{
    HostServices services;
    const char* bundle = std::getenv("DARADUVOV_BUNDLE");
    services.mBundleDir = bundle != nullptr && *bundle != '\0' ? bundle : "bundle";
    // An empty variable was replaced above, so there is a last character to look at.
    if (services.mBundleDir.back() != '/')
        services.mBundleDir += '/';
    return services;
}

} // namespace

HostServices& GetHostServices()
{
    static HostServices services = MakeDefaults();
    return services;
}

AudioSession& GetAudioSession()
{
    static AudioSession standIn;
    AudioSession* installed = GetHostServices().mAudioSession;
    return installed != nullptr ? *installed : standIn;
}

PreferencesStore& GetPreferences()
{
    // Looked up on each call, so a store installed later takes over. The fallback store is built
    // only when first needed.
    PreferencesStore* installed = GetHostServices().mPreferences;
    if (installed != nullptr)
        return *installed;
    static PreferencesStore store(PreferencesStore::DefaultPath());
    return store;
}

std::unique_ptr<AudioDevice> CreateHostAudioDevice()
{
    const auto& create = GetHostServices().mCreateAudioDevice;
    // Calling an empty std::function would throw.
    if (create)
        return create();
    return std::make_unique<HeadlessAudioDevice>();
}

} // namespace Veze
