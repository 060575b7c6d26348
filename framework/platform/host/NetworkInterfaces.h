// The machine's network as the host layer sees it: the interfaces with their addresses, the
// default route, and the reachability flags the SDK's network status is built from. Tests
// replace the source of these facts with their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Veze
{

struct NetworkInterface
{
    std::string mName;
    // The IPv4 address in host byte order, when the interface has one.
    std::optional<uint32_t> mIPv4;
    // The link-layer address, when it is six bytes long.
    std::optional<std::array<uint8_t, 6>> mHardwareAddress;
    bool mUp = false;
    bool mLoopback = false;
};

// Reachability flags, bit for bit as the SDK reads them.
enum ReachabilityFlag : uint32_t
{
    kReachabilityTransientConnection = 1u << 0,
    kReachabilityReachable = 1u << 1,
    kReachabilityConnectionRequired = 1u << 2,
    kReachabilityConnectionOnTraffic = 1u << 3,
    kReachabilityInterventionRequired = 1u << 4,
    kReachabilityConnectionOnDemand = 1u << 5,
    kReachabilityIsLocalAddress = 1u << 16,
    kReachabilityIsDirect = 1u << 17,
    kReachabilityIsCellular = 1u << 18,
};

struct NetworkFacts
{
    std::vector<NetworkInterface> mInterfaces;
    // The interface that carries the default route; "" when there is none.
    std::string mDefaultRouteInterface;
};

// Where the facts come from: the machine itself unless a test installed a source. Nothing when
// the interface list cannot be read.
using NetworkFactsSource = std::function<std::optional<NetworkFacts>()>;
void SetNetworkFactsSource(NetworkFactsSource source);
std::optional<NetworkFacts> GetNetworkFacts();

// The machine's main interface: the one with the default route, else the first non-loopback
// interface that is up; "" when there is none.
std::string PrimaryInterfaceName(const NetworkFacts& facts);

// The flags for reaching an IPv4 address (host byte order): the internet (0.0.0.0) is reachable
// through a default route on an interface that is up; the link-local network (169.254.0.0) is
// reachable and direct when an interface that is up holds a link-local address; any other
// address is reachable like the internet.
// Nothing when the facts cannot be read.
std::optional<uint32_t> ReachabilityFlagsForAddress(uint32_t address);

} // namespace Veze
