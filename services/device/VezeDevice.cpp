// Device facts and the network question.
#include "services/device/VezeDevice.h"

#include "framework/platform/host/HostFolders.h"
#include "framework/util/Log.h"
#include "services/content/CachedConnection.h"
#include "services/device/BackgroundRuns.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace Veze
{
namespace
{

// Turns raw facts of the host into small answers: a network yes or no, a model code and a version
// code. The codes are positions in the two tables, so the order of the entries is their meaning:
// "iPod2,1" is 3, the lowest model VezeGameCenter accepts, and an entry put in before it would
// shift that limit. The network answer is worked out from flags that an installed source or the
// kernel's route table supplies. That source and the probe settings are shared between threads
// behind gMutex.
constexpr std::array<const char*, 12> kMachines = {
    "iPod1,1", "iPhone1,1", "iPhone1,2", "iPod2,1",   "iPod3,1", "iPhone2,1",
    "iPad1,1", "iPhone3,1", "iPod4,1",   "iPhone4,1", "iPad2,1", "i386",
};
// Matched as whole text, not as numbers: "4.1" gives 7, while "4.1.1" matches nothing and gives
// 11.
constexpr std::array<const char*, 11> kSystemVersions = {
    "3.1.3", "3.2", "3.2.1", "3.2.2", "4.0", "4.0.1", "4.0.2", "4.1", "4.2", "4.3", "5.0",
};
constexpr long kProbeTimeoutSeconds = 20;

// Guards the two variables below; hold it only to copy or replace them.
std::mutex gMutex;
VezeDevice::ReachabilitySource gReachabilitySource;
ProbeSettings gProbeSettings;

// When uname fails the text is empty, matches no table entry and so ends as model code 12.
std::string MachineString()
{
    utsname name = {};
    return uname(&name) == 0 ? std::string(name.machine) : std::string();
}

// The interfaces that are up and running, by name, the loopback left out.
bool IsUsableInterface(const std::string& interfaceName)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    // The loop stops through this flag instead of returning, so that the list is freed on every
    // path.
    bool usable = false;
    for (const ifaddrs* entry = list; entry != nullptr && !usable; entry = entry->ifa_next)
    {
        const unsigned flags = entry->ifa_flags;
        usable = interfaceName == entry->ifa_name && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                 (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return usable;
}

// The result of the probe is not used: a delegate that ignores it.
class IgnoreProbeResult : public DynamicContent::CachedConnectionDelegate
{
public:
    void connectionDidFinish(DynamicContent::CachedConnection&, const std::string&) override {}
    void connectionDidFail(DynamicContent::CachedConnection&) override {}
};

// Starts the probe page's request on its own thread; true when it was started.
bool StartProbe(const ProbeSettings& settings)
{
    DynamicContent::ContentUpdateSettings transfer;
    transfer.mTrustedCAFile = settings.mTrustedCAFile;
    transfer.mTimeoutSeconds = kProbeTimeoutSeconds;
    transfer.mMaxDownloadSize = 1 << 20;
    // The page's body goes to a file of its own in the caches folder, replaced on every probe.
    const std::string folder = GetHostCachesDir();
    std::error_code error;
    // The error_code overload does not throw; if the folder cannot be made, the probe is started
    // all the same.
    std::filesystem::create_directories(folder, error);
    // The process id keeps two running copies of the program from using the same file.
    const std::string cachePath = folder + "reachability-probe." + std::to_string(getpid());
    // Everything is captured by value, because the run may still be going after this function has
    // returned.
    return StartBackgroundRun(
        [address = settings.mProbePageAddress, cachePath, transfer]
        {
            // The delegate can live on this thread's stack: the connection is a temporary that is
            // gone at the end of the next statement.
            IgnoreProbeResult ignore;
            DynamicContent::CachedConnection(address, cachePath, true, &ignore, transfer)
                .makeSynchronousRequest();
            unlink(cachePath.c_str());
        });
}

} // namespace

VezeDevice& VezeDevice::sharedInstance()
{
    static VezeDevice device;
    return device;
}

bool VezeDevice::connectedToNetwork()
{
    // Both are copied under the lock and used after it is released, so a slow source holds up no
    // setter, and a source may itself call SetReachabilitySource without a deadlock.
    ReachabilitySource source;
    ProbeSettings probe;
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        source = gReachabilitySource;
        probe = gProbeSettings;
    }
    const std::optional<unsigned> flags = source ? source() : HostReachabilityFlags();
    if (!flags)
    {
        Veze::Log(Veze::LogLevel::Error, "device", "Error. Could not recover network reachability flags");
        return false;
    }
    const bool reachable = (*flags & kReachabilityReachable) != 0;
    const bool needsConnection = (*flags & kReachabilityConnectionRequired) != 0;
    const bool transient = (*flags & kReachabilityTransientConnection) != 0;
    const bool hasProbe = !probe.mProbePageAddress.empty();
    // Started before the flags are judged, so a question answered with false still sends its
    // request; only unreadable flags skip it.
    const bool probeStarted = hasProbe && StartProbe(probe);
    // Flags 0x2 pass, 0x6 (reachable, but a connection is required) fail, and 0x7 pass again,
    // since the transient bit is enough alone.
    if (!((reachable && !needsConnection) || transient))
        return false;
    // Without a probe page there is no request whose failure to start could say NO.
    return probeStarted || !hasProbe;
}

int VezeDevice::getDeviceModel()
{
    // The static local is set on the first call, and the language makes that safe when several
    // threads call at once.
    static const int model = DeviceModelForMachine(MachineString());
    return model;
}

int VezeDevice::getSystemVersion()
{
    return SystemVersionCode(SystemVersionString());
}

int VezeDevice::DeviceModelForMachine(const std::string& machine)
{
    for (size_t i = 0; i < kMachines.size(); ++i)
        if (machine == kMachines[i])
            return static_cast<int>(i);
    // One past the last entry stands for an unknown machine, here 12.
    return static_cast<int>(kMachines.size());
}

int VezeDevice::SystemVersionCode(const std::string& version)
{
    for (size_t i = 0; i < kSystemVersions.size(); ++i)
        if (version == kSystemVersions[i])
            return static_cast<int>(i);
    return static_cast<int>(kSystemVersions.size());
}

std::string VezeDevice::SystemVersionString()
{
    utsname name = {};
    return uname(&name) == 0 ? std::string(name.release) : std::string();
}

std::optional<unsigned> VezeDevice::HostReachabilityFlags()
{
    std::ifstream routes("/proc/net/route");
    // No value means the table could not be read, which the caller logs; a table without a usable
    // default route gives 0 and is not an error.
    if (!routes)
        return std::nullopt;
    std::string line;
    std::getline(routes, line); // the column titles
    while (std::getline(routes, line))
    {
        std::istringstream fields(line);
        std::string interfaceName;
        std::string destination;
        if (!(fields >> interfaceName >> destination))
            continue;
        if (destination == "00000000" && IsUsableInterface(interfaceName))
            return kReachabilityReachable;
    }
    return 0u;
}

void VezeDevice::SetReachabilitySource(ReachabilitySource source)
{
    // A question already under way keeps the copy it took; the new source counts from the next
    // one.
    const std::lock_guard<std::mutex> lock(gMutex);
    gReachabilitySource = std::move(source);
}

void VezeDevice::SetProbeSettings(const ProbeSettings& settings)
{
    const std::lock_guard<std::mutex> lock(gMutex);
    gProbeSettings = settings;
}

} // namespace Veze
