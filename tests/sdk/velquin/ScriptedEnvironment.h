// A stand-in for the back-end environment component: it reports the state and ids the test
// sets, and counts the update checks made of it.
#pragma once

#include "sdk/velquin/DudezaVelquinEnvironment.h"

namespace Dudeza::Test
{

// Takes the environment's place in tests that register it under that component's id, with public
// fields as its script. The state and id getters read their field at the time of the call, so a
// test can change an answer between two requests. Getters without a field give a fixed answer.
class ScriptedEnvironment final : public DudezaVelquinEnvironment
{
public:
    std::optional<std::string> getQvDeviceId() override { return std::nullopt; }
    std::optional<std::string> getVelquinId() override { return mVelquinId; }
    std::optional<std::string> getSellId() override { return mSellId; }
    std::optional<std::string> getProductId() override { return std::nullopt; }
    std::optional<std::string> getQvHardwareId() override { return std::nullopt; }
    std::optional<std::string> getKastrelClientId() override { return std::nullopt; }
    std::optional<std::string> getKastrelClientSecret() override { return std::nullopt; }
    std::optional<std::string> getBraxMdmAppKey() override { return std::nullopt; }
    std::optional<std::string> getServerUrlWithKey(const std::string&) override { return std::nullopt; }
    bool getVelquinServerFlags(const std::string&) override { return false; }
    int getLatestAppVersionCheckResult() override { return 0; }
    int getTrackingPostInterval() override { return -1; }
    bool isDataAvailable() override { return mAvailable; }
    bool isUpdateInProgress() override { return mUpdating; }
    // A null result, the default, tells the caller that an update was started. The call leaves
    // mUpdating alone, so a test that needs an update in progress sets that field itself.
    DudezaErrorPtr checkAndInitiateVelquinEnvironmentUpdate() override
    {
        ++mChecks;
        return mCheckError;
    }
    std::optional<std::string> getAnonymousUserToken() override { return std::nullopt; }

    bool mAvailable = false;
    bool mUpdating = false;
    int mChecks = 0;
    DudezaErrorPtr mCheckError;
    std::optional<std::string> mVelquinId;
    std::optional<std::string> mSellId;
};

} // namespace Dudeza::Test
