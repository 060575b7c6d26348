// A fresh SDK core per test, a bundle folder of the test's own and the log's console captured.
#pragma once

#include "framework/platform/RunLoop.h"
#include "framework/platform/host/HostServices.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Dudeza::Test
{

class SdkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedBundle = Veze::GetHostServices().mBundleDir;
        Veze::GetHostServices().mBundleDir = mBundle.Path() + "/";
        // The network worker writes from its own thread.
        Log().setConsoleSink([this](const std::string& line) {
            std::lock_guard lock(mConsoleLock);
            mConsole.push_back(line);
        });
        Veze::RunLoop::Main().SetClock([this] { return mNow.load(); });
    }

    void TearDown() override
    {
        DudezaBaseCore::injectMock(nullptr);
        DudezaBaseCore::revive();
        Log().setConsoleSink({});
        Veze::RunLoop::Main().SetClock({});
        Veze::GetHostServices().mBundleDir = mSavedBundle;
    }

    // Installs a new core, built from the bundle as it is now.
    DudezaBaseCore& NewCore()
    {
        DudezaBaseCore::injectMock(DudezaBaseCore::create());
        return *DudezaBaseCore::getInstance();
    }

    static DudezaLogImpl& Log() { return static_cast<DudezaLogImpl&>(DudezaLog::getComponent()); }

    int CountConsole(const std::string& text) const
    {
        std::lock_guard lock(mConsoleLock);
        return static_cast<int>(std::count_if(mConsole.begin(), mConsole.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    Veze::Test::TempDir mBundle{"bundle"};
    std::string mSavedBundle;
    mutable std::mutex mConsoleLock;
    std::vector<std::string> mConsole;
    // The main run loop's clock, which the SDK's worker reads too.
    std::atomic<double> mNow{1000.0};
};

} // namespace Dudeza::Test
