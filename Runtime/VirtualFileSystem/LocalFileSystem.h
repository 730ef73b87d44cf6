// The handler of the device's own files: it takes every path that no mounted
// handler claims. LocalFileSystemHandler holds what every platform shares
// (path handling and the process-wide current directory).
#pragma once

#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

class LocalFileSystemHandler : public FileSystemHandler
{
public:
    bool CanHandle(const char* path) const override;
    LudraStr ToAbsolute(const char* path) const override;
    bool IsAbsoluteFilePath(const char* path) const override;
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override;
    const char* Name() const override;
    bool MakeLocal(const FileEntryData& entry, bool flag) override;

    LudraStr CurrentDirectory() const;
    // Returns the previous directory. A directory that does not fit the
    // buffer is cut to it.
    LudraStr SetCurrentDirectory(const LudraStr& directory) const;

    virtual LudraStr LastErrorMessage() const;
    virtual int LastError() const;
};
