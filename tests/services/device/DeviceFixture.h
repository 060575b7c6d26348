// A fixture for the device services: a temporary home, a preferences store of its own, a fixed
// wall clock and a bundle version the test changes; the services are installed behind the
// framework's bridge while it lives.
#pragma once

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "services/device/BackgroundRuns.h"
#include "services/device/DeviceServicesDriver.h"
#include "services/device/VezeGameCenter.h"
#include "services/device/VezeTracker.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

namespace Veze::Test
{

class DeviceFixture : public testing::Test
{
protected:
    DeviceFixture()
    {
        HostServices& host = GetHostServices();
        host.mPreferences = &mStore;
        host.mBundleVersion = "1.0";
        VezeTracker::setClock([this] { return static_cast<double>(mNow); });
        VezeGameCenter::sharedInstance().Reset();
        VezeTracker::sharedInstance().setLaunchCount(0);
        RegisterDeviceServices();
    }
    ~DeviceFixture() override
    {
        WaitForBackgroundRuns();
        UnregisterDeviceServices();
        VezeDevice::SetReachabilitySource(nullptr);
        VezeGameCenter::sharedInstance().Reset();
        HostServices& host = GetHostServices();
        host.mPreferences = nullptr;
        host.mBundleVersion.clear();
        host.mOpenURL = nullptr;
        VezeTracker::setClock(nullptr);
    }

    // One activation, counted to the end.
    static void Launch()
    {
        VezeTracker::appLaunched();
        WaitForBackgroundRuns();
    }

    std::optional<PreferencesStore::Value> Stored(const char* key) const { return mStore.Get(key); }
    int StoredInt(const char* key) const
    {
        const auto value = mStore.Get(key);
        return value ? value->mInteger : -1;
    }
    // What the preferences file holds, read afresh.
    int FileInt(const char* key) const
    {
        PreferencesStore reread(mStore.GetPath());
        const auto value = reread.Get(key);
        return value ? value->mInteger : -1;
    }

    ScopedHome mHome;
    PreferencesStore mStore{mHome.File("preferences")};
    std::time_t mNow = 1'400'000'000;
};

} // namespace Veze::Test
