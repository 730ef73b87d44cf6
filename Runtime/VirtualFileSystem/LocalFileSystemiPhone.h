// The device's local handler: the application and caches folders of the shell
// and the exclude-from-backup flag.
#pragma once

#include "Runtime/VirtualFileSystem/LocalFileSystemPosix.h"

class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    LudraStr GetApplicationPath() const override;
    LudraStr GetApplicationFolder() const override;
    LudraStr GetUserAppCacheFolder() const override;
    // Bits 0x1 and 0x8 of the mask select the exclude-from-backup flag.
    bool SetFlags(const FileEntryData& entry, unsigned mask, unsigned values) override;
};
