/*
 * Works out the folders the engine reads from and writes to. The read-only paths are built from
 * one another, application folder to Data to Raw, and an empty result is passed down the chain.
 * The writable ones come from the platform and are created on request, with failure reported as an
 * empty path.
 */
#include "Runtime/File/ApplicationSpecificPersistentDataPath.h"

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// The application-specific part is empty: the platform folder itself is used.
LudraStr MakeApplicationSpecific(const std::string& platformFolder)
{
    if (platformFolder.empty())
        return LudraStr();
    const LudraStr folder = AppendPathName(platformFolder, "");
    return CreateDirectoryRecursive(folder) ? folder : LudraStr();
}
}

LudraStr GetAppDataPath()
{
    // Without an application folder a bare "Data" would name a folder
    // relative to wherever the process runs.
    const LudraStr application = GetApplicationFolder();
    return application.empty() ? LudraStr() : AppendPathName(application, "Data");
}

LudraStr GetStreamingAssetsPath()
{
    const LudraStr data = GetAppDataPath();
    return data.empty() ? LudraStr() : AppendPathName(data, "Raw");
}

LudraStr GetPersistentDataPathApplicationSpecific()
{
    return MakeApplicationSpecific(systeminfo::GetPersistentDataPath());
}

LudraStr GetTemporaryCachePathApplicationSpecific()
{
    return MakeApplicationSpecific(systeminfo::GetTemporaryCachePath());
}

// Creates missing parents first, then the folder. For a/b/c with only a present, the call recurses
// on a/b, which is made inside a, and then calls itself again for a/b/c, whose parent now exists.
bool CreateDirectoryRecursive(const LudraStr& path)
{
    if (IsDirectoryCreated(path.c_str()))
        return true;
    const LudraStr parent = DeleteLastPathNameComponent(path);
    if (IsDirectoryCreated(parent.c_str()))
    {
        // A plain file already holding this name can't become a folder.
        if (IsFileCreated(path.c_str()))
            return false;
        return CreateDirectory(path.c_str());
    }
    const size_t slash = path.rfind('/');
    if (slash == LudraStr::npos)
        return true;
    // The last slash is the leading one, so there is no shorter path left to create and the
    // recursion ends here.
    if (slash == 0)
        return false;
    if (!CreateDirectoryRecursive(path.substr(0, slash)))
        return false;
    return CreateDirectoryRecursive(path);
}
