// Device facts and the network question.
#include "services/device/VezeDevice.h"
#include "framework/platform/DeviceServices.h"
#include "tests/services/device/DeviceFixture.h"
#include "tests/support/HttpsServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace Veze::Test
{
namespace
{

// The lookup takes the whole string, not a prefix: "5.0" gives 10, while "5.0.1" falls through to
// 11. Model 12 and version code 11 are the answers for anything the tables do not list, the empty
// string included.
TEST(DeviceFactsTest, MachinesAndVersionsMapThroughTheTables)
{
    EXPECT_EQ(VezeDevice::DeviceModelForMachine("iPod1,1"), 0);
    EXPECT_EQ(VezeDevice::DeviceModelForMachine("iPad1,1"), 6);
    EXPECT_EQ(VezeDevice::DeviceModelForMachine("i386"), 11);
    EXPECT_EQ(VezeDevice::DeviceModelForMachine("x86_64"), 12);
    EXPECT_EQ(VezeDevice::DeviceModelForMachine(""), 12);

    EXPECT_EQ(VezeDevice::SystemVersionCode("3.1.3"), 0);
    EXPECT_EQ(VezeDevice::SystemVersionCode("4.1"), 7);
    EXPECT_EQ(VezeDevice::SystemVersionCode("5.0"), 10);
    for (const char* unlisted : {"4.2.1", "5.0.1", "6.0", "6.1.0-18-amd64", ""})
        EXPECT_EQ(VezeDevice::SystemVersionCode(unlisted), 11) << unlisted;
}

// Holds on a host whose machine and system version are not in the tables. A host that reports
// "i386" would give model 11 instead.
TEST(DeviceFactsTest, ThisMachineIsAnUnlistedModelAndVersion)
{
    EXPECT_EQ(VezeDevice::getDeviceModel(), 12);
    EXPECT_EQ(VezeDevice::getSystemVersion(), 11);
}

class NetworkTest : public DeviceFixture
{
protected:
    // The flags are captured by value, so the source stays usable after this call returns. An
    // empty optional plays flags that could not be read, which is not the same as flags of zero.
    void SetFlags(std::optional<unsigned> flags)
    {
        VezeDevice::SetReachabilitySource([flags] { return flags; });
    }
};

TEST_F(NetworkTest, TheAnswerFollowsTheReachabilityFlags)
{
    struct Case
    {
        std::optional<unsigned> mFlags;
        bool mConnected;
    };
    // Reachable alone means connected, and a required connection cancels it. The transient flag
    // means connected by itself, and also when a connection is required.
    const Case cases[] = {
        {std::nullopt, false},
        {0u, false},
        {kReachabilityReachable, true},
        {kReachabilityReachable | kReachabilityConnectionRequired, false},
        {kReachabilityTransientConnection, true},
        {kReachabilityConnectionRequired | kReachabilityTransientConnection, true},
    };
    for (const Case& c : cases)
    {
        SetFlags(c.mFlags);
        EXPECT_EQ(IsConnectedToNetwork(), c.mConnected) << (c.mFlags ? int(*c.mFlags) : -1);
    }
}

TEST_F(NetworkTest, WithoutANetworkTheProbePageIsStillRequested)
{
    HttpsServer server;
    server.SetFile("/probe.html", "<html></html>");
    // Registering again replaces the fixture's default settings. The probe goes to the local
    // server, whose own certificate file is passed along so that the HTTPS connection can be
    // verified.
    RegisterDeviceServices(
        {.mStorePageAddress = "", .mProbe = {server.Origin() + "/probe.html", server.CAFile()}});
    SetFlags(0u);
    EXPECT_FALSE(IsConnectedToNetwork());
    SetFlags(kReachabilityReachable);
    EXPECT_TRUE(IsConnectedToNetwork());
    // The probes run in the background, so the request list is complete only after this wait.
    WaitForBackgroundRuns();
    // One request for each question: the first was sent although the flags of zero had already
    // answered no.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/probe.html", "/probe.html"}));
    RegisterDeviceServices();
}

TEST_F(NetworkTest, UnreadableFlagsAnswerNoWithoutARequest)
{
    HttpsServer server;
    RegisterDeviceServices(
        {.mStorePageAddress = "", .mProbe = {server.Origin() + "/probe.html", server.CAFile()}});
    // This is where an empty optional and zero part ways: zero flags still send the probe,
    // unreadable ones send nothing.
    SetFlags(std::nullopt);
    EXPECT_FALSE(IsConnectedToNetwork());
    WaitForBackgroundRuns();
    EXPECT_TRUE(server.Requests().empty());
    RegisterDeviceServices();
}

TEST_F(NetworkTest, TheMachinesRoutesGiveFlags)
{
    // Whatever the network of the machine running the test, its routes can be read.
    const std::optional<unsigned> flags = VezeDevice::HostReachabilityFlags();
    ASSERT_TRUE(flags);
    // Masking out the reachable bit must leave nothing, so the routes give either 0 or
    // kReachabilityReachable and no other flag.
    EXPECT_EQ(*flags & ~unsigned(kReachabilityReachable), 0u);
}

} // namespace
} // namespace Veze::Test
