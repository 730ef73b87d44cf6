#include "PlatformDependent/CommonApple/DeviceSettings.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string_view>

#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "PlatformDependent/CommonApple/StringHelpers.h"
#include "PlatformDependent/CommonApple/SystemLog.h"

bool _ios42orNewer = true, _ios43orNewer = true, _ios50orNewer = true, _ios60orNewer = true;
bool _ios70orNewer = true, _ios80orNewer = true, _ios81orNewer = true, _ios82orNewer = true;

namespace
{
std::recursive_mutex gSettingsMutex;

// Every string ever handed out stays in this list, so a pointer given to a
// caller lives as long as the process even after a test changes the root.
// The nodes come from malloc and are never freed: they must outlive the
// engine's memory manager, which takes over the program's operator new.
struct KeptText
{
    KeptText* next;
    size_t length;
    char text[1];
};
KeptText* gKept = nullptr;

const char* Keep(const std::string& text)
{
    for (KeptText* node = gKept; node != nullptr; node = node->next)
    {
        if (node->length == text.size() && std::memcmp(node->text, text.data(), text.size()) == 0)
            return node->text;
    }
    auto* node = static_cast<KeptText*>(std::malloc(sizeof(KeptText) + text.size()));
    if (node == nullptr)
        return "";
    node->next = gKept;
    node->length = text.size();
    std::memcpy(node->text, text.data(), text.size());
    node->text[text.size()] = '\0';
    gKept = node;
    return node->text;
}

std::string gRoot;
bool gRootSet = false;
std::string gApplicationOverride;

bool gProfileSet = false;
DeviceProfile gProfile;
DeviceProfile gHostProfile;
bool gHostProfileMade = false;

// Cached facts; reset when the profile or the root changes.
const char* gVendorIdentifier = nullptr;
const char* gUniqueIdentifier = nullptr;
int gGeneration = 0;
float gDPI = -1.0f;
int gCPUCount = -1;
int gPhysicalMemoryMB = 0;

bool gIdleTimerEnabled = true;
void (*gIdleTimerHandler)(bool) = nullptr;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string Join(const std::string& a, const char* b)
{
    if (a.empty())
        return std::string();
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

std::string RootLocked()
{
    return gRootSet ? gRoot : Env("LUDRA_DATA_ROOT");
}

// XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
std::string XdgFolder(const char* variable, const char* homeRelative)
{
    const std::string value = Env(variable);
    if (!value.empty() && value[0] == '/')
        return value;
    return Join(Env("HOME"), homeRelative);
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void ResetFactsLocked()
{
    gVendorIdentifier = nullptr;
    gUniqueIdentifier = nullptr;
    gGeneration = 0;
    gDPI = -1.0f;
    gCPUCount = -1;
}

const DeviceProfile& HostProfileLocked()
{
    if (!gHostProfileMade)
    {
        utsname names {};
        if (uname(&names) == 0)
        {
            gHostProfile.model = names.machine;
            gHostProfile.name = names.nodename;
            gHostProfile.systemName = names.sysname;
            gHostProfile.systemVersion = names.release;
        }
        gHostProfileMade = true;
    }
    return gHostProfile;
}

const DeviceProfile& ProfileLocked()
{
    return gProfileSet ? gProfile : HostProfileLocked();
}

// The minor number after a matched prefix: at most six digits, 0 without any.
int MinorAfter(const char* model, size_t prefixLength)
{
    const char* digits = model + prefixLength;
    int value = 0;
    for (int i = 0; i < 6 && digits[i] >= '0' && digits[i] <= '9'; ++i)
        value = value * 10 + (digits[i] - '0');
    return value;
}

bool BeginsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A stored UUID text: 36 characters of hex digits and dashes at 8, 13, 18, 23.
bool IsUuidText(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (c != '-')
                return false;
        }
        else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
        {
            return false;
        }
    }
    return true;
}

std::string NewUuidText()
{
    unsigned char bytes[16];
    std::random_device random;
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random() & 0xff);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    char text[40];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::string partial;
    size_t position = 0;
    while (position != std::string::npos)
    {
        position = folder.find('/', position + 1);
        partial = folder.substr(0, position);
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

std::string VendorIdentifierLocked()
{
    const std::string library = RootLocked().empty() ? Join(XdgFolder("XDG_CONFIG_HOME", ".config"), "ludra3d")
                                                     : Join(RootLocked(), "Library");
    const std::string path = Join(library, "vendor-identifier");
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file != nullptr)
    {
        char buffer[64] = {};
        size_t length = std::fread(buffer, 1, sizeof(buffer) - 1, file);
        std::fclose(file);
        while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r'))
            --length;
        if (IsUuidText(std::string_view(buffer, length)))
            return std::string(buffer, length);
        PlatformSystemLog("%s: stored vendor identifier is malformed, a new one is made\n", path.c_str());
    }
    else if (!path.empty() && errno != ENOENT)
    {
        // There is a file we cannot read: keep it, and use an identifier for this run only.
        PlatformSystemLog("%s: cannot read the stored vendor identifier (%s)\n", path.c_str(), std::strerror(errno));
        return NewUuidText();
    }
    const std::string made = NewUuidText();
    if (!path.empty() && MakeFolders(library))
    {
        const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
        if (std::FILE* out = std::fopen(temporary.c_str(), "wb"))
        {
            const bool written = std::fprintf(out, "%s\n", made.c_str()) > 0;
            if (std::fclose(out) == 0 && written)
                std::rename(temporary.c_str(), path.c_str());
        }
    }
    return made;
}

const char* const kFontDirs[] = {"/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts",
                                 "/System/Library/Fonts/Core", "/System/Library/Fonts/Extra", nullptr};

// Numeric comparison of dotted version texts: each component as a number.
int CompareVersions(const char* a, const char* b)
{
    while (*a != '\0' || *b != '\0')
    {
        long x = 0;
        long y = 0;
        int digits = 0;
        while (*a >= '0' && *a <= '9' && digits++ < 9)
            x = x * 10 + (*a++ - '0');
        while (*a >= '0' && *a <= '9')
            ++a;
        digits = 0;
        while (*b >= '0' && *b <= '9' && digits++ < 9)
            y = y * 10 + (*b++ - '0');
        while (*b >= '0' && *b <= '9')
            ++b;
        if (x != y)
            return x < y ? -1 : 1;
        if (*a == '.')
            ++a;
        else if (*a != '\0')
            a += std::strlen(a);
        if (*b == '.')
            ++b;
        else if (*b != '\0')
            b += std::strlen(b);
    }
    return 0;
}
}  // namespace

