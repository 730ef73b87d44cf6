/*
 * Opens one serialized file through a block cache or a memory copy, decodes its metadata into
 * lookup tables and then fills engine objects from it one at a time. A file starts in Create,
 * takes one initialize call and ends in the last Release. Both initialize calls end in
 * ReadHeaderAndMetadata, which checks the header, lets ReadMetadata fill the type, object, script
 * and external tables, and then adjusts those tables for older formats and changed class numbers.
 * ReadObject looks an object up in the tables and picks a transfer: the safe reader when the
 * stored layout may differ, otherwise a plain streamed read with or without byte swapping. Stored
 * object offsets count from the start offset, so each read through the cache has to add
 * m_StartOffset.
 */
#include "Runtime/Serialize/Persistent/SerializedFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/File/SerializationCaching/FileCacherRead.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Version.h"

namespace
{
constexpr int32_t kTerrainClassID = 218;
constexpr int64_t kDefaultResourcesTerrainScriptID = 12000;

// Builds the value byte by byte, so the result is the same on any host: bytes 0, 0, 1, 2 give 258.
// Header numbers are read this way whatever the file's byte order flag says, because that flag is
// not known yet.
uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Reads the metadata block from memory. Every fixed-size read is checked
// against the end of the block; an overrun fails the whole parse.
struct MetadataReader
{
    const uint8_t* begin;
    const uint8_t* cursor;
    const uint8_t* end;
    bool swap;
    // Stays false after the first failed read, and Read and Skip then refuse to move the cursor.
    // Callers can therefore issue a run of reads and test this once at the end.
    bool ok = true;

    size_t Remaining() const { return size_t(end - cursor); }

    template <class T>
    bool Read(T& value)
    {
        if (!ok || Remaining() < sizeof(T))
        {
            ok = false;
            // A failed read still gives the caller a defined zero value, so code that tests ok
            // later does not work on uninitialized data.
            value = T();
            return false;
        }
        std::memcpy(&value, cursor, sizeof(T));
        cursor += sizeof(T);
        if (swap)
            SwapEndianBytes(value);
        return true;
    }

    bool Skip(size_t count)
    {
        if (!ok || Remaining() < count)
            return ok = false;
        cursor += count;
        return true;
    }

    // Padding is counted from the first byte of the metadata block.
    bool Align4() { return Skip((4 - size_t(cursor - begin) % 4) % 4); }

    // A string without a terminator ends at the end of the block.
    void ReadString(LudraStr& out)
    {
        if (Remaining() == 0)
        {
            out.clear();
            return;
        }
        const void* zero = std::memchr(cursor, 0, Remaining());
        const size_t length = zero != nullptr ? size_t(static_cast<const uint8_t*>(zero) - cursor) : Remaining();
        out.assign(reinterpret_cast<const char*>(cursor), length);
        cursor += zero != nullptr ? length + 1 : length;
    }

    // Swaps each word on its own. In a swapped file the bytes within each group of four are
    // reversed while the four groups keep their order, which matters to ReadHash, where the words
    // become raw bytes again.
    void ReadWords(uint32_t (&words)[4])
    {
        for (uint32_t& word : words)
            Read(word);
    }

    // Counts must be non-negative and their records must fit in the rest.
    bool ReadCount(int32_t& count, size_t minimumRecordSize)
    {
        // Dividing the remaining bytes avoids overflow in a multiplication: with 100 bytes left
        // and 20-byte records, a count of 5 passes and 6 fails. The test also bounds the reserve
        // calls that follow, so a damaged count can not ask for a huge table.
        if (!Read(count) || count < 0 || size_t(count) > Remaining() / minimumRecordSize)
            return ok = false;
        return true;
    }

