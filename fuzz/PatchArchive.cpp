// Feeds arbitrary bytes to the patch archive loader as an "update.vda" file, and applies what
// loads to a scratch folder. Nothing may crash, read out of bounds or leak, no allocation may
// follow a length that the body cannot hold, and no file may be written outside the folder.
#include "services/content/Archive.h"

#include "services/content/ContentFiles.h"

#include "framework/util/VezeCommon.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = memfd_create("update.vda", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (write(fd, data, size) == ssize_t(size))
    {
        DiffArchive::Archive archive;
        // Small cap: bodies that claim more are refused quickly.
        archive.SetMaxBodySize(size_t(4) << 20);
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        if (archive.LoadFromFile(Veze::VezeCommon::UTF8StringToWString(path)))
        {
            std::string pattern = "/tmp/fuzz-archive-XXXXXX";
            if (mkdtemp(pattern.data()) != nullptr)
            {
                const std::string folder = pattern + "/content";
                Veze::VezeCommon::MkDir(folder);
                archive.RunInstructions(Veze::VezeCommon::UTF8StringToWString(folder));
                DynamicContent::RemoveTree(pattern);
            }
        }
    }
    close(fd);
    return 0;
}
