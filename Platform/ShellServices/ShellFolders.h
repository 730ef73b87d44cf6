// The application shell's folders on this host. On the device they come from
// the application bundle and the user's sandbox; here they follow the XDG base
// directories under the home folder, or all lie under one data root when one
// is set (tests point it at a temporary folder so nothing is written elsewhere).
//
// With a data root R: application R/app, caches R/Caches, persistent data
// R/Documents, temporary cache R/tmp, user configuration base R/.config.
#pragma once

#include <string>

// An empty root returns to the host folders. The environment variable
// LUDRA_DATA_ROOT supplies the root when none was set.
void SetShellDataRoot(const std::string& root);
std::string GetShellDataRoot();

// The application's own folder: the data root's "app", else the folder of the
// running executable. The pointers stay valid until the data root changes.
const char* LudraApplicationDir();
// The user's caches folder for this application.
const char* LudraCachesDir();
// The folder under which the user configuration folder is made ("ludra3d"
// is appended by the engine); empty when no home folder is known.
std::string LudraUserConfigBaseDir();

// Backups of device folders do not exist on this host: the flag is accepted
// and ignored. 1 when the path exists, 0 otherwise.
int LudraUpdateNoBackupFlag(const char* path, bool exclude);

namespace iphone
{
// Bits 0x1 and 0x8 of the mask select the exclude-from-backup flag.
bool SetFileFlags(const char* path, unsigned mask, unsigned values);
}

namespace systeminfo
{
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();
}