    // Before version 14 an identifier is 32 bits and is sign-extended, so -5 stays -5. From
    // version 14 it is 64 bits and starts on a 4-byte boundary of the metadata block, so the
    // padding has to be skipped first.
    bool ReadLocalIdentifier(int64_t& identifier, int version)
    {
        if (version < 14)
        {
            int32_t small = 0;
            Read(small);
            identifier = small;
        }
        else
        {
            Align4();
            Read(identifier);
        }
        return ok;
    }
};

void ReadHash(MetadataReader& reader, Hash128& hash)
{
    uint32_t words[4] = {};
    reader.ReadWords(words);
    std::memcpy(hash.bytes, words, sizeof(words));
}

// With a line break in the text, only the part after the first break counts, and it is compared
// with the asset bundle version number. Without one, the whole text must equal the engine version.
bool VersionStringMatches(const LudraStr& version)
{
    const size_t lineBreak = version.find('\n');
    if (lineBreak != LudraStr::npos)
        return version.compare(lineBreak + 1, LudraStr::npos, kAssetBundleVersionNumber) == 0;
    return version == kLudraVersion;
}

bool IsDefaultResources(const FileIdentifier& identifier)
{
    const LudraGUID& g = identifier.guid;
    if (g.data[0] == 0 && g.data[1] == 0 && g.data[2] == 14 && g.data[3] == 0)
        return true;
    return identifier.pathName == "library/ludra default resources";
}
}  // namespace

// The object is built by placement new in memory from the engine allocator, so Release has to undo
// both steps by hand. The reference count starts at 1, and that reference belongs to the caller.
SerializedFile* SerializedFile::Create()
{
    void* memory = malloc_internal(sizeof(SerializedFile), alignof(SerializedFile), kMemSerialization, 0, "", 0);
    return new (memory) SerializedFile();
}

void SerializedFile::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last owner. The
    // acquire-release order makes writes by threads that released earlier visible to the thread
    // that runs the destructor.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~SerializedFile();
    free_alloc_internal(this, kMemSerialization);
}

SerializedFile::~SerializedFile()
{
    delete m_Cacher;
    m_Cacher = nullptr;
    m_Externals.clear();
    m_ScriptTypes.clear();
    m_Objects.clear();
    // Type is a plain record that does not free its tree, which is why copies of it can be made
    // freely while m_Types is filled. The trees in the map are owned by the file and are destroyed
    // here, under the label they were allocated with.
    for (auto& [id, type] : m_Types)
    {
        if (type.oldType != nullptr)
        {
            type.oldType->~TypeTree();
            free_alloc_internal(type.oldType, kMemTypeTree);
        }
    }
    // The file owns the images handed to InitializeRead. It takes them before the header is
    // checked, so they are deleted here even if initialization failed.
    for (ResourceImage*& image : m_ResourceImages.resourceImages)
    {
        delete image;
        image = nullptr;
    }
}

bool SerializedFile::InitializeRead(const char* path, const ResourceImageGroup& resourceImages, size_t cacheSize,
                                    size_t cacheCount, uint32_t options, uint32_t startOffset, int64_t availableLength)
{
    m_Path = path;
    m_Cacher = new FileCacherRead(path, cacheSize, cacheCount);
    m_ResourceImages = resourceImages;
    m_Options = options | kTransferPlayerData;
    // A provisional value: once the header has been accepted, its byte order flag replaces it.
    m_SwapBytes = (options & kTransferSwapBytes) != 0;
    m_StartOffset = startOffset;
    return ReadHeaderAndMetadata(availableLength);
}

bool SerializedFile::InitializeReadFromMemory(const char* path, const void* data, size_t size, uint32_t options,
                                              uint32_t startOffset, int64_t availableLength)
{
    m_Path = path;
    // The bytes are copied first because the reader is built over m_MemoryData. The caller may
    // free its buffer afterwards, but m_MemoryData must stay unchanged while the reader lives.
    m_MemoryData.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    m_Cacher = new MemoryCacheReader(m_MemoryData);
    m_Options = options | kTransferPlayerData;
    m_SwapBytes = (options & kTransferSwapBytes) != 0;
    m_StartOffset = startOffset;
    return ReadHeaderAndMetadata(availableLength);
}

