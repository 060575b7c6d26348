// The notification centre: synchronous delivery of named notifications.
#include "framework/platform/NotificationCenter.h"

#include <algorithm>

namespace Veze
{

// Keeps observers in one list guarded by a mutex, each under a token that identifies it for
// removal. Posting copies the matching entries under the lock, then calls them unlocked, looking
// each token up again just before its call.
NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter center;
    return center;
}

uint64_t NotificationCenter::AddObserver(const std::string& name, Observer observer)
{
    std::lock_guard lock(mMutex);
    const uint64_t token = mNextToken++;
    mEntries.push_back({token, name, std::move(observer)});
    return token;
}

void NotificationCenter::RemoveObserver(uint64_t token)
{
    std::lock_guard lock(mMutex);
    std::erase_if(mEntries, [token](const Entry& entry) { return entry.mToken == token; });
}

bool NotificationCenter::IsObserving(uint64_t token) const
{
    // The mutex is not recursive, so a caller must not already hold it.
    std::lock_guard lock(mMutex);
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [token](const Entry& entry) { return entry.mToken == token; });
}

void NotificationCenter::Post(const std::string& name, const UserInfo& userInfo)
{
    // Observers run without the lock held, so they may add or remove observers and post again.
    std::vector<Entry> receivers;
    {
        std::lock_guard lock(mMutex);
        for (const Entry& entry : mEntries)
            if (entry.mName == name)
                receivers.push_back(entry);
    }
    const Notification notification{name, userInfo};
    // If the first receiver removes the second, the second's copy is still here but its token is
    // gone, so it is skipped. An observer added meanwhile waits for the next post.
    for (const Entry& entry : receivers)
        if (IsObserving(entry.mToken))
            entry.mObserver(notification);
}

std::string UserInfoString(const UserInfo& info, const std::string& key)
{
    const auto found = info.find(key);
    if (found == info.end())
        return {};
    // The pointer form gives null on a type mismatch instead of throwing; a value stored as a
    // const char* also ends as "".
    if (const auto* text = std::any_cast<std::string>(&found->second))
        return *text;
    return {};
}

} // namespace Veze
