// The device's facts and the application's folders, as the shell and the
// engine ask for them. Answers that cannot change are computed once and kept
// for the process; the strings handed out stay valid for the whole process.
//
// Folders follow the XDG base directories, or all lie under one data root
// (tests and the headless front point it at a temporary folder). With a data
// root R: application R/app, documents R/Documents, library R/Library, caches
// R/Caches, temporary cache R/tmp, user configuration base R/.config.
//
// Device facts come from the host, or from a device profile that the front
// was given (tests use profiles to play a particular phone or tablet).
#pragma once

#include <cstdint>
#include <string>

// System version flags. The host is taken as the newest system: all are true
// unless a test or a device profile says otherwise.
extern bool _ios42orNewer, _ios43orNewer, _ios50orNewer, _ios60orNewer;
extern bool _ios70orNewer, _ios80orNewer, _ios81orNewer, _ios82orNewer;
// Sets the last four from a version text such as "7.1" (numeric comparison).
void SetSystemVersionFlags(const char* version);

struct DeviceProfile
{
    std::string model;          // the hardware identifier, for example "iPhone7,2"
    std::string name;
    std::string systemName;
    std::string systemVersion;
    int idiom = -1;             // 0 phone, 1 tablet, -1 none reported
    float screenWidth = 0;      // main screen in points
    float screenHeight = 0;
    float scale = 1;
    int cpuCount = 0;           // 0: the host's
};

// Null returns to the host. Resets the cached device facts.
void SetDeviceProfile(const DeviceProfile* profile);
// The host's facts, or the profile in use.
const DeviceProfile& GetDeviceProfile();
// Reads "key: value" lines (model, name, systemName, systemVersion, idiom,
// screenWidth, screenHeight, scale, cpuCount) on top of the host's facts.
// False when the file cannot be read; unknown or malformed lines are skipped
// with a warning.
bool LoadDeviceProfile(const char* path, DeviceProfile& profile);

// An empty root returns to the host folders. The environment variable
// LUDRA_DATA_ROOT supplies the root when none was set.
void SetShellDataRoot(const std::string& root);
std::string GetShellDataRoot();
// The application (bundle) folder in place of the root's or the executable's.
void SetApplicationDirOverride(const std::string& folder);

const char* LudraApplicationDir();
const char* LudraDocumentsDir();
const char* LudraLibraryDir();
const char* LudraCachesDir();
// The folder under which the engine makes its user configuration folder.
std::string LudraUserConfigBaseDir();
// Sets (a one-byte 1) or removes the file's exclude-from-backup attribute,
// "com.apple.MobileBackup" in the user namespace; true on success (removing
// it from a file without it succeeds).
bool LudraUpdateNoBackupFlag(const char* path, bool exclude);
// Null-terminated.
const char* const* LudraFontDirs();

const char* LudraVendorIdentifier();
const char* LudraDeviceName();
const char* LudraSystemName();
const char* LudraSystemVersion();
const char* LudraDeviceModel();
int LudraDeviceCPUCount();
int LudraDeviceGeneration();
float LudraDeviceDPI();
const char* LudraDeviceUniqueIdentifier();

// The generation code and DPI of a model identifier (0 and -1 when unknown).
int DeviceGenerationForModel(const char* model);
float DeviceDPIForGeneration(int generation);

// The platform idle timer; the window front installs what acts on it (the
// screen saver), headless it is state only.
bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);
void SetIdleTimerHandler(void (*handler)(bool enabled));

// Seconds since the first call, or what the installed source returns.
double GetTimeSinceStartup();
// Tests and the headless host drive time by hand: the source returns seconds
// since start-up; null restores the monotonic clock.
using TimeSinceStartupSource = double (*)();
void SetTimeSinceStartupSource(TimeSinceStartupSource source);

namespace iphone
{
const char* const* GetFontDirs();
// The information dictionary's "UILaunchStoryboardName", or null.
const char* GetLaunchScreenXib();
// Bits 0x1 and 0x8 of the mask select the exclude-from-backup flag.
bool SetFileFlags(const char* path, unsigned mask, unsigned values);
}

namespace systeminfo
{
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();
std::string GetOperatingSystem();
std::string GetProcessorType();
int GetPhysicalMemoryMB();
int GetProcessorCount();
// At least 1.
int GetNumberOfCores();
std::string GetDeviceModel();
std::string GetDeviceUniqueIdentifier();
std::string GetDeviceName();
std::string GetDeviceSystemName();
std::string GetDeviceSystemVersion();
}