// Returns false at the first inconsistency, which can leave the tables partly filled. After a
// failure the file is fit only for Release.
bool SerializedFile::ReadHeaderAndMetadata(int64_t availableLength)
{
    // The available length is never more than the host file holds after the
    // start offset, so that no later read can leave the file.
    const int64_t hostLength = int64_t(m_Cacher->GetFileLength());
    // A host file of 1000 bytes with a start offset of 200 leaves 800. A negative length argument
    // then means 800, 500 stays 500, and 5000 is cut to 800. A start offset beyond the end gives
    // 0, which fails the header size test.
    const int64_t hostAvailable = hostLength > int64_t(m_StartOffset) ? hostLength - int64_t(m_StartOffset) : 0;
    int64_t available = availableLength < 0 ? hostAvailable : std::min<int64_t>(availableLength, hostAvailable);
    available = std::min<int64_t>(available, 0xFFFFFFFFll);
    m_AvailableLength = uint32_t(available);
    if (available < kSerializedFileHeaderSize)
        return false;

    uint8_t header[kSerializedFileHeaderSize];
    ReadFileCache(*m_Cacher, header, m_StartOffset, sizeof(header));
    const uint32_t metadataSize = ReadBigEndian32(header + 0);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    uint32_t dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > uint32_t(kCurrentSerializedFileVersion))
        return false;
    m_FormatVersion = int32_t(version);
    // Offsets inside the file are 32-bit signed in the object table.
    if (fileSize > 0x7FFFFFFFu || int64_t(fileSize) > available)
        return false;

    uint8_t byteOrder = 0;
    int64_t metadataStart = 0;
    int64_t metadataLength = 0;
    int64_t dataEnd = 0;
    // From version 9 the metadata directly follows the 20-byte header, the byte order flag is in
    // the header, and object offsets count from dataOffset.
    if (version >= 9)
    {
        if (dataOffset > fileSize)
            return false;
        byteOrder = header[16];
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        dataEnd = fileSize;
        if (metadataStart + metadataLength > int64_t(fileSize))
            return false;
    }
    else
    {
        // Older files keep the metadata at the end, with the byte order flag as its first byte.
        // With a file size of 1000 and a metadata size of 100, the flag is at 900, the metadata
        // fills 901 to 999, and object data must end by 900. A metadata size of 0 would leave no
        // room for the flag.
        if (metadataSize == 0 || metadataSize > fileSize)
            return false;
        ReadFileCache(*m_Cacher, &byteOrder, m_StartOffset + (fileSize - metadataSize), 1);
        metadataStart = int64_t(fileSize - metadataSize) + 1;
        metadataLength = int64_t(metadataSize) - 1;
        dataOffset = 0;
        dataEnd = int64_t(fileSize - metadataSize);
    }
    if (byteOrder > 1)
        return false;
    m_SwapBytes = byteOrder == 1;

    dynamic_array<uint8_t> metadata(kMemSerialization);
    // The buffer can stay uninitialized because the read below fills its whole length.
    metadata.resize_uninitialized(size_t(metadataLength));
    if (metadataLength > 0)
        ReadFileCache(*m_Cacher, metadata.data(), size_t(m_StartOffset + metadataStart), size_t(metadataLength));
    if (!ReadMetadata(metadata.data(), metadata.size(), dataOffset, dataEnd))
        return false;
    // Up to version 10 the object table holds no script index, so it is recovered from the object
    // data. This has to come before ApplyClassRemapping, which uses the index to find an object's
    // script.
    if (version <= 10 && !RebuildScriptReferences())
        return false;
    ApplyClassRemapping();
    return true;
}

