/*
 * Collects types and objects, then builds a complete serialized file from them in memory and can
 * store it on disk. Objects are kept as bytes in native order next to their type trees, and a
 * big-endian file is made by walking each object's tree over a copy of its bytes. Object data is
 * laid out first because the metadata records where each object landed, and the header comes last
 * because it holds the final sizes. Writing leaves the collected records as they were, so one
 * writer can produce files with different versions and byte orders.
 */
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/Version.h"

namespace
{
// Metadata in the file's byte order; positions count from the first byte of
// the metadata block.
class MetadataWriter
{
public:
    // Keeps a reference to the vector, which must outlive the writer and start out empty, since
    // Align4 measures from its first byte.
    MetadataWriter(std::vector<uint8_t>& out, bool swap) : m_Out(out), m_Swap(swap) {}

    template <class T>
    void Write(T value)
    {
        if (m_Swap)
            SwapEndianBytes(value);
        const size_t at = m_Out.size();
        m_Out.resize(at + sizeof(T));
        std::memcpy(m_Out.data() + at, &value, sizeof(T));
    }
    // Text is zero-terminated without a length, so an empty string takes one zero byte.
    void WriteString(const LudraStr& text)
    {
        m_Out.insert(m_Out.end(), text.begin(), text.end());
        m_Out.push_back(0);
    }
    void WriteBytes(const uint8_t* data, size_t size) { m_Out.insert(m_Out.end(), data, data + size); }
    void Align4()
    {
        while (m_Out.size() % 4 != 0)
            m_Out.push_back(0);
    }
    void WriteWords(const uint32_t (&words)[4])
    {
        for (uint32_t word : words)
            Write(word);
    }
    // The hash goes out as four 32-bit words, so a big-endian file has the bytes reversed within
    // each word, not across all sixteen.
    void WriteHash(const Hash128& hash)
    {
        uint32_t words[4];
        std::memcpy(words, hash.bytes, sizeof(words));
        WriteWords(words);
    }
    // Before version 14 an identifier is four unaligned bytes holding the low 32 bits. From 14 on
    // it is eight bytes after padding to a multiple of four: with 37 bytes written, three zeros
    // follow and the identifier starts at 40.
    void WriteLocalIdentifier(int64_t identifier, int version)
    {
        if (version < 14)
            Write(int32_t(identifier));
        else
        {
            Align4();
            Write(identifier);
        }
    }

private:
    std::vector<uint8_t>& m_Out;
    bool m_Swap;
};

// Header numbers are big-endian whatever the body's byte order; 0x0102 is stored as 00 00 01 02.
void PutBigEndian32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

// The 8-bit colour's one "rgba" word keeps its bytes in r, g, b, a order in
// either byte order (its reader turns a swapped word back).
bool IsPackedColor(const TypeTreeIterator& node, const TypeTreeIterator& child)
{
    // The match needs exactly one childless four-byte child, so a "ColorRGBA" with separate r, g,
    // b and a children fails here and is swapped field by field.
    return !child.IsNull() && child.Next().IsNull() && child.Children().IsNull() && node.Type() != nullptr &&
           std::strcmp(node.Type(), "ColorRGBA") == 0 && child.Name() != nullptr &&
           std::strcmp(child.Name(), "rgba") == 0 && child.GetNode().m_ByteSize == 4;
}

// Walks the tree and the data in step, with position shared by reference across the recursion. The
// input must be in native order, because array counts are read before they are turned. On false
// the data may be partly swapped, so the caller has to discard it.
bool SwapNode(const TypeTreeIterator& node, uint8_t* data, size_t size, size_t& position, int depth,
              const TypelessDataSwap& typelessSwap)
{
    if (depth > 64)
        return false;
    const TypeTreeNode& info = node.GetNode();
    TypeTreeIterator child = node.Children();
    if (info.m_IsArray)
    {
        // An array node's first child stands for the four-byte count and its second for the
        // element; an empty array may lack the second.
        if (child.IsNull() || position + 4 > size)
            return false;
        int32_t count = 0;
        std::memcpy(&count, data + position, 4);
        // The count is turned in the data while the native value stays in hand for the loop: 3 is
        // stored as 00 00 00 03, yet three elements are still walked.
        int32_t swapped = count;
        SwapEndianBytes(swapped);
        std::memcpy(data + position, &swapped, 4);
        position += 4;
        const TypeTreeIterator element = child.Next();
        if (count < 0 || (count > 0 && element.IsNull()))
            return false;
        // With a callback the untyped block is handed over whole, since its tree says nothing of
        // the words inside. Without one it is walked like any other array.
        if (typelessSwap && node.Type() != nullptr && std::strcmp(node.Type(), "TypelessData") == 0)
        {
            if (position + size_t(count) > size)
                return false;
            typelessSwap(data + position, size_t(count));
            position += size_t(count);
        }
        else
        {
            // The same element node describes every entry, and position alone moves on, so entries
            // of varying length work.
            for (int32_t i = 0; i < count; ++i)
            {
                if (!SwapNode(element, data, size, position, depth + 1, typelessSwap))
                    return false;
            }
        }
    }
    else if (child.IsNull())
    {
        // A leaf with a negative size has no fixed length to step over, so the walk fails.
        if (info.m_ByteSize < 0 || position + size_t(info.m_ByteSize) > size)
            return false;
        uint8_t* value = data + position;
        // Leaves of other sizes, such as single bytes, are stepped over unchanged.
        if (info.m_ByteSize == 2 || info.m_ByteSize == 4 || info.m_ByteSize == 8)
            std::reverse(value, value + info.m_ByteSize);
        position += size_t(info.m_ByteSize);
    }
    else if (IsPackedColor(node, child))
    {
        if (position + 4 > size)
            return false;
        position += 4;
    }
    else
    {
        for (; !child.IsNull(); child = child.Next())
        {
            if (!SwapNode(child, data, size, position, depth + 1, typelessSwap))
                return false;
        }
    }
    // Padding counts from the start of the object's data and applies to arrays, leaves and
    // structures alike: 5 becomes 8, and 8 stays.
    if ((info.m_MetaFlag & kMetaAlignAfter) != 0)
        position = (position + 3) & ~size_t(3);
    return true;
}
}  // namespace

