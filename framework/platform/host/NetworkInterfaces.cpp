// The machine's network interfaces, default route and reachability flags.
#include "framework/platform/host/NetworkInterfaces.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>

namespace Veze
{
namespace
{

// Gathers network facts and turns them into a main interface name or reachability flags.
// GetNetworkFacts asks the installed source if there is one, else reads getifaddrs and the
// kernel's route table. Nothing is cached, so ReachabilityFlagsForAddress works on a fresh
// snapshot at each call. The lock guards only the installed source.
std::mutex gSourceLock;
NetworkFactsSource gSource;

// Finds the entry by name or appends an empty one. The reference holds only until the next append,
// which may move the list's storage.
NetworkInterface& InterfaceNamed(std::vector<NetworkInterface>& list, const std::string& name)
{
    for (NetworkInterface& entry : list)
        if (entry.mName == name)
            return entry;
    list.push_back(NetworkInterface{});
    list.back().mName = name;
    return list.back();
}

// The interface of the first default route in the kernel's routing table.
std::string ReadDefaultRouteInterface()
{
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // the column titles
    while (std::getline(routes, line))
    {
        std::istringstream fields(line);
        std::string name;
        std::string destination;
        if (fields >> name >> destination && destination == "00000000")
            return name;
    }
    return std::string();
}

std::optional<NetworkFacts> ReadMachineFacts()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    NetworkFacts facts;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_name == nullptr)
            continue;
        // getifaddrs gives one entry per address, so an interface with a link-layer and an IPv4
        // address comes up twice; both are merged under its name.
        NetworkInterface& info = InterfaceNamed(facts.mInterfaces, entry->ifa_name);
        info.mUp = (entry->ifa_flags & IFF_UP) != 0;
        info.mLoopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (entry->ifa_addr == nullptr)
            continue;
        // The first IPv4 address is kept; further ones on the same interface are passed over.
        if (entry->ifa_addr->sa_family == AF_INET && !info.mIPv4)
        {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            info.mIPv4 = ntohl(address->sin_addr.s_addr);
        }
        else if (entry->ifa_addr->sa_family == AF_PACKET)
        {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            if (link->sll_halen == 6)
            {
                std::array<uint8_t, 6> bytes{};
                for (size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = link->sll_addr[i];
                info.mHardwareAddress = bytes;
            }
        }
    }
    freeifaddrs(list);
    facts.mDefaultRouteInterface = ReadDefaultRouteInterface();
    return facts;
}

bool IsLinkLocal(uint32_t address)
{
    return (address & 0xFFFF0000u) == 0xA9FE0000u;
}

} // namespace

void SetNetworkFactsSource(NetworkFactsSource source)
{
    std::lock_guard lock(gSourceLock);
    gSource = std::move(source);
}

std::optional<NetworkFacts> GetNetworkFacts()
{
    NetworkFactsSource source;
    {
        std::lock_guard lock(gSourceLock);
        // Copied so that the source runs without the lock held; it may then call
        // SetNetworkFactsSource itself without a deadlock.
        source = gSource;
    }
    return source ? source() : ReadMachineFacts();
}

std::string PrimaryInterfaceName(const NetworkFacts& facts)
{
    if (!facts.mDefaultRouteInterface.empty())
        return facts.mDefaultRouteInterface;
    for (const NetworkInterface& entry : facts.mInterfaces)
        if (entry.mUp && !entry.mLoopback)
            return entry.mName;
    return std::string();
}

std::optional<uint32_t> ReachabilityFlagsForAddress(uint32_t address)
{
    const std::optional<NetworkFacts> facts = GetNetworkFacts();
    if (!facts)
        return std::nullopt;
    // A default route alone is not enough: its interface must also be listed and up.
    bool routed = false;
    for (const NetworkInterface& entry : facts->mInterfaces)
        if (entry.mName == facts->mDefaultRouteInterface && entry.mUp)
            routed = true;
    uint32_t flags = 0;
    if (IsLinkLocal(address))
    {
        for (const NetworkInterface& entry : facts->mInterfaces)
            if (entry.mUp && entry.mIPv4 && IsLinkLocal(*entry.mIPv4))
                flags = kReachabilityReachable | kReachabilityIsDirect;
        // Link-local addresses return here, so a default route never makes them reachable. The
        // flags are 0x20002 or 0.
        return flags;
    }
    return routed ? flags | kReachabilityReachable : flags;
}

} // namespace Veze