// Walks the block strictly in file order, and since nothing in it stores section positions, every
// field has to be consumed even when its value is dropped. The version tests decide which fields
// exist, so a wrong test shifts everything read after it.
bool SerializedFile::ReadMetadata(const uint8_t* data, size_t size, int64_t dataOffset, int64_t dataEnd)
{
    const int version = m_FormatVersion;
    MetadataReader reader{data, data, data + size, m_SwapBytes};

    if (version >= 7)
        reader.ReadString(m_EngineVersion);
    if (version >= 8)
    {
        if (!reader.Read(m_BuildTarget))
            return false;
        if (m_BuildTarget != kThisPlatformBuildTarget)
        {
            ErrorString("The file can not be loaded because it was created for another build target that is not "
                        "compatible with this platform.\nPlease make sure to build AssetBundles using the build target "
                        "platform that it is used by.\nFile's Build target is: " +
                        std::to_string(m_BuildTarget) + "\n");
            return false;
        }
    }

    // Types.
    if (version >= 13)
    {
        uint8_t hasTypeTrees = 0;
        reader.Read(hasTypeTrees);
        m_HasTypeTrees = hasTypeTrees == 1;
    }
    int32_t typeCount = 0;
    // The size is the smallest a record can be: a 4-byte type ID, plus a 16-byte hash from version
    // 13. Script hashes and type trees come on top, so the count test is a lower bound and not an
    // exact fit.
    if (!reader.ReadCount(typeCount, version >= 13 ? 20 : 4))
        return false;
    // Before version 13 there is no flag. Each type record carries a tree, so having any types
    // means having trees.
    if (version < 13)
        m_HasTypeTrees = typeCount > 0;
    for (int32_t i = 0; i < typeCount; ++i)
    {
        int32_t typeID = 0;
        if (!reader.Read(typeID))
            return false;
        Type type;
        if (version >= 13)
        {
            if (typeID < 0)
                ReadHash(reader, type.scriptID);
            ReadHash(reader, type.typeHash);
            if (!reader.ok)
                return false;
        }
        if (version < 13 || m_HasTypeTrees)
        {
            void* memory = malloc_internal(sizeof(TypeTree), alignof(TypeTree), kMemTypeTree, 0, "", 0);
            TypeTree* tree = new (memory) TypeTree(kMemTypeTree);
            const bool decoded = ReadTypeTree(*tree, reader.cursor, reader.end, version, m_SwapBytes);
            // The tree of a repeated type ID is decoded before it is dropped, because its bytes
            // lie ahead of the next record. The first record for an ID wins. A tree that does not
            // reach m_Types has to be freed here, as the destructor only sees those in the map.
            if (!decoded || m_Types.count(typeID) != 0)
            {
                tree->~TypeTree();
                free_alloc_internal(tree, kMemTypeTree);
                if (!decoded)
                    return false;
                continue;
            }
            type.oldType = tree;
        }
        m_Types.emplace(typeID, type);
    }
    if (version >= 7 && version <= 13 && !reader.Skip(4))
        return false;

    // Objects.
    int32_t objectCount = 0;
    // The smallest record is an 8-byte identifier from version 14, or 4 bytes before it, plus
    // three 4-byte fields and the 2-byte class: 22 or 18.
    if (!reader.ReadCount(objectCount, version >= 14 ? 22 : 18))
        return false;
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        int64_t fileID = 0;
        int32_t byteStart = 0, byteSize = 0, typeID = 0;
        uint16_t classID = 0;
        int16_t scriptTypeIndex = -1;
        uint8_t stripped = 0;
        // Reads are unchecked up to the ok test below. From version 15 a record is 25 bytes long,
        // so the identifier of the next one is preceded by 3 bytes of padding, which this call
        // skips.
        reader.ReadLocalIdentifier(fileID, version);
        reader.Read(byteStart);
        reader.Read(byteSize);
        reader.Read(typeID);
        reader.Read(classID);
        if (version >= 11)
            reader.Read(scriptTypeIndex);
        else
        {
            uint16_t unused = 0;
            reader.Read(unused);
        }
        if (version >= 15)
            reader.Read(stripped);
        if (!reader.ok)
            return false;
        // Added in 64 bits so that the sum can not wrap. With a data offset of 4096, a byteStart
        // of 100 and a size of 50, the object spans 4196 to 4246, and 4246 must not exceed
        // dataEnd. An empty object exactly at dataEnd is accepted.
        const int64_t start = int64_t(byteStart) + dataOffset;
        if (start < 0 || byteSize < 0 || start + int64_t(byteSize) > dataEnd)
            return false;
        ObjectInfo info;
        info.byteStart = int32_t(start);
        info.byteSize = byteSize;
        info.typeID = typeID;
        info.classID = int16_t(classID);
        info.scriptTypeIndex = scriptTypeIndex;
        info.stripped = stripped != 0;
        m_Objects.emplace_back(fileID, info);
    }

    // Files without type trees are read with the running layouts: only an
    // engine of the same version may read them.
    if (!m_Objects.empty() && !m_HasTypeTrees && (m_Options & kTransferBuiltinResources) == 0 &&
        !VersionStringMatches(m_EngineVersion))
    {
        ErrorString(std::string("Invalid serialized file version. File: \"") + m_Path.c_str() +
                    "\". Expected version: " + kLudraVersion + ". Actual version: " + m_EngineVersion.c_str() + ".");
        return false;
    }

    if (version >= 11)
    {
        int32_t scriptCount = 0;
        if (!reader.ReadCount(scriptCount, version >= 14 ? 12 : 8))
            return false;
        m_ScriptTypes.reserve(size_t(scriptCount));
        for (int32_t i = 0; i < scriptCount; ++i)
        {
            LocalSerializedObjectIdentifier script;
            reader.Read(script.localSerializedFileIndex);
            reader.ReadLocalIdentifier(script.localIdentifierInFile, version);
            if (!reader.ok)
                return false;
            m_ScriptTypes.push_back(script);
        }
    }

    int32_t externalCount = 0;
    if (!reader.ReadCount(externalCount, version >= 5 ? 21 : 1))
        return false;
    m_Externals.reserve(size_t(externalCount));
    for (int32_t i = 0; i < externalCount; ++i)
    {
        FileIdentifier identifier;
        if (version >= 6)
        {
            // The string is read only to move the cursor past it to the GUID.
            LudraStr unused;
            reader.ReadString(unused);
        }
        if (version >= 5)
        {
            reader.ReadWords(identifier.guid.data);
            reader.Read(identifier.type);
        }
        reader.ReadString(identifier.pathName);
        if (!reader.ok)
            return false;
        m_Externals.push_back(identifier);
    }
    if (version >= 5)
    {
        LudraStr unused;
        reader.ReadString(unused);
    }
    return reader.ok;
}

