// Whether the machine can reach the internet (or the link-local network), from the host's
// reachability flags. A notifier re-reads the flags on the main run loop and posts a change
// notification, with the object as sender, when they change.
#pragma once

#include "sdk/core/DudezaComponent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Dudeza
{

inline constexpr const char* DUDEZA_NOTIFICATION_NETWORK_REACHABILITY_CHANGE =
    "com.daraduvov.dudeza.notification.networkReachbilityChanged";
// How often the notifier re-reads the flags, in seconds.
inline constexpr double DUDEZA_REACHABILITY_POLL_INTERVAL = 2.0;

class DudezaNetworkReachability final : public DudezaLogSource
{
public:
    ~DudezaNetworkReachability() override;

    static std::unique_ptr<DudezaNetworkReachability>
    createReachabilityWithAddress(const std::string& address, bool forLocalWifi);
    static std::unique_ptr<DudezaNetworkReachability> reachabilityWithHostName(const std::string& hostName);
    static std::unique_ptr<DudezaNetworkReachability> reachabilityWithAddress(const std::string& address);
    static std::unique_ptr<DudezaNetworkReachability> reachabilityForInternetConnection();
    static std::unique_ptr<DudezaNetworkReachability> reachabilityForLocalWiFi();

    std::string getLogSourceTitle() const override { return "Network"; }

    // Reads the flags: 0 not reachable, 1 reachable after bringing up a cellular connection, 2
    // reachable.
    void check();
    int status() const { return m_status; }
    void startNotifier();
    void stopNotifier();

    // The status the flags give (the rules of `check`).
    static int StatusFromFlags(uint32_t flags, bool localWifi);

private:
    DudezaNetworkReachability() = default;
    std::optional<uint32_t> ReadFlags() const;

    // The watched IPv4 address (host byte order); a host name is reached like the internet.
    uint32_t mAddress = 0;
    bool m_isLocalWiFiReachability = false;
    std::atomic<int> m_status{0};
    uint64_t mNotifierTimer = 0;
    std::optional<uint32_t> mLastFlags;
};

} // namespace Dudeza