void SetSystemVersionFlags(const char* version)
{
    const char* text = version != nullptr ? version : "";
    _ios70orNewer = CompareVersions(text, "7.0") >= 0;
    _ios80orNewer = CompareVersions(text, "8.0") >= 0;
    _ios81orNewer = CompareVersions(text, "8.1") >= 0;
    _ios82orNewer = CompareVersions(text, "8.2") >= 0;
}

void SetDeviceProfile(const DeviceProfile* profile)
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    gProfileSet = profile != nullptr;
    if (profile != nullptr)
        gProfile = *profile;
    ResetFactsLocked();
}

const DeviceProfile& GetDeviceProfile()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    return ProfileLocked();
}

bool LoadDeviceProfile(const char* path, DeviceProfile& profile)
{
    {
        std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
        profile = HostProfileLocked();
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char line[512];
    int number = 0;
    int lines = 0;
    while (std::fgets(line, sizeof(line), file) != nullptr && lines++ < 256)
    {
        ++number;
        std::string text(line);
        const bool cut = !text.empty() && text.back() != '\n' && !std::feof(file);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (cut)
        {
            PlatformSystemLog("%s:%d: line too long, skipped\n", path, number);
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n')
            {
            }
            continue;
        }
        if (text.empty() || text[0] == '#')
            continue;
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
        {
            PlatformSystemLog("%s:%d: malformed device profile line skipped\n", path, number);
            continue;
        }
        std::string key = text.substr(0, colon);
        std::string value = text.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(value.begin());
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        char* end = nullptr;
        if (key == "model")
            profile.model = value;
        else if (key == "name")
            profile.name = value;
        else if (key == "systemName")
            profile.systemName = value;
        else if (key == "systemVersion")
            profile.systemVersion = value;
        else if (key == "idiom" || key == "cpuCount")
        {
            const long parsed = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || parsed < -1 || parsed > 4096)
            {
                PlatformSystemLog("%s:%d: bad number skipped\n", path, number);
                continue;
            }
            (key == "idiom" ? profile.idiom : profile.cpuCount) = int(parsed);
        }
        else if (key == "screenWidth" || key == "screenHeight" || key == "scale")
        {
            const float parsed = std::strtof(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(parsed >= 0.0f && parsed <= 100000.0f))
            {
                PlatformSystemLog("%s:%d: bad number skipped\n", path, number);
                continue;
            }
            (key == "screenWidth" ? profile.screenWidth : key == "screenHeight" ? profile.screenHeight : profile.scale) =
                parsed;
        }
        else
        {
            PlatformSystemLog("%s:%d: unknown device profile key \"%s\" skipped\n", path, number, key.c_str());
        }
    }
    std::fclose(file);
    return true;
}

