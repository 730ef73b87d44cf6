// Redirects the virtual paths of loaded asset bundles ("archive:/...") to the
// real files that hold their bytes: an entry built for a mapped virtual path
// is rewritten to the real path and handed to that path's handler.
#pragma once

#include <functional>

#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/HashFunctions.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

class ArchiveFileSystem;
class ArchiveFileSystemStorage;

// The root every loaded bundle's files are mounted under.
inline constexpr const char* kAssetBundleFileSystemRoot = "archive:/";

class AssetBundleFileSystem : public FileSystemHandler
{
public:
    explicit AssetBundleFileSystem(const char* root);
    ~AssetBundleFileSystem() override;
    AssetBundleFileSystem(const AssetBundleFileSystem&) = delete;
    AssetBundleFileSystem& operator=(const AssetBundleFileSystem&) = delete;

    // Maps the virtual path (relative to the root) to the real path, replacing
    // an earlier mapping; the first mapping mounts the redirector. The root
    // itself and the relative path "<>" are never mapped: they are the map's
    // empty and deleted keys.
    void AddPath(const char* virtualPath, const char* realPath);
    // The safe way to register one file of a bundle: the name must stay
    // inside the bundle's folder (no absolute names, no ".." climbing out).
    // The virtual path is virtualPrefix + the cleaned name, the real path the
    // folder joined with it. False, with an error, for a refused name.
    bool AddBundleFile(const char* virtualPrefix, const char* bundleFolder, const char* fileName);
    void RemovePath(const char* virtualPath);
    void RemoveArchive(ArchiveFileSystemStorage* storage);
    void MountToGlobalFileSystem();
    void TryUnmountFromGlobalFileSystem();
    LudraStr GetRelativeFileSystemPath(const char* path) const;
    bool IsMountedToGlobalFileSystem() const;
    // The real path mapped for a virtual path, or empty.
    LudraStr FindRealPath(const char* virtualPath) const;

    bool CanHandle(const char* path) const override;
    LudraStr ToAbsolute(const char* path) const override;
    bool IsAbsoluteFilePath(const char* path) const override;
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override;
    const char* Name() const override;

    // Never reached: the redirector keeps no entry for itself.
    bool Open(FileEntryData&, FilePermission, FileAutoBehavior) override { return false; }
    bool Read(FileEntryData&, UInt64, UInt64, void*, UInt64*) override { return false; }
    bool Read(FileEntryData&, UInt64, void*, UInt64*) override { return false; }
    bool Write(FileEntryData&, UInt64, UInt64, const void*, UInt64*) override { return false; }
    bool Write(FileEntryData&, UInt64, const void*, UInt64*) override { return false; }
    bool Close(FileEntryData&) override { return false; }
    bool Seek(FileEntryData&, UInt64, FileOrigin) override { return false; }
    UInt64 Position(FileEntryData&) override { return 0; }
    bool SetLength(FileEntryData&, UInt64) override { return false; }
    UInt64 Size(FileEntryData&) override { return 0; }
    bool IsDir(const FileEntryData&) override { return false; }
    bool CreateAsDir(const FileEntryData&) override { return false; }
    bool Delete(const FileEntryData&, bool) override { return false; }
    bool Enumerate(const char*, FileEntryInfoArray&, bool, void**, uint32_t) override { return false; }
    bool Exists(const FileEntryData&) override { return false; }

    // Tests: install an archive delegate (owned from then on).
    void SetArchiveFileSystem(ArchiveFileSystem* archive);
    ArchiveFileSystem* GetArchiveFileSystem() const { return m_ArchiveFileSystem; }

private:
    void TryUnmountLocked();

    dense_hash_map<LudraStr, LudraStr, djb2_hash_t, std::equal_to<LudraStr>, kMemFile> m_Paths;
    ArchiveFileSystem* m_ArchiveFileSystem = nullptr;
    LudraStr m_Root;
    bool m_Mounted = false;
    // Entries are built on several threads while bundles load and unload.
    mutable Mutex m_Mutex;
};

AssetBundleFileSystem& GetAssetBundleFileSystem();
