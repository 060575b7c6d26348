// Feeds arbitrary bytes to the readers of what the update site sends: the version files
// ("latest.txt", "current.txt") and the download manifest ("manifest.xml"). The first byte picks
// the reader. Nothing may crash or overflow; a version line that parses has a version of dotted
// numbers that each fit 32 bits and an interval of 0 or more; versions compare consistently;
// every resource a manifest queues is saved as a plain file name in the download folder.
#include "services/content/ContentDownloader.h"
#include "services/content/VersionFile.h"

#include "framework/util/VersionCompare.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

const std::string kSite = "https://updates.example.test:8443/updates/Gorvel/1.0/en-us/";
const std::string kFolder = "/nonexistent/fuzz-downloads";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

void VersionLine(const std::string& text)
{
    DynamicContent::VersionFile file("1.0.0.0", 24);
    if (file.parseVersionInfo(text))
    {
        Check(file.getUpdateInterval() >= 0);
        const std::string version = file.getVersion();
        size_t start = 0;
        for (;;)
        {
            const size_t dot = version.find('.', start);
            const std::string part =
                version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            Check(!part.empty() && Veze::DigitsFitInt32(part));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
    }
    // Any two texts compare consistently, the comparison of a text with itself is equal.
    const size_t half = text.size() / 2;
    const std::string a = text.substr(0, half);
    const std::string b = text.substr(half);
    Check(Sign(Veze::CompareVersions(a, b)) == -Sign(Veze::CompareVersions(b, a)));
    Check(Veze::CompareVersions(a, a) == 0);
    const DynamicContent::VersionFile left(a, 24);
    const DynamicContent::VersionFile right(b, 24);
    Check(!(left > right && right > left));
}

void VersionFileOnDisk(const std::string& text)
{
    const int fd = memfd_create("latest.txt", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (write(fd, text.data(), text.size()) == ssize_t(text.size()))
    {
        DynamicContent::VersionFile file("1.0.0.0", 24);
        const bool valid = file.load("/proc/self/fd/" + std::to_string(fd), 1700000000);
        Check(valid || file.getVersion() == "1.0.0.0");
    }
    close(fd);
}

void Manifest(const std::string& text)
{
    DynamicContent::ContentDownloader downloader(kSite, "manifest.xml", kFolder,
                                                 DynamicContent::ContentUpdateSettings());
    downloader.QueueResources(text);
    for (const auto& [path, url] : downloader.GetQueue())
    {
        Check(!url.empty());
        Check(path.compare(0, kFolder.size() + 1, kFolder + "/") == 0);
        const std::string name = path.substr(kFolder.size() + 1);
        Check(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3)
    {
    case 0:
        VersionLine(text);
        break;
    case 1:
        VersionFileOnDisk(text);
        break;
    default:
        Manifest(text);
        break;
    }
    return 0;
}