void SetShellDataRoot(const std::string& root)
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    gRoot = root;
    gRootSet = !root.empty();
    ResetFactsLocked();
}

std::string GetShellDataRoot()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    return RootLocked();
}

void SetApplicationDirOverride(const std::string& folder)
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    gApplicationOverride = folder;
}

const char* LudraApplicationDir()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (!gApplicationOverride.empty())
        return Keep(gApplicationOverride);
    const std::string root = RootLocked();
    return Keep(root.empty() ? ExecutableFolder() : Join(root, "app"));
}

const char* LudraDocumentsDir()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    const std::string root = RootLocked();
    return Keep(root.empty() ? Join(XdgFolder("XDG_DATA_HOME", ".local/share"), "ludra3d") : Join(root, "Documents"));
}

const char* LudraLibraryDir()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    const std::string root = RootLocked();
    return Keep(root.empty() ? Join(XdgFolder("XDG_CONFIG_HOME", ".config"), "ludra3d") : Join(root, "Library"));
}

const char* LudraCachesDir()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    const std::string root = RootLocked();
    return Keep(root.empty() ? Join(XdgFolder("XDG_CACHE_HOME", ".cache"), "ludra3d") : Join(root, "Caches"));
}

std::string LudraUserConfigBaseDir()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    const std::string root = RootLocked();
    return root.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : Join(root, ".config");
}

bool LudraUpdateNoBackupFlag(const char* path, bool exclude)
{
    if (path == nullptr)
        return false;
    // The attribute's name in the user namespace, the one this host lets a
    // program write; a file without it is not excluded, so removing it from
    // such a file succeeds.
    static const char kAttribute[] = "user.com.apple.MobileBackup";
    if (exclude)
    {
        const char one = 1;
        return setxattr(path, kAttribute, &one, 1, 0) == 0;
    }
    return removexattr(path, kAttribute) == 0 || errno == ENODATA;
}

const char* const* LudraFontDirs()
{
    return kFontDirs;
}

const char* LudraVendorIdentifier()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (gVendorIdentifier == nullptr)
        gVendorIdentifier = Keep(VendorIdentifierLocked());
    return gVendorIdentifier;
}

const char* LudraDeviceName()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    const std::string& name = ProfileLocked().name;
    return name.empty() ? nullptr : Keep(name);
}

const char* LudraSystemName()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    const std::string& name = ProfileLocked().systemName;
    return name.empty() ? nullptr : Keep(name);
}

const char* LudraSystemVersion()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    const std::string& version = ProfileLocked().systemVersion;
    return version.empty() ? nullptr : Keep(version);
}

const char* LudraDeviceModel()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    return Keep(ProfileLocked().model);
}

