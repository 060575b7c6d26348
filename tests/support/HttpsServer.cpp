// A loopback HTTPS file server for tests of downloads.
#include "tests/support/HttpsServer.h"

namespace Veze::Test
{

// The handler captures `this` and can run on the server's worker threads as soon as `mServer` is
// built. As the last member, `mServer` starts after the lock and the maps it needs.
HttpsServer::HttpsServer() : mServer([this](const SdkHttpRequest& request) { return Answer(request); }) {}

void HttpsServer::SetFile(const std::string& path, const std::string& body)
{
    std::lock_guard lock(mLock);
    mFiles[path] = body;
}

void HttpsServer::RemoveFile(const std::string& path)
{
    std::lock_guard lock(mLock);
    mFiles.erase(path);
}

void HttpsServer::Redirect(const std::string& path, const std::string& location, int status)
{
    std::lock_guard lock(mLock);
    mRedirects[path] = {status, location};
}

void HttpsServer::Stall(const std::string& path)
{
    std::lock_guard lock(mLock);
    mStalled.insert(path);
}

std::vector<std::string> HttpsServer::Requests()
{
    std::lock_guard lock(mLock);
    return mRequests;
}

SdkHttpReply HttpsServer::Answer(const SdkHttpRequest& request)
{
    // Without a '?', `find` gives npos and the whole path is kept; "/a?x=1" becomes "/a".
    const std::string path = request.mPath.substr(0, request.mPath.find('?'));
    std::lock_guard lock(mLock);
    // Recorded before the lookups, so stalled, redirected and missing paths are listed too.
    mRequests.push_back(path);
    SdkHttpReply reply;
    // A stall wins over a redirect, and a redirect over a file. The waiting is done by the caller,
    // after this lock is released.
    if (mStalled.count(path) != 0)
    {
        reply.mNeverAnswer = true;
        return reply;
    }
    if (const auto redirect = mRedirects.find(path); redirect != mRedirects.end())
    {
        reply.mStatus = redirect->second.first;
        reply.mHeaders.emplace_back("Location", redirect->second.second);
        reply.mBody = "moved\n";
        return reply;
    }
    const auto found = mFiles.find(path);
    if (found == mFiles.end())
    {
        reply.mStatus = 404;
        reply.mBody = "not found\n";
        return reply;
    }
    reply.mBody = found->second;
    return reply;
}

} // namespace Veze::Test
