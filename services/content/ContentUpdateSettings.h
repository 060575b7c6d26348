// Deployment settings of the content update: which certificate authorities the update site's
// TLS certificate must chain to, and the size caps on what the site may send.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace DynamicContent
{

struct ContentUpdateSettings
{
    // PEM file of the authorities trusted for the update site; empty: the system's store.
    // Certificate and host name are verified in every case.
    std::string mTrustedCAFile;
    // The largest file one download may write.
    uint64_t mMaxDownloadSize = uint64_t(64) << 20;
    // The largest body a patch archive may inflate to.
    size_t mMaxArchiveBodySize = size_t(256) << 20;
    // A request with no progress for this long fails.
    long mTimeoutSeconds = 60;
    // When set, a transfer in progress stops within about a second of this turning true.
    const std::atomic<bool>* mCancel = nullptr;
};

} // namespace DynamicContent