namespace
{
// The cores this process may run on: a process pinned to two cores of a
// larger machine (taskset, a container's CPU set) that started a worker for
// every core online would have them all spin and wait for those two.
long CoresThisProcessMayUse()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    // More cores than the set holds, or no affinity to ask for.
    return sysconf(_SC_NPROCESSORS_ONLN);
}
}  // namespace

int LudraDeviceCPUCount()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (gCPUCount > 0)
        return gCPUCount;
    const int profiled = ProfileLocked().cpuCount;
    const long count = profiled > 0 ? profiled : CoresThisProcessMayUse();
    if (count <= 0)
        return -1;
    gCPUCount = count > INT_MAX ? INT_MAX : int(count);
    return gCPUCount;
}

int DeviceGenerationForModel(const char* model)
{
    if (model == nullptr)
        return 0;
    struct Row
    {
        const char* prefix;
        bool exact;
        int minorFrom;  // -1: any minor
        int minorTo;
        int generation;
    };
    static const Row kRows[] = {
        {"iPhone2,1", true, -1, 0, 3},   {"iPhone3,", false, -1, 0, 8},   {"iPhone4,", false, -1, 0, 11},
        {"iPhone5,", false, 0, 2, 13},   {"iPhone5,", false, 3, INT_MAX, 17}, {"iPhone6,", false, -1, 0, 18},
        {"iPhone7,2", false, -1, 0, 21}, {"iPhone7,1", false, -1, 0, 22}, {"iPod4,1", true, -1, 0, 9},
        {"iPod5,", false, -1, 0, 14},    {"iPad2,", false, 0, 4, 10},     {"iPad2,", false, 5, INT_MAX, 15},
        {"iPad3,", false, 0, 3, 12},     {"iPad3,", false, 4, INT_MAX, 16}, {"iPad4,", false, 0, 3, 19},
        {"iPad4,", false, 4, 6, 20},     {"iPad4,", false, 7, INT_MAX, 23}, {"iPad5,", false, 3, INT_MAX, 24},
    };
    for (const Row& row : kRows)
    {
        if (row.exact ? std::strcmp(model, row.prefix) != 0 : !BeginsWith(model, row.prefix))
            continue;
        if (row.minorFrom >= 0)
        {
            const int minor = MinorAfter(model, std::strlen(row.prefix));
            if (minor < row.minorFrom || minor > row.minorTo)
                continue;
        }
        return row.generation;
    }
    if (BeginsWith(model, "iPhone"))
        return 10001;
    if (BeginsWith(model, "iPad"))
        return 10002;
    if (BeginsWith(model, "iPod"))
        return 10003;
    return 0;
}

float DeviceDPIForGeneration(int generation)
{
    switch (generation)
    {
        case 3: case 15: return 163.0f;
        case 8: case 11: case 13: case 17: case 18: case 21: case 9: case 14: case 20: case 23: case 10001: case 10003:
            return 326.0f;
        case 22: return 401.0f;
        case 10: return 132.0f;
        case 12: case 16: case 19: case 24: case 10002: return 264.0f;
        default: return -1.0f;
    }
}

int LudraDeviceGeneration()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (gGeneration == 0)
        gGeneration = DeviceGenerationForModel(ProfileLocked().model.c_str());
    return gGeneration;
}

float LudraDeviceDPI()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (gDPI < 0)
    {
        const float dpi = DeviceDPIForGeneration(LudraDeviceGeneration());
        if (dpi > 0)
            gDPI = dpi;
    }
    return gDPI;
}

const char* LudraDeviceUniqueIdentifier()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (gUniqueIdentifier != nullptr)
        return gUniqueIdentifier;
    if (!_ios70orNewer)
    {
        // Older systems hash the link address of "en0".
        char address[64] = {};
        if (std::FILE* file = std::fopen("/sys/class/net/en0/address", "rb"))
        {
            const size_t got = std::fread(address, 1, sizeof(address) - 1, file);
            std::fclose(file);
            unsigned bytes[6];
            if (got >= 17 && std::sscanf(address, "%2x:%2x:%2x:%2x:%2x:%2x", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                                         &bytes[4], &bytes[5]) == 6)
            {
                char text[18];
                std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2],
                              bytes[3], bytes[4], bytes[5]);
                unsigned char digest[16];
                ComputeMD5Hash(reinterpret_cast<const unsigned char*>(text), 17, digest);
                char hex[33];
                for (int i = 0; i < 16; ++i)
                    std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
                gUniqueIdentifier = Keep(hex);
                return gUniqueIdentifier;
            }
        }
    }
    gUniqueIdentifier = LudraVendorIdentifier();
    return gUniqueIdentifier;
}

