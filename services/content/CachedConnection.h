// One synchronous HTTPS download whose body goes to a file; the result is reported to a
// delegate before makeSynchronousRequest returns. The body is written to a temporary file
// beside the destination and renamed into place only when the whole transfer succeeded.
#pragma once

#include "services/content/ContentUpdateSettings.h"

#include <string>

namespace DynamicContent
{

class CachedConnection;

class CachedConnectionDelegate
{
public:
    virtual ~CachedConnectionDelegate() = default;
    // CONTENTDATA holds the body of an index download; it is empty for other downloads.
    virtual void connectionDidFinish(CachedConnection& connection, const std::string& contentData) = 0;
    virtual void connectionDidFail(CachedConnection& connection) = 0;
};

class CachedConnection
{
public:
    CachedConnection(const std::string& url, const std::string& cachePath, bool isContents,
                     CachedConnectionDelegate* delegate, const ContentUpdateSettings& settings);

    // Fetches the URL (https only, certificate verified), following redirects within the same
    // host and port. Success: a status below 400 and the whole body written to the destination;
    // then the delegate's connectionDidFinish, otherwise its connectionDidFail.
    void makeSynchronousRequest();

    bool isContents() const { return mContents; }
    bool isFresh() const { return mFresh; }
    const std::string& getURL() const { return mURL; }

private:
    bool Fetch(std::string* body);

    CachedConnectionDelegate* mDelegate;
    std::string mCachePath;
    std::string mURL;
    bool mContents;
    bool mFresh = false;
    ContentUpdateSettings mSettings;
};

} // namespace DynamicContent
