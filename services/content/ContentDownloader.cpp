// The download chain of one index file and its listed resources.
#include "services/content/ContentDownloader.h"

#include "framework/data/XMLElement.h"
#include "framework/data/XMLParser.h"
#include "framework/util/Log.h"
#include "framework/util/VezeCommon.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace DynamicContent
{
namespace
{

// Downloads one index and then the resources it lists, with the downloader as the delegate of its
// own connections. After init, updateContent requests the index; the finish callback passes its
// body to QueueResources, and QueueURI checks each address before it enters mQueue.
// fetchNextResource then drains the queue one entry at a time. The callbacks return nothing, so
// mFailed carries a refused address or a failed transfer back to the loop, and mSucceeded is set
// from it at the end.
struct UrlParts
{
    std::string mScheme;
    std::string mHost;
    std::string mPort;
    std::string mPath;
};

// A part the URL lacks comes back as an empty string. curl allocates the text, so it is copied
// before curl_free releases it.
std::string GetPart(CURLU* url, CURLUPart part, unsigned int flags)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr)
        return std::string();
    std::string value(text);
    curl_free(text);
    return value;
}

bool ParseUrl(const std::string& text, UrlParts* parts)
{
    CURLU* url = curl_url();
    if (url == nullptr)
        return false;
    const bool ok = curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    if (ok)
    {
        parts->mScheme = GetPart(url, CURLUPART_SCHEME, 0);
        parts->mHost = GetPart(url, CURLUPART_HOST, 0);
        // CURLU_DEFAULT_PORT fills in the scheme's port when the URL names none, so https URLs
        // with and without :443 compare equal in QueueURI.
        parts->mPort = GetPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        parts->mPath = GetPart(url, CURLUPART_PATH, 0);
        // Host names are case-insensitive but QueueURI compares plain strings, so both sides are
        // lowered first.
        std::transform(parts->mHost.begin(), parts->mHost.end(), parts->mHost.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
    }
    curl_url_cleanup(url);
    return ok;
}

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The lambda takes unsigned char because isalnum is undefined for negative char values. A
    // slash or a percent sign fails the test, so an accepted name cannot lead into another folder.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

ContentDownloader::ContentDownloader(const std::string& folderURL, const std::string& fileName,
                                     const std::string& downloadPath, const ContentUpdateSettings& settings)
    : mCachePath(downloadPath), mFileName(fileName), mContentIndexURL(folderURL + fileName),
      mSettings(settings)
{
}

bool ContentDownloader::init()
{
    struct stat info;
    if (stat(mCachePath.c_str(), &info) != 0 && mkdir(mCachePath.c_str(), 0700) != 0)
        return false;
    mInitialized = true;
    return true;
}

void ContentDownloader::updateContent()
{
    // A queue left over from a failed run also ends the call here. mFailed is never cleared, so a
    // retry takes a new downloader.
    if (!mInitialized || !mQueue.empty())
        return;
    if (!IsPlainFileName(mFileName))
        return;
    CachedConnection index(mContentIndexURL, mCachePath + "/" + mFileName, true, this, mSettings);
    index.makeSynchronousRequest();
    // Resources are fetched one after the other until the queue is empty or one fails.
    while (!mFailed && fetchNextResource())
    {
    }
    mSucceeded = !mFailed;
}

// Only a body whose connection reports both isContents and isFresh is read as an index; any other
// finish changes nothing and so counts as success.
void ContentDownloader::connectionDidFinish(CachedConnection& connection, const std::string& contentData)
{
    if (connection.isContents() && connection.isFresh() && !QueueResources(contentData))
        mFailed = true;
}

void ContentDownloader::connectionDidFail(CachedConnection& connection)
{
    Veze::Log(Veze::LogLevel::Error, "content", "Failed to download " + connection.getURL());
    mFailed = true;
}

bool ContentDownloader::QueueResources(const std::string& index)
{
    // A body that is not XML (a version file) queues nothing.
    Veze::XMLParser parser;
    parser.SetStringSource(index);
    Veze::XMLElement element;
    bool inURI = false;
    std::wstring uri;
    while (parser.NextElement(&element))
    {
        if (element.mKind == Veze::XMLElement::KIND_START_TAG && element.mToken == L"URI")
        {
            inURI = true;
            uri.clear();
        }
        else if (element.mKind == Veze::XMLElement::KIND_TEXT && inURI)
            uri += element.mToken;
        else if (element.mKind == Veze::XMLElement::KIND_END_TAG && element.mToken == L"URI")
        {
            inURI = false;
            // The first refused URI stops the parse. Those queued before it stay in mQueue, but
            // mFailed keeps updateContent from fetching them.
            if (!QueueURI(Trim(Veze::VezeCommon::WStringToUTF8String(uri))))
                return false;
        }
    }
    return true;
}

bool ContentDownloader::QueueURI(const std::string& uri)
{
    UrlParts site;
    UrlParts resource;
    // Default ports count too: an index on plain http has port 80 and an https resource 443, so
    // that pair is refused.
    if (!ParseUrl(mContentIndexURL, &site) || !ParseUrl(uri, &resource) || resource.mScheme != "https" ||
        resource.mHost != site.mHost || resource.mPort != site.mPort)
    {
        Veze::Log(Veze::LogLevel::Warning, "content", "Refused resource URL outside the update site: " + uri);
        return false;
    }
    // "/a/update.vda" gives "update.vda"; a path ending in "/" gives an empty name, which is
    // refused below.
    const std::string name = resource.mPath.substr(resource.mPath.rfind('/') + 1);
    if (!IsPlainFileName(name))
    {
        Veze::Log(Veze::LogLevel::Warning, "content", "Refused resource name: " + uri);
        return false;
    }
    // A later URI with the same name replaces the earlier one.
    mQueue[mCachePath + "/" + name] = uri;
    return true;
}

// True means that a resource was tried, not that it arrived; a failure shows in mFailed. Path and
// URL are copied out because the entry is erased before the request, so each entry is tried once.
bool ContentDownloader::fetchNextResource()
{
    if (mQueue.empty())
        return false;
    const auto next = mQueue.begin();
    const std::string path = next->first;
    const std::string url = next->second;
    mQueue.erase(next);
    CachedConnection connection(url, path, false, this, mSettings);
    connection.makeSynchronousRequest();
    return true;
}

} // namespace DynamicContent
