// The application environment: language codes, the configuration's folders with the temporary
// folder emptied at set-up, the vendor identifier kept in the preferences, and device facts.
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/platform/NotificationCenter.h"
#include "framework/platform/host/NetworkInterfaces.h"
#include "tests/sdk/core/SdkFixture.h"

#include <filesystem>
#include <regex>

namespace Dudeza::Test
{
namespace
{

// Runs each test against a bundle whose Info.json picks the stage configuration, since the folders
// and the bundle id come from it. Launch makes a core and posts the launch notification that sets
// the environment component up; files that set-up should find are written before it. The
// notification centre and the network source are shared by the whole process, so a test that hooks
// into either lets go of it at the end.
class DudezaApplicationEnvironmentTest : public SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Veze::Test::WriteFile(
            mBundle.File("Info.json"),
            R"({"DudezaConfiguration": "stage", "CFBundleIdentifier": "org.daraduvov.test"})");
    }

    DudezaApplicationEnvironmentImpl& Launch()
    {
        DudezaBaseCore& core = NewCore();
        Veze::NotificationCenter::Default().Post(Veze::kAppDidFinishLaunchingNotification);
        return *core.applicationEnvironment();
    }
};

TEST_F(DudezaApplicationEnvironmentTest, LanguageCodesKeepTheLanguageOnly)
{
    DudezaApplicationEnvironmentImpl& environment = Launch();
    int posts = 0;
    // The observer holds a reference to the local posts, so it has to be removed before the test
    // returns. The checks in between are EXPECTs, which do not leave the test early.
    const uint64_t observer = Veze::NotificationCenter::Default().AddObserver(
        DUDEZA_NOTIFICATION_LANGUAGE_CHANGE, [&](const Veze::Notification&) { ++posts; });
    struct Case
    {
        const char* given;
        const char* stored;
    };
    // The rows build on each other: xx is refused and leaves the zh of the row before, the empty
    // code falls back to en, and en-GB is cut to the en already stored. That leaves pt, zh and en
    // as real changes, hence three posts.
    const Case cases[] = {{"pt_BR", "pt"}, {"zh-Hans", "zh"}, {"xx", "zh"}, {"", "en"}, {"en-GB", "en"}};
    for (const Case& c : cases)
    {
        environment.setApplicationLanguageCode(c.given);
        EXPECT_EQ(environment.getApplicationLanguageCode(), c.stored) << c.given;
    }
    EXPECT_EQ(CountConsole("Unknown language code xx"), 1);
    EXPECT_EQ(CountConsole("Setting the same language code en, skipping assignment"), 1);
    EXPECT_EQ(posts, 3);
    Veze::NotificationCenter::Default().RemoveObserver(observer);
}

TEST_F(DudezaApplicationEnvironmentTest, FoldersFollowTheConfigurationAndTempIsEmptiedAtSetUp)
{
    const std::string temp = Veze::GetCachesDir() + "Dudeza/stage/temp";
    // One file lies in a subfolder and one directly in the folder, so emptying has to reach into
    // subfolders too.
    Veze::Test::WriteFile(temp + "/left/over.bin", "x");
    Veze::Test::WriteFile(temp + "/stale.tmp", "y");
    DudezaApplicationEnvironmentImpl& environment = Launch();
    EXPECT_EQ(environment.getTempPath(), temp);
    EXPECT_EQ(environment.getDocumentPath(), Veze::GetDocumentsDir() + "Dudeza/stage");
    EXPECT_TRUE(std::filesystem::is_directory(environment.getDocumentPath()));
    EXPECT_TRUE(std::filesystem::is_directory(temp));
    EXPECT_TRUE(std::filesystem::is_empty(temp));

    // The built-in components in their stage order.
    std::vector<std::string> ids;
    for (const DudezaComponentPtr& component : DudezaBase::getComponentList("com.daraduvov.dudeza."))
        ids.push_back(component->getComponentId());
    // The order decides the stages: set-up runs down this list and tear-down runs back up it.
    const std::vector<std::string> expected = {
        "com.daraduvov.dudeza.environment.appication", "com.daraduvov.dudeza.log",
        "com.daraduvov.dudeza.applicationlifecycle", "com.daraduvov.dudeza.persistence",
        "com.daraduvov.dudeza.network", "com.daraduvov.dudeza.velquinidmanager",
        "com.daraduvov.dudeza.environment.velquin",
        "com.daraduvov.dudeza.velquinnetwork"};
    EXPECT_EQ(ids, expected);
}

TEST_F(DudezaApplicationEnvironmentTest, IdentifiersAndDeviceFacts)
{
    DudezaApplicationEnvironmentImpl& environment = Launch();
    const std::optional<std::string> vendor = environment.getIdentifierForVendor();
    ASSERT_TRUE(vendor.has_value());
    // This is the shape of a random (version 4) UUID in capitals: the third group starts with 4
    // and the fourth with 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(
        *vendor, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")));
    EXPECT_EQ(Launch().getIdentifierForVendor(), vendor);
    EXPECT_FALSE(environment.getIdentifierForAdvertiser().has_value());
    EXPECT_EQ(environment.getCarrier(), "000000");
    // The network code is padded to three digits, 4 to 004. With neither code given, the carrier's
    // name decides.
    EXPECT_EQ(DudezaApplicationEnvironmentImpl::CarrierCode("310", "4", "Other"), "310004");
    EXPECT_EQ(DudezaApplicationEnvironmentImpl::CarrierCode(std::nullopt, std::nullopt, "Verizon"), "000012");
    EXPECT_EQ(*environment.getApplicationBundleId(), "org.daraduvov.test");
    // The Info.json written in SetUp has no version entry.
    EXPECT_FALSE(environment.getApplicationVersion().has_value());
    EXPECT_FALSE(environment.getDeviceString().empty());

    Veze::NetworkFacts facts;
    Veze::NetworkInterface loopback{"lo", 0x7F000001u, std::nullopt, true, true};
    Veze::NetworkInterface spare{"eth1", 0xC0A80102u, std::nullopt, true, false};
    Veze::NetworkInterface primary{"wlan0", 0x0A000005u,
                                   std::array<uint8_t, 6>{0xA0, 0x1, 0x2, 0x3, 0x4, 0xFF}, true, false};
    // Addresses are numbers with the first octet highest: 0x0A000005 is 10.0.0.5. The primary
    // interface stands last, so it is found by the default route's name and not by its position.
    facts.mInterfaces = {loopback, spare, primary};
    facts.mDefaultRouteInterface = "wlan0";
    Veze::SetNetworkFactsSource([&] { return std::optional<Veze::NetworkFacts>(facts); });
    EXPECT_EQ(environment.getMACAddress(), "A0-01-02-03-04-FF");
    EXPECT_EQ(environment.getIPAddress(), "10.0.0.5");
    // Without facts the MAC address is empty and the IP address falls back to loopback.
    Veze::SetNetworkFactsSource([] { return std::optional<Veze::NetworkFacts>(); });
    EXPECT_EQ(environment.getMACAddress(), "");
    EXPECT_EQ(environment.getIPAddress(), "127.0.0.1");
    Veze::SetNetworkFactsSource({});
}

} // namespace
} // namespace Dudeza::Test
