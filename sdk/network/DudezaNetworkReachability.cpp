// Network reachability from the host's flags.
#include "sdk/network/DudezaNetworkReachability.h"

#include "framework/platform/NotificationCenter.h"
#include "framework/platform/RunLoop.h"
#include "framework/platform/host/NetworkInterfaces.h"
#include "sdk/core/DudezaLog.h"

#include <arpa/inet.h>

namespace Dudeza
{
namespace
{

// One letter for a set bit, a dash for a clear one, so every flag keeps its column in the log
// line. With only the reachable bit set, an internet object logs "-R ------- internet".
char Flag(uint32_t flags, uint32_t bit, char letter)
{
    return (flags & bit) != 0 ? letter : '-';
}

} // namespace

DudezaNetworkReachability::~DudezaNetworkReachability()
{
    // The notifier's timer calls back through a bare this, so it has to be invalidated before the
    // object goes away.
    stopNotifier();
}

std::unique_ptr<DudezaNetworkReachability>
DudezaNetworkReachability::createReachabilityWithAddress(const std::string& address, bool forLocalWifi)
{
    in_addr parsed{};
    // inet_aton returns 0 for text it cannot parse; the caller then gets null and no object is
    // made.
    if (inet_aton(address.c_str(), &parsed) == 0)
    {
        Log().writeTitle(DUDEZA_LOG_ERROR, "Network",
                         "Failed to convert the IP address string into a sockaddr_in: %s", address.c_str());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<DudezaNetworkReachability> reachability(new DudezaNetworkReachability());
    reachability->mAddress = ntohl(parsed.s_addr);
    reachability->m_isLocalWiFiReachability = forLocalWifi;
    return reachability;
}

std::unique_ptr<DudezaNetworkReachability>
DudezaNetworkReachability::reachabilityWithHostName(const std::string& hostName)
{
    if (hostName.empty())
    {
        Log().writeTitle(DUDEZA_LOG_ERROR, "Network", "Invalid hostname for reachability check");
        return nullptr;
    }
    return std::unique_ptr<DudezaNetworkReachability>(new DudezaNetworkReachability());
}

std::unique_ptr<DudezaNetworkReachability>
DudezaNetworkReachability::reachabilityWithAddress(const std::string& address)
{
    if (address.empty())
    {
        Log().writeTitle(DUDEZA_LOG_ERROR, "Network", "Invalid ip address for reachability check");
        return nullptr;
    }
    return createReachabilityWithAddress(address, false);
}

std::unique_ptr<DudezaNetworkReachability> DudezaNetworkReachability::reachabilityForInternetConnection()
{
    return createReachabilityWithAddress("0.0.0.0", false);
}

std::unique_ptr<DudezaNetworkReachability> DudezaNetworkReachability::reachabilityForLocalWiFi()
{
    // The true picks the stricter local rule in StatusFromFlags, which also asks for the direct
    // flag.
    return createReachabilityWithAddress("169.254.0.0", true);
}

std::optional<uint32_t> DudezaNetworkReachability::ReadFlags() const
{
    return Veze::ReachabilityFlagsForAddress(mAddress);
}

int DudezaNetworkReachability::StatusFromFlags(uint32_t flags, bool localWifi)
{
    const bool reachable = (flags & Veze::kReachabilityReachable) != 0;
    // For the local network being reachable is not enough: the address must also be directly
    // attached, otherwise the result is 0. The result 1 does not occur here.
    if (localWifi)
        return reachable && (flags & Veze::kReachabilityIsDirect) != 0 ? 2 : 0;
    if (!reachable)
        return 0;
    // Reachable with no connection to bring up gives 2, on a cellular link too; 1 does not simply
    // mean cellular.
    if ((flags & Veze::kReachabilityConnectionRequired) == 0)
        return 2;
    const bool onTrafficOrDemand =
        (flags & (Veze::kReachabilityConnectionOnTraffic | Veze::kReachabilityConnectionOnDemand)) != 0;
    // Traffic itself brings the connection up and nobody has to step in, so this counts as
    // reachable.
    if (onTrafficOrDemand && (flags & Veze::kReachabilityInterventionRequired) == 0)
        return 2;
    // What is left needs a connection that will not come up unaided. Reachable, connection
    // required and cellular gives 1; the same flags without cellular give 0.
    return (flags & Veze::kReachabilityIsCellular) != 0 ? 1 : 0;
}

void DudezaNetworkReachability::check()
{
    // Reset first, so that a failed read leaves "not reachable" and not the result of an earlier
    // check.
    m_status = 0;
    const std::optional<uint32_t> flags = ReadFlags();
    if (!flags)
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this, "Get reachability flag failed");
        return;
    }
    const uint32_t f = *flags;
    Log().writeSource(
        DUDEZA_LOG_INFO, this, "Reachability Flag Status: %c%c %c%c%c%c%c%c%c %s\n",
        Flag(f, Veze::kReachabilityIsCellular, 'W'), Flag(f, Veze::kReachabilityReachable, 'R'),
        Flag(f, Veze::kReachabilityTransientConnection, 't'),
        Flag(f, Veze::kReachabilityConnectionRequired, 'c'),
        Flag(f, Veze::kReachabilityConnectionOnTraffic, 'C'),
        Flag(f, Veze::kReachabilityInterventionRequired, 'i'),
        Flag(f, Veze::kReachabilityConnectionOnDemand, 'D'), Flag(f, Veze::kReachabilityIsLocalAddress, 'l'),
        Flag(f, Veze::kReachabilityIsDirect, 'd'), m_isLocalWiFiReachability ? "localWifi" : "internet");
    m_status = StatusFromFlags(f, m_isLocalWiFiReachability);
}

void DudezaNetworkReachability::startNotifier()
{
    // A repeated start replaces the timer; otherwise the old one would keep firing with its id
    // lost.
    stopNotifier();
    // The baseline is read before the first tick, so starting posts nothing by itself and only
    // later changes are reported.
    mLastFlags = ReadFlags();
    mNotifierTimer = Veze::RunLoop::Main().ScheduleTimer(
        DUDEZA_REACHABILITY_POLL_INTERVAL, true,
        [this]
        {
            const std::optional<uint32_t> flags = ReadFlags();
            // The optionals are compared whole: two failed reads in a row count as no change,
            // while going from a failed read to a good one, or back, is a change.
            if (flags == mLastFlags)
                return;
            mLastFlags = flags;
            Veze::UserInfo info;
            // Only the raw pointer is sent. The timer does not update m_status, so an observer has
            // to call check() before status() reflects the new flags.
            info["object"] = this;
            Veze::NotificationCenter::Default().Post(DUDEZA_NOTIFICATION_NETWORK_REACHABILITY_CHANGE, info);
        });
}

void DudezaNetworkReachability::stopNotifier()
{
    // An id of 0 means no timer runs, which makes it fine to call this repeatedly or before any
    // start.
    if (mNotifierTimer != 0)
        Veze::RunLoop::Main().InvalidateTimer(mNotifierTimer);
    mNotifierTimer = 0;
}

} // namespace Dudeza