bool SwapObjectBytesByTypeTree(const TypeTree& tree, uint8_t* data, size_t size, const TypelessDataSwap& typelessSwap)
{
    size_t position = 0;
    // The last alignment can carry position past the end without a read, hence the final check.
    // Bytes beyond what the tree describes are accepted and stay unturned.
    return SwapNode(tree.Root(), data, size, position, 0, typelessSwap) && position <= size;
}

// Adding a type ID again overwrites its record. A type without a tree is allowed, but Write fails
// if the file must carry that tree or needs it to swap an object's data.
void SerializedFileWriter::AddType(int32_t typeID, const TypeTree* tree, const Hash128& scriptID, const Hash128& typeHash)
{
    TypeRecord& record = m_Types[typeID];
    record.hasTree = tree != nullptr;
    if (tree != nullptr)
        record.tree = *tree;
    record.scriptID = scriptID;
    record.typeHash = typeHash;
}

// The bytes are copied and must be in native order, laid out as the type's tree describes. The
// type is looked up only in Write, so it may be added afterwards.
void SerializedFileWriter::AddObject(int64_t fileID, int32_t classID, int32_t typeID, const void* data, size_t size,
                                     int16_t scriptTypeIndex, bool stripped)
{
    ObjectRecord record{fileID, classID, typeID, scriptTypeIndex, stripped, {}, {}, {}};
    record.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    m_Objects.push_back(std::move(record));
}

namespace
{
std::vector<uint8_t> WriteObjectNative(Object& object, uint32_t transferFlags)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacheWriter(bytes);
    StreamedBinaryWrite<false> writeStream;
    CachedWriter& writer = writeStream.Init(transferFlags);
    writer.InitWrite(cacheWriter);
    object.VirtualRedirectTransfer(writeStream);
    // The cached writer must be completed before the bytes are read, or its last block could be
    // missing.
    writer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A raw mesh's index buffer is a byte array and its vertices an untyped
// block, which the tree leaves alone: a copy with both turned is written.
std::vector<uint8_t> MeshWithSwappedBlocks(Mesh& mesh, uint32_t transferFlags)
{
    if (mesh.GetMeshCompression() != 0 && (transferFlags & kTransferCloning) == 0)
        return {};  // compressed: the packed vectors are byte streams in either order
    // The blocks are turned in a temporary mesh so that the caller's stays usable. Its other
    // fields are still written in native order, and Write turns those through the tree.
    Mesh* copy = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    if (copy == nullptr)
        return {};
    CopySerialized(mesh, *copy);
    copy->SwapGeometryByteOrder();
    std::vector<uint8_t> bytes = WriteObjectNative(*copy, transferFlags);
    DestroySingleObject(copy);
    return bytes;
}
}  // namespace

