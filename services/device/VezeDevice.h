// Facts about the device: whether a network connection is available, the hardware model and the
// system version, each as a small code from a fixed table of handheld models and versions. This
// machine's own values ("x86_64", "6.1.0-...") are in neither table, so it reports model 12 and
// version 11, which pass every check of the form "code at least n".
//
// Reachability comes from the machine's interfaces and routes (a test puts its own source in
// place). Each question about the network also starts a request for the probe page, whose
// outcome plays no part in the answer; without a probe address set, no request is made.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Veze
{

// Reachability flags, as the answer to "can the internet be reached".
enum ReachabilityFlags : unsigned
{
    kReachabilityTransientConnection = 0x1,
    kReachabilityReachable = 0x2,
    kReachabilityConnectionRequired = 0x4,
};

struct ProbeSettings
{
    // The page requested on every network question (https); empty: none.
    std::string mProbePageAddress;
    // PEM file of the authorities trusted for it; empty: the system's store.
    std::string mTrustedCAFile;
};

class VezeDevice
{
public:
    // The flags, or nothing when they cannot be read.
    using ReachabilitySource = std::function<std::optional<unsigned>()>;

    static VezeDevice& sharedInstance();

    static bool connectedToNetwork();
    // The model code (0 to 12), worked out once per process.
    static int getDeviceModel();
    // The system version code (0 to 11), looked up on every call.
    static int getSystemVersion();

    // The tables.
    static int DeviceModelForMachine(const std::string& machine);
    static int SystemVersionCode(const std::string& version);
    // The system version text of this machine (its kernel release).
    static std::string SystemVersionString();
    // The flags from the machine's interfaces and routes: reachable when an interface that is up
    // (not the loopback) carries the default route.
    static std::optional<unsigned> HostReachabilityFlags();

    // An empty source restores the machine's.
    static void SetReachabilitySource(ReachabilitySource source);
    static void SetProbeSettings(const ProbeSettings& settings);

private:
    VezeDevice() = default;
};

} // namespace Veze
