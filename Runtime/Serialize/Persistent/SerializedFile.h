// One open serialized file: the block-cached reader over it, its decoded
// metadata (type records, object table, script references, externals) and
// the resource images beside it. Reads single objects into engine objects
// that the caller has produced. Used only under the persistent manager's main
// lock; Release may be called from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/Persistent/SerializedFileFormats.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Hash128.h"

class CacheReaderBase;
class TypeTree;

struct FileIdentifier
{
    LudraStr pathName;
    int32_t type = 0;
    LudraGUID guid{};
};

inline constexpr int32_t kSerializedFileHeaderSize = 20;
inline constexpr size_t kSerializedFileCacheBlockSize = 7168;

class SerializedFile
{
public:
    struct Type
    {
        Hash128 scriptID;
        Hash128 typeHash;
        TypeTree* oldType = nullptr;  // owned
        int equalState = -1;          // -1 not compared, 0 streamed layout matches, 1 differs
    };

    struct ObjectInfo
    {
        int32_t byteStart = 0;  // relative to the start offset, data offset included
        int32_t byteSize = 0;
        int32_t typeID = 0;
        int16_t classID = 0;
        int16_t scriptTypeIndex = -1;
        bool stripped = false;
    };

    using ObjectMap = std::vector<std::pair<int64_t, ObjectInfo>, stl_allocator<std::pair<int64_t, ObjectInfo>, kMemSerialization, 16>>;
    using TypeMap = std::map<int32_t, Type, std::less<int32_t>, stl_allocator<std::pair<const int32_t, Type>, kMemSerialization, 16>>;
    using ExternalRefs = std::vector<FileIdentifier, stl_allocator<FileIdentifier, kMemSerialization, 16>>;
    using ScriptTypes = dynamic_array<LocalSerializedObjectIdentifier>;

    // Files are made with Create and destroyed by the last Release.
    static SerializedFile* Create();
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // availableLength -1: the host file's length. False when the header or
    // metadata is refused.
    bool InitializeRead(const char* path, const ResourceImageGroup& resourceImages, size_t cacheSize, size_t cacheCount,
                        uint32_t options, uint32_t startOffset = 0, int64_t availableLength = -1);
    // The same over bytes in memory (copied); for tools, tests and fuzzing.
    bool InitializeReadFromMemory(const char* path, const void* data, size_t size, uint32_t options,
                                  uint32_t startOffset = 0, int64_t availableLength = -1);

    bool IsAvailable(int64_t fileID) const { return FindObject(fileID) != nullptr; }
    int32_t GetClassID(int64_t fileID) const;
    const TypeTree* GetTypeTree(int64_t fileID) const;
    int64_t GetHighestID() const { return m_Objects.empty() ? 0 : m_Objects.back().first; }
    // Local identifiers of the objects whose class is registered, in table order.
    void GetAllFileIDs(dynamic_array<int64_t>& out) const;
    bool GetProduceData(int64_t fileID, int32_t& classID, LocalSerializedObjectIdentifier& script,
                        MemLabelId& label) const;

    // Fills the object from the file. oldType receives the file's tree for
    // the object's type (may be null); didTypeTreeChange is set when the
    // stored layout differed and the safe reader was used.
    void ReadObject(int64_t fileID, ObjectCreationMode mode, bool isPersistent, const TypeTree** oldType,
                    bool* didTypeTreeChange, Object& object);

    void AddExternalRef(const FileIdentifier& identifier) { m_Externals.push_back(identifier); }
    static bool IsTypeIDScript(int32_t typeID) { return typeID < 0; }

    const ExternalRefs& GetExternalRefs() const { return m_Externals; }
    const ScriptTypes& GetScriptTypes() const { return m_ScriptTypes; }
    const ObjectMap& GetObjects() const { return m_Objects; }
    const TypeMap& GetTypes() const { return m_Types; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    bool IsSwapped() const { return m_SwapBytes; }
    int32_t GetFormatVersion() const { return m_FormatVersion; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    const LudraStr& GetEngineVersion() const { return m_EngineVersion; }
    const LudraStr& GetPathName() const { return m_Path; }
    bool IsKeptOpen() const { return m_KeptOpen; }
    void SetKeptOpen(bool keep) { m_KeptOpen = keep; }
    void SetObjectMemoryLabel(MemLabelId label) { m_ObjectMemoryLabel = label; }

private:
    SerializedFile() = default;
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    bool ReadHeaderAndMetadata(int64_t availableLength);
    bool ReadMetadata(const uint8_t* data, size_t size, int64_t dataOffset, int64_t dataEnd);
    bool RebuildScriptReferences();
    void ApplyClassRemapping();
    const ObjectInfo* FindObject(int64_t fileID) const;
    void ReportMismatch(const ObjectInfo& info, int64_t consumed) const;

    TypeMap m_Types;
    uint32_t m_StartOffset = 0;
    uint32_t m_AvailableLength = 0;
    ObjectMap m_Objects;
    bool m_SwapBytes = false;
    bool m_KeptOpen = false;
    uint32_t m_Options = 0;
    bool m_HasTypeTrees = false;
    int32_t m_BuildTarget = -2;
    int32_t m_FormatVersion = 0;
    MemLabelId m_ObjectMemoryLabel = kMemBaseObject;
    ScriptTypes m_ScriptTypes{kMemSerialization};
    ExternalRefs m_Externals;
    CacheReaderBase* m_Cacher = nullptr;  // owned
    dynamic_array<uint8_t> m_MemoryData{kMemFile};
    ResourceImageGroup m_ResourceImages;
    LudraStr m_Path;
    LudraStr m_EngineVersion;
    std::atomic<int32_t> m_RefCount{1};
};
