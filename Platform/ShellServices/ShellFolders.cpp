/*
 * Works out the shell's folders as path strings and creates none of them. Each folder query takes
 * the mutex, asks RootLocked for the data root and joins a fixed name to it; with an empty root it
 * falls back to the XDG variables, the home folder or the executable's folder. An empty string
 * stands for an unknown folder and passes through Join unchanged.
 */
#include "Platform/ShellServices/ShellFolders.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace
{
std::mutex gMutex;
std::string gRoot;
bool gRootSet = false;
std::string gApplicationDir;
std::string gCachesDir;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// An empty base stays empty, so an unknown home folder does not become a path at the file system's
// root. Both "/home/u" and "/home/u/" with ".cache" give "/home/u/.cache".
std::string Join(const std::string& a, const char* b)
{
    if (a.empty())
        return std::string();
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

// The caller must hold gMutex; locking it again here would deadlock, as std::mutex is not
// recursive.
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
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}

void SetShellDataRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gRoot = root;
    gRootSet = !root.empty();
}

std::string GetShellDataRoot()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return RootLocked();
}

const char* LudraApplicationDir()
{
    std::lock_guard<std::mutex> lock(gMutex);
    const std::string root = RootLocked();
    // Held in a global because the caller receives a bare pointer into it.
    gApplicationDir = root.empty() ? ExecutableFolder() : Join(root, "app");
    return gApplicationDir.c_str();
}

const char* LudraCachesDir()
{
    std::lock_guard<std::mutex> lock(gMutex);
    const std::string root = RootLocked();
    gCachesDir = root.empty() ? Join(XdgFolder("XDG_CACHE_HOME", ".cache"), "ludra3d") : Join(root, "Caches");
    return gCachesDir.c_str();
}

std::string LudraUserConfigBaseDir()
{
    std::lock_guard<std::mutex> lock(gMutex);
    const std::string root = RootLocked();
    return root.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : Join(root, ".config");
}

int LudraUpdateNoBackupFlag(const char* path, bool)
{
    return path != nullptr && access(path, F_OK) == 0 ? 1 : 0;
}

namespace iphone
{
bool SetFileFlags(const char* path, unsigned mask, unsigned values)
{
    // A mask such as 0x6 has neither bit and succeeds without looking at the path; with 0x8 the
    // result depends on the path existing.
    if ((mask & 0x9u) == 0)
        return true;
    return LudraUpdateNoBackupFlag(path, (values & 0x9u) != 0) > 0;
}
}

namespace systeminfo
{
std::string GetPersistentDataPath()
{
    std::lock_guard<std::mutex> lock(gMutex);
    const std::string root = RootLocked();
    return root.empty() ? Join(XdgFolder("XDG_DATA_HOME", ".local/share"), "ludra3d") : Join(root, "Documents");
}

std::string GetTemporaryCachePath()
{
    std::lock_guard<std::mutex> lock(gMutex);
    const std::string root = RootLocked();
    return root.empty() ? Join(XdgFolder("XDG_CACHE_HOME", ".cache"), "ludra3d/tmp") : Join(root, "tmp");
}
}