// Finds each script behaviour's m_Script reference by walking the stored type tree, then gives the
// object an index into m_ScriptTypes as newer files store it. It needs the tree: an object without
// one, or without a reachable m_Script field, fails the whole load.
bool SerializedFile::RebuildScriptReferences()
{
    for (auto& [fileID, info] : m_Objects)
    {
        if (info.classID != ClassID_KeltoBehaviour)
            continue;
        const TypeTree* tree = GetTypeTree(fileID);
        bool found = false;
        LocalSerializedObjectIdentifier script;
        if (tree != nullptr)
        {
            int64_t position = 0;
            for (TypeTreeIterator child = tree->Root().Children(); !child.IsNull(); child = child.Next())
            {
                const TypeTreeNode& node = child.GetNode();
                // A size of -1 means the field has no fixed length, so the offsets of the fields
                // after it can not be computed and the search ends.
                if (node.m_ByteSize == -1)
                    break;
                if (std::strcmp(child.Name(), "m_Script") == 0)
                {
                    if (position + 8 > info.byteSize)
                        break;
                    // The reference is two 32-bit values here, file index and then identifier,
                    // since these formats predate 64-bit identifiers. The bytes come straight from
                    // the cache, so swapping has to be done by hand.
                    int32_t words[2] = {};
                    ReadFileCache(*m_Cacher, words, size_t(m_StartOffset) + size_t(info.byteStart) + size_t(position), 8);
                    if (m_SwapBytes)
                    {
                        SwapEndianBytes(words[0]);
                        SwapEndianBytes(words[1]);
                    }
                    script.localSerializedFileIndex = words[0];
                    script.localIdentifierInFile = words[1];
                    found = true;
                    break;
                }
                position += node.m_ByteSize;
                // A 12-byte field followed by a 1-byte field with this flag gives 13, which is
                // rounded up to 16 for the next field.
                if ((node.m_MetaFlag & kMetaAlignAfter) != 0)
                    position = (position + 3) & ~int64_t(3);
            }
        }
        if (!found)
        {
            ErrorString("Script extraction failure");
            return false;
        }
        // Objects that share a script share one entry: the first match is reused, and a new entry
        // is added only when the search reaches the end.
        size_t index = 0;
        while (index < m_ScriptTypes.size() &&
               !(m_ScriptTypes[index].localSerializedFileIndex == script.localSerializedFileIndex &&
                 m_ScriptTypes[index].localIdentifierInFile == script.localIdentifierInFile))
            ++index;
        if (index == m_ScriptTypes.size())
        {
            // The index is stored as int16_t, where a negative value means no script, so the table
            // is kept small enough for the cast to stay positive.
            if (index >= 0x7FFF)
                return false;
            m_ScriptTypes.push_back(script);
        }
        info.scriptTypeIndex = int16_t(index);
    }
    return true;
}

