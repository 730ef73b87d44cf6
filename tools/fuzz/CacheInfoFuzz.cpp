// Reads arbitrary bytes as a cached item's information file: whatever the
// reader accepts names only files inside the item, and no count sizes
// anything.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/WebStream/CachingManager.h"

namespace
{
const std::string& FuzzFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/ludra_cacheinfo_fuzz_XXXXXX";
        return std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp");
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzFolder() + "/__info";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    int32_t time = 0;
    std::vector<std::string> names;
    if (CachingManager::ReadInfoFile(FuzzFolder(), &time, &names))
    {
        for (const std::string& name : names)
        {
            if (name.empty() || name[0] == '/' || name[0] == '\\')
                std::abort();
            // No component climbs out of the item.
            size_t start = 0;
            while (start <= name.size())
            {
                size_t stop = name.find_first_of("/\\", start);
                if (stop == std::string::npos)
                    stop = name.size();
                if (name.compare(start, stop - start, "..") == 0)
                    std::abort();
                start = stop + 1;
            }
        }
    }
    return 0;
}
