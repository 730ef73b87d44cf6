// Writes serialized asset files: header, metadata (type records, object
// table, script references, externals) and object data, for format versions
// 9 to 15 (and the older layouts the reader accepts), in either byte order,
// with or without type trees. Object bytes are given in the native stream
// layout; for a big-endian file they are swapped field by field along their
// type's tree, so every type of a big-endian file needs one. Untyped byte
// blocks are bytes to the tree; a texture's image block is swapped by its
// format's element size, and a raw mesh is written once more with its index
// bytes and vertex components turned for the big-endian file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Hash128.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriteOptions.h"

// Swaps the elements of one untyped byte block to the other byte order.
using TypelessDataSwap = std::function<void(uint8_t* data, size_t size)>;


class SerializedFileWriter
{
public:
    // A type record; the tree is copied. Negative identifiers are script types.
    void AddType(int32_t typeID, const TypeTree* tree, const Hash128& scriptID = Hash128(),
                 const Hash128& typeHash = Hash128());
    bool HasType(int32_t typeID) const { return m_Types.count(typeID) != 0; }
    // Native-order bytes of one object.
    void AddObject(int64_t fileID, int32_t classID, int32_t typeID, const void* data, size_t size,
                   int16_t scriptTypeIndex = -1, bool stripped = false);
    // Writes an engine object through its own transfer; its class's tree is
    // generated and added as the type when missing. References inside it are
    // written as the persistent manager's active write name space gives them.
    void AddObject(int64_t fileID, Object& object, uint32_t transferFlags = 0);
    void AddScriptReference(const LocalSerializedObjectIdentifier& script) { m_Scripts.push_back(script); }
    void AddExternal(const FileIdentifier& external) { m_Externals.push_back(external); }

    // False when the file cannot be laid out (a big-endian object without a
    // tree, or bytes that do not follow their tree).
    bool Write(dynamic_array<uint8_t>& out, const SerializedFileWriteOptions& options) const;
    bool WriteToFile(const char* path, const SerializedFileWriteOptions& options) const;

private:
    struct TypeRecord
    {
        TypeTree tree{kMemTypeTree};
        bool hasTree = false;
        Hash128 scriptID;
        Hash128 typeHash;
    };
    struct ObjectRecord
    {
        int64_t fileID;
        int32_t classID;
        int32_t typeID;
        int16_t scriptTypeIndex;
        bool stripped;
        std::vector<uint8_t> data;
        TypelessDataSwap typelessSwap;
        // For a big-endian file, when not empty: the object's native-layout
        // bytes with its byte arrays and untyped blocks already in the other
        // order (a mesh's 16-bit indices and vertex components), so that
        // swapping along the tree finishes the job.
        std::vector<uint8_t> swappedBlocksData;
    };

    std::map<int32_t, TypeRecord> m_Types;
    std::vector<ObjectRecord> m_Objects;
    std::vector<LocalSerializedObjectIdentifier> m_Scripts;
    std::vector<FileIdentifier> m_Externals;
};

// Converts an object's native stream bytes to the other byte order along its
// type tree, untyped byte blocks through typelessSwap when one is given.
// False when the bytes do not follow the tree.
// Rewrites the tree generated for an object before it becomes its class's
// type in a file (the content builder stores older versions so); null for
// none.
using GeneratedTypeTreeEdit = void (*)(Object& object, TypeTree& tree);
void SetGeneratedTypeTreeEdit(GeneratedTypeTreeEdit edit);

bool SwapObjectBytesByTypeTree(const TypeTree& tree, uint8_t* data, size_t size,
                               const TypelessDataSwap& typelessSwap = {});