namespace
{
GeneratedTypeTreeEdit gGeneratedTypeTreeEdit = nullptr;
}  // namespace

// The edit applies to trees generated after this call; a class already registered keeps its tree.
void SetGeneratedTypeTreeEdit(GeneratedTypeTreeEdit edit)
{
    gGeneratedTypeTreeEdit = edit;
}

void SerializedFileWriter::AddObject(int64_t fileID, Object& object, uint32_t transferFlags)
{
    const int32_t classID = object.GetClassID();
    // The first object of a class supplies the tree for all later ones, so they must be written
    // with flags that give the same layout. A type added by hand beforehand is kept.
    if (!HasType(classID))
    {
        TypeTree tree(kMemTypeTree);
        const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
        GenerateTypeTree(object, tree, transferFlags, rtti != nullptr ? rtti->size : int(sizeof(Object)));
        if (gGeneratedTypeTreeEdit != nullptr)
            gGeneratedTypeTreeEdit(object, tree);
        AddType(classID, &tree);
    }
    const std::vector<uint8_t> bytes = WriteObjectNative(object, transferFlags);
    AddObject(fileID, classID, classID, bytes.data(), bytes.size());
    // An empty result makes Write fall back to the ordinary data.
    if (object.IsDerivedFrom(ClassID_Mesh))
        m_Objects.back().swappedBlocksData = MeshWithSwappedBlocks(static_cast<Mesh&>(object), transferFlags);
    // The reader swaps a big-endian image's pixel words by its format; the
    // same swap is its own inverse.
    if (object.IsDerivedFrom(ClassID_Texture2D))
    {
        const SharedTextureData* store = static_cast<Texture2D&>(object).GetTextureData();
        if (store != nullptr)
        {
            const int format = store->GetFormat();
            // Only the format number is captured, so the texture need not exist any more when
            // Write runs.
            m_Objects.back().typelessSwap = [format](uint8_t* data, size_t size) {
                ConvertTextureEndianessRead(format, data, int64_t(size));
            };
        }
    }
}

