/*
 * Forwards the folder queries to the application shell and the file flags to the iphone helper;
 * the application path and the application folder are the same directory here.
 */
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"

#include "PlatformDependent/CommonApple/DeviceSettings.h"

LudraStr LocalFileSystemiPhone::GetApplicationPath() const
{
    return LudraStr(LudraApplicationDir());
}

LudraStr LocalFileSystemiPhone::GetApplicationFolder() const
{
    return GetApplicationPath();
}

LudraStr LocalFileSystemiPhone::GetUserAppCacheFolder() const
{
    return LudraStr(LudraCachesDir());
}

bool LocalFileSystemiPhone::SetFlags(const FileEntryData& entry, unsigned mask, unsigned values)
{
    return iphone::SetFileFlags(entry.path, mask, values);
}
