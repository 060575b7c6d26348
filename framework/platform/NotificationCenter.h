// The notification centre: named notifications with a map of user information, delivered at once
// on the posting thread to every observer of that name, in the order the observers were added.
// The platform shell posts the application's life-cycle notifications here.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Veze
{

using UserInfo = std::map<std::string, std::any>;

struct Notification
{
    std::string mName;
    UserInfo mUserInfo;
};

// The application's life-cycle notifications, posted by the platform shell.
inline constexpr const char* kAppDidFinishLaunchingNotification = "AppDidFinishLaunching";
inline constexpr const char* kAppDidEnterBackgroundNotification = "AppDidEnterBackground";
inline constexpr const char* kAppWillEnterForegroundNotification = "AppWillEnterForeground";
inline constexpr const char* kAppWillResignActiveNotification = "AppWillResignActive";
inline constexpr const char* kAppDidBecomeActiveNotification = "AppDidBecomeActive";
inline constexpr const char* kAppWillTerminateNotification = "AppWillTerminate";

class NotificationCenter
{
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& Default();

    // Adds an observer of one name; returns a token for removing it, never 0.
    uint64_t AddObserver(const std::string& name, Observer observer);
    // Removes an observer; an unknown token is ignored. An observer removed while a post is
    // under way is not called by that post any more.
    void RemoveObserver(uint64_t token);
    void Post(const std::string& name, const UserInfo& userInfo = {});

private:
    struct Entry
    {
        uint64_t mToken = 0;
        std::string mName;
        Observer mObserver;
    };

    bool IsObserving(uint64_t token) const;

    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
    uint64_t mNextToken = 1;
};

// A text value of user information; "" when the key is missing or holds no text.
std::string UserInfoString(const UserInfo& info, const std::string& key);

} // namespace Veze