// Gives false for an unsupported version or a missing or unfitting tree. The output is assigned
// only at the very end, so a failure leaves it untouched.
bool SerializedFileWriter::Write(dynamic_array<uint8_t>& out, const SerializedFileWriteOptions& options) const
{
    const int version = options.version;
    if (version < 0 || version == 1 || version > kCurrentSerializedFileVersion)
        return false;
    const bool swap = options.bigEndian;
    const bool writeTrees = options.typeTrees;

    std::vector<const ObjectRecord*> objects;
    for (const ObjectRecord& record : m_Objects)
        objects.push_back(&record);
    // Objects with equal file IDs keep the order in which they were added.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const ObjectRecord* a, const ObjectRecord* b) { return a->fileID < b->fileID; });

    // Object data, each object 8-aligned from the data offset.
    std::vector<uint8_t> data;
    std::vector<std::pair<int32_t, int32_t>> placement;
    for (const ObjectRecord* record : objects)
    {
        // Objects of 5 and 12 bytes start at 0 and 8, with three zeros between; the recorded sizes
        // leave the padding out.
        while (data.size() % 8 != 0)
            data.push_back(0);
        const size_t at = data.size();
        const std::vector<uint8_t>& source =
            swap && !record->swappedBlocksData.empty() ? record->swappedBlocksData : record->data;
        data.insert(data.end(), source.begin(), source.end());
        if (swap && !record->data.empty())
        {
            // Swapping needs the tree even when the options keep trees out of the file.
            auto type = m_Types.find(record->typeID);
            if (type == m_Types.end() || !type->second.hasTree ||
                !SwapObjectBytesByTypeTree(type->second.tree, data.data() + at, source.size(),
                                           record->typelessSwap))
                return false;
        }
        // Entries follow the sorted order, so the same index later pairs an object with its place.
        placement.emplace_back(int32_t(at), int32_t(source.size()));
    }

    std::vector<uint8_t> metadata;
    MetadataWriter meta(metadata, swap);
    if (version >= 7)
        meta.WriteString(options.engineVersion.empty() ? LudraStr(kLudraVersion) : options.engineVersion);
    if (version >= 8)
        meta.Write(int32_t(options.buildTarget));
    if (version >= 13)
        meta.Write(uint8_t(writeTrees ? 1 : 0));
    // Before version 13 every type record carries its tree.
    const bool recordsCarryTrees = version >= 13 ? writeTrees : true;
    // Without trees, a version 12 file lists zero types, while version 13 still lists each type
    // with its hash.
    const bool writeTypes = version >= 13 || writeTrees;
    meta.Write(int32_t(writeTypes ? m_Types.size() : 0));
    if (writeTypes)
    {
        for (const auto& [typeID, record] : m_Types)
        {
            meta.Write(typeID);
            if (version >= 13)
            {
                if (typeID < 0)
                    meta.WriteHash(record.scriptID);
                meta.WriteHash(record.typeHash);
            }
            if (recordsCarryTrees)
            {
                if (!record.hasTree)
                    return false;
                dynamic_array<uint8_t> encoded(kMemTempAlloc);
                // Both encoders take the swap flag, so their output is appended as raw bytes and
                // must not be turned again.
                if (version == 10 || version >= 12)
                    WriteTypeTreeBlob(record.tree, encoded, swap);
                else
                    WriteTypeTreeNested(record.tree, encoded, version, swap);
                meta.WriteBytes(encoded.data(), encoded.size());
            }
        }
    }
    if (version >= 7 && version <= 13)
        meta.Write(int32_t(0));

    // Before version 9 there is no data offset: starts count from the file start.
    const int32_t dataBase = version < 9 ? kSerializedFileHeaderSize : 0;
    meta.Write(int32_t(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const ObjectRecord& record = *objects[i];
        meta.WriteLocalIdentifier(record.fileID, version);
        meta.Write(placement[i].first + dataBase);
        meta.Write(placement[i].second);
        meta.Write(record.typeID);
        meta.Write(uint16_t(record.classID));
        // Either branch writes two bytes, so the field keeps its width across versions.
        if (version >= 11)
            meta.Write(record.scriptTypeIndex);
        else
            meta.Write(uint16_t(0));
        if (version >= 15)
            meta.Write(uint8_t(record.stripped ? 1 : 0));
    }
    if (version >= 11)
    {
        meta.Write(int32_t(m_Scripts.size()));
        for (const LocalSerializedObjectIdentifier& script : m_Scripts)
        {
            meta.Write(script.localSerializedFileIndex);
            meta.WriteLocalIdentifier(script.localIdentifierInFile, version);
        }
    }
    meta.Write(int32_t(m_Externals.size()));
    for (const FileIdentifier& external : m_Externals)
    {
        if (version >= 6)
            meta.WriteString(LudraStr());
        if (version >= 5)
        {
            meta.WriteWords(external.guid.data);
            meta.Write(external.type);
        }
        meta.WriteString(external.pathName);
    }
    if (version >= 5)
        meta.WriteString(LudraStr());

    std::vector<uint8_t> file(kSerializedFileHeaderSize, 0);
    uint32_t metadataSize = 0;
    uint32_t dataOffset = 0;
    if (version >= 9)
    {
        file.insert(file.end(), metadata.begin(), metadata.end());
        // The data starts on a 16-byte boundary, so the 8-alignment of objects within it also
        // holds in the file. The padding is not counted in the metadata size.
        while (file.size() % 16 != 0)
            file.push_back(0);
        dataOffset = uint32_t(file.size());
        file.insert(file.end(), data.begin(), data.end());
        metadataSize = uint32_t(metadata.size());
        file[16] = swap ? 1 : 0;
    }
    else
    {
        // Old layout: data from offset 0 (after the header), then the
        // byte-order byte and the metadata at the end.
        file.insert(file.end(), data.begin(), data.end());
        // The extra one counts the byte-order byte. In a 500-byte file with 99 bytes of metadata
        // the size is 100, and 500 - 100 = 400 is where that byte lies.
        metadataSize = uint32_t(metadata.size() + 1);
        file.push_back(swap ? 1 : 0);
        file.insert(file.end(), metadata.begin(), metadata.end());
    }
    const uint32_t fileSize = uint32_t(file.size());
    PutBigEndian32(file.data() + 0, metadataSize);
    PutBigEndian32(file.data() + 4, fileSize);
    PutBigEndian32(file.data() + 8, uint32_t(version));
    PutBigEndian32(file.data() + 12, dataOffset);
    out.assign(file.data(), file.data() + file.size());
    return true;
}

bool SerializedFileWriter::WriteToFile(const char* path, const SerializedFileWriteOptions& options) const
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // The file is built before the path is opened, so a failed build leaves an existing file there
    // alone.
    if (!Write(bytes, options))
        return false;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}