// Changes classID but leaves typeID alone, because typeID is still the key of the stored tree in
// m_Types. ReadObject notices the difference between the two and does not run its layout
// comparison for such an object.
void SerializedFile::ApplyClassRemapping()
{
    for (auto& [fileID, info] : m_Objects)
    {
        if (info.classID == ClassID_KeltoBehaviour)
        {
            if (info.scriptTypeIndex < 0 || size_t(info.scriptTypeIndex) >= m_ScriptTypes.size())
                continue;
            const LocalSerializedObjectIdentifier& script = m_ScriptTypes[size_t(info.scriptTypeIndex)];
            // File indices count from 1 into m_Externals, so index 1 is entry 0. Zero and negative
            // values do not name an external and are passed over.
            if (script.localSerializedFileIndex <= 0 || size_t(script.localSerializedFileIndex) > m_Externals.size())
                continue;
            if (script.localIdentifierInFile == kDefaultResourcesTerrainScriptID &&
                IsDefaultResources(m_Externals[size_t(script.localSerializedFileIndex - 1)]))
            {
                info.classID = kTerrainClassID;
                info.scriptTypeIndex = -1;
            }
            continue;
        }
        switch (info.classID)
        {
            case 1012: info.classID = 1011; break;
            case 241: info.classID = 240; break;
            case 243: info.classID = 273; break;
            case 245: info.classID = 272; break;
            default: break;
        }
    }
}

// A binary search, so m_Objects must be in ascending identifier order. ReadMetadata keeps the
// order of the file's table. The pointer refers into the vector and is invalid once that vector
// reallocates.
const SerializedFile::ObjectInfo* SerializedFile::FindObject(int64_t fileID) const
{
    auto it = std::lower_bound(m_Objects.begin(), m_Objects.end(), fileID,
                               [](const std::pair<int64_t, ObjectInfo>& entry, int64_t id) { return entry.first < id; });
    if (it == m_Objects.end() || it->first != fileID)
        return nullptr;
    return &it->second;
}

// Gives the class after remapping, which can differ from the number stored in the file, or -1 for
// an unknown identifier.
int32_t SerializedFile::GetClassID(int64_t fileID) const
{
    const ObjectInfo* info = FindObject(fileID);
    return info != nullptr ? info->classID : -1;
}

const TypeTree* SerializedFile::GetTypeTree(int64_t fileID) const
{
    const ObjectInfo* info = FindObject(fileID);
    if (info == nullptr)
        return nullptr;
    auto it = m_Types.find(info->typeID);
    return it != m_Types.end() ? it->second.oldType : nullptr;
}

void SerializedFile::GetAllFileIDs(dynamic_array<int64_t>& out) const
{
    for (const auto& [fileID, info] : m_Objects)
    {
        if (Object::IsClassRegistered(info.classID))
            out.push_back(fileID);
    }
}

// Gathers what a caller needs to create the object before ReadObject fills it. The outputs are
// left untouched when the identifier is unknown. A file index of -1 tells the caller that the
// object has no script.
bool SerializedFile::GetProduceData(int64_t fileID, int32_t& classID, LocalSerializedObjectIdentifier& script,
                                    MemLabelId& label) const
{
    const ObjectInfo* info = FindObject(fileID);
    if (info == nullptr)
        return false;
    classID = info->classID;
    if (info->scriptTypeIndex >= 0 && size_t(info->scriptTypeIndex) < m_ScriptTypes.size())
        script = m_ScriptTypes[size_t(info->scriptTypeIndex)];
    else
    {
        script.localSerializedFileIndex = -1;
        script.localIdentifierInFile = 0;
    }
    label = m_ObjectMemoryLabel;
    return true;
}

void SerializedFile::ReportMismatch(const ObjectInfo& info, int64_t consumed) const
{
    char text[512];
    if (info.classID == ClassID_KeltoBehaviour)
        std::snprintf(text, sizeof(text),
                      "A script behaviour has a different serialization layout when loading. (Read %d bytes but "
                      "expected %d bytes)\nDid you #ifdef LUDRA_EDITOR a section of your serialized properties in any "
                      "of your scripts?",
                      int(consumed), int(info.byteSize));
    else
        std::snprintf(text, sizeof(text), "Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                      Object::ClassIDToString(info.classID) != nullptr ? Object::ClassIDToString(info.classID) : "",
                      int(consumed), int(info.byteSize));
    ErrorString(text);
    // The object read as something other than what the file holds: the
    // player may play on, but not as if the file had loaded.
    RecordDataFileFailure(m_Path.c_str(), "an object of class " + std::to_string(info.classID) + " read " +
                                              std::to_string(consumed) + " of its " + std::to_string(info.byteSize) +
                                              " bytes");
}

