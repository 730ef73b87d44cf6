// Reads arbitrary bytes as a device profile file, puts the profile in use
// and asks the device facts that come from it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlatformDependent/CommonApple/DeviceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        char pattern[] = "/tmp/ludra_profile_fuzz_XXXXXX";
        return std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp") + "/profile";
    }();
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    DeviceProfile profile;
    if (!LoadDeviceProfile(path.c_str(), profile))
        return 0;
    if (profile.idiom < -1 || profile.cpuCount < -1 || profile.cpuCount > 4096)
        std::abort();
    SetDeviceProfile(&profile);
    const DeviceProfile& used = GetDeviceProfile();
    if (used.model != profile.model || used.systemVersion != profile.systemVersion)
        std::abort();
    SetSystemVersionFlags(used.systemVersion.c_str());
    SetDeviceProfile(nullptr);
    return 0;
}