bool IsIdleTimerEnabled()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    return gIdleTimerEnabled;
}

void SetIdleTimerEnabled(bool enabled)
{
    void (*handler)(bool) = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
        gIdleTimerEnabled = enabled;
        handler = gIdleTimerHandler;
    }
    if (handler != nullptr)
        handler(enabled);
}

void SetIdleTimerHandler(void (*handler)(bool enabled))
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    gIdleTimerHandler = handler;
}

namespace
{
std::atomic<TimeSinceStartupSource> gTimeSinceStartupSource{nullptr};
}  // namespace

void SetTimeSinceStartupSource(TimeSinceStartupSource source)
{
    gTimeSinceStartupSource.store(source);
}

double GetTimeSinceStartup()
{
    if (TimeSinceStartupSource source = gTimeSinceStartupSource.load())
        return source();
    static bool started = false;
    static std::chrono::steady_clock::time_point start;
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (!started)
    {
        started = true;
        start = std::chrono::steady_clock::now();
        return 0.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace iphone
{
const char* const* GetFontDirs()
{
    return LudraFontDirs();
}

const char* GetLaunchScreenXib()
{
    const std::string* name = GetMainBundleInfo().Find("UILaunchStoryboardName");
    if (name == nullptr)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    return Keep(*name);
}

bool SetFileFlags(const char* path, unsigned mask, unsigned values)
{
    if ((mask & 0x9u) == 0)
        return true;
    return LudraUpdateNoBackupFlag(path, (values & 0x9u) != 0);
}
}  // namespace iphone

namespace systeminfo
{
std::string GetPersistentDataPath()
{
    return LudraDocumentsDir();
}

std::string GetTemporaryCachePath()
{
    // With a data root the temporary cache has a folder of its own, so that
    // tests can tell it from the user cache folder.
    const std::string root = GetShellDataRoot();
    return root.empty() ? std::string(LudraCachesDir()) : Join(root, "tmp");
}

std::string GetOperatingSystem()
{
    const char* name = LudraSystemName();
    const char* version = LudraSystemVersion();
    return std::string(name != nullptr ? name : "") + " " + (version != nullptr ? version : "");
}

std::string GetProcessorType()
{
    utsname names {};
    if (uname(&names) != 0 || names.machine[0] == '\0')
        return "UNKNOWN";
    return names.machine;
}

int GetPhysicalMemoryMB()
{
    std::lock_guard<std::recursive_mutex> lock(gSettingsMutex);
    if (gPhysicalMemoryMB != 0)
        return gPhysicalMemoryMB;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        gPhysicalMemoryMB = int((static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)) >> 20);
    return gPhysicalMemoryMB;
}

int GetProcessorCount()
{
    return LudraDeviceCPUCount();
}

int GetNumberOfCores()
{
    const int count = LudraDeviceCPUCount();
    return count < 1 ? 1 : count;
}

std::string GetDeviceModel()
{
    return LudraDeviceModel();
}

std::string GetDeviceUniqueIdentifier()
{
    return LudraDeviceUniqueIdentifier();
}

std::string GetDeviceName()
{
    const char* name = LudraDeviceName();
    return name != nullptr ? name : "";
}

std::string GetDeviceSystemName()
{
    const char* name = LudraSystemName();
    return name != nullptr ? name : "";
}

std::string GetDeviceSystemVersion()
{
    const char* version = LudraSystemVersion();
    return version != nullptr ? version : "";
}
}  // namespace systeminfo
