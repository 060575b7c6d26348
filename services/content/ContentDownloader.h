// Fetches one index file from a folder URL into a local folder, then every resource whose URL
// the index lists in a "URI" element, each saved under the last part of its URL. Runs on the
// calling thread; the chain stops at the first failed download.
#pragma once

#include "services/content/CachedConnection.h"
#include "services/content/ContentUpdateSettings.h"

#include <map>
#include <string>

namespace DynamicContent
{

class ContentDownloader : public CachedConnectionDelegate
{
public:
    // FOLDERURL ends in "/"; the index URL is it with the file name appended.
    ContentDownloader(const std::string& folderURL, const std::string& fileName,
                      const std::string& downloadPath, const ContentUpdateSettings& settings);

    // Creates the download folder (not its parents) when missing; false when that fails.
    bool init();
    // Downloads the index and then every listed resource.
    void updateContent();
    // The index and every listed resource were downloaded.
    bool isSucceeded() const { return mSucceeded; }

    void connectionDidFinish(CachedConnection& connection, const std::string& contentData) override;
    void connectionDidFail(CachedConnection& connection) override;

    // Queues the URIs of an index; false when one is not an https URL on the index's own host
    // and port, or its last part is no plain file name ([A-Za-z0-9._-]+, not "." or "..").
    bool QueueResources(const std::string& index);
    // Destination file path to URL, fetched in key order.
    const std::map<std::string, std::string>& GetQueue() const { return mQueue; }

private:
    bool QueueURI(const std::string& uri);
    bool fetchNextResource();

    bool mSucceeded = false;
    bool mFailed = false;
    bool mInitialized = false;
    // Destination file path to URL, fetched in key order.
    std::map<std::string, std::string> mQueue;
    std::string mCachePath;
    std::string mFileName;
    std::string mContentIndexURL;
    ContentUpdateSettings mSettings;
};

} // namespace DynamicContent