// If the identifier is unknown, the object and oldType are left as they were and didTypeTreeChange
// is false.
void SerializedFile::ReadObject(int64_t fileID, ObjectCreationMode mode, bool isPersistent, const TypeTree** oldType,
                                bool* didTypeTreeChange, Object& object)
{
    if (didTypeTreeChange != nullptr)
        *didTypeTreeChange = false;
    const ObjectInfo* found = FindObject(fileID);
    if (found == nullptr)
        return;
    const ObjectInfo info = *found;
    // Indexing adds an empty record when the file lists no such type. Its null tree then sends the
    // object to a streamed read. The reference stays valid because map insertions do not move
    // existing records.
    Type& type = m_Types[info.typeID];

    // The layout comparison runs once per type, using the first object read with it, and the
    // result is kept in equalState. It is skipped when the class differs from the type ID, as for
    // remapped objects, since the generated tree would describe another class than the stored one.
    if (m_HasTypeTrees && type.equalState == -1 && info.classID == info.typeID)
    {
        TypeTree generated(kMemTypeTree);
        const Object::RTTI* rtti = Object::ClassIDToRTTI(object.GetClassID());
        GenerateTypeTree(object, generated, m_Options | kTransferTypeTreeForComparison,
                         rtti != nullptr ? rtti->size : int(sizeof(Object)));
        type.equalState = type.oldType != nullptr && IsStreamedBinaryCompatible(*type.oldType, generated) ? 0 : 1;
    }

    object.SetIsPersistent(isPersistent);
    uint32_t flags = m_Options | kTransferFileLocalReferences;
    if (m_SwapBytes)
        flags |= kTransferSwapBytes;
    if (mode == kCreateDeferRegistration)
        flags |= kTransferThreadedLoad;
    const size_t position = size_t(m_StartOffset) + size_t(info.byteStart);
    const size_t size = size_t(info.byteSize);

    // Nonzero covers both 1, layouts differ, and -1, not compared. An object whose comparison was
    // skipped but which has a stored tree is therefore read by field matching and not on the
    // assumption that the layouts agree.
    if (type.oldType != nullptr && type.equalState != 0)
    {
        SafeBinaryRead transfer;
        CachedReader& reader = transfer.Init(type.oldType->Root(), position, size, flags, object.GetMemoryLabel());
        reader.InitRead(*m_Cacher, position, size);
        object.Reset();
        object.VirtualRedirectTransfer(transfer);
        // End is an absolute position: an object at 4196 whose reader ends at 4246 consumed 50
        // bytes. Reading fewer bytes than stored is accepted on this path because the layouts may
        // differ, while the streamed paths below require an exact match.
        const int64_t consumed = int64_t(reader.End()) - int64_t(position);
        if (consumed > int64_t(size))
            ReportMismatch(info, consumed);
        if (didTypeTreeChange != nullptr)
            *didTypeTreeChange = true;
    }
    else if (m_SwapBytes)
    {
        StreamedBinaryRead<true> transfer;
        CachedReader& reader = transfer.Init(flags, object.GetMemoryLabel());
        reader.InitRead(*m_Cacher, position, size);
        object.VirtualRedirectTransfer(transfer);
        const int64_t consumed = int64_t(reader.End()) - int64_t(position);
        if (consumed != int64_t(size))
            ReportMismatch(info, consumed);
    }
    else
    {
        StreamedBinaryRead<false> transfer;
        CachedReader& reader = transfer.Init(flags, object.GetMemoryLabel());
        reader.InitRead(*m_Cacher, position, size);
        // Of the three paths, this is the one that gives the reader the resource images; the safe
        // and the swapped reads go without them.
        reader.InitResourceImages(m_ResourceImages);
        object.VirtualRedirectTransfer(transfer);
        const int64_t consumed = int64_t(reader.End()) - int64_t(position);
        if (consumed != int64_t(size))
            ReportMismatch(info, consumed);
    }
    // The tree remains owned by this file, so the pointer must not be used after the last Release.
    // It is null when the type has no stored tree.
    if (oldType != nullptr)
        *oldType = type.oldType;
    if ((m_Options & kTransferBuiltinResources) != 0)
        object.SetHideFlags(0x3F);
}
