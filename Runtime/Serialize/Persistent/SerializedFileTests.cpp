/*
 * Writes small serialized files into memory with SerializedFileWriter, opens them with
 * SerializedFile and checks what is accepted, refused, logged and read back. WriteOne and Opens
 * are the two halves of that round trip, while PutBE and FindMarker let a test spoil one chosen
 * field of otherwise good bytes. Tests that need more than a yes or no drive writer and reader
 * directly: create the file, initialize it over the byte array, query it, release it. The log is
 * shared between steps, so it is cleared before the step whose messages are checked.
 */
#include "Runtime/Serialize/Persistent/SerializedFile.h"

#include <cstring>

#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/Version.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

using namespace persistenttest;

namespace
{
// Eight distinct bytes, used as an object's identifier so that its entry in the object table can
// be found by searching the written bytes.
constexpr int64_t kMarkerID = 0x0102030405060708ll;

// A failed write is recorded with EXPECT, not ASSERT, because a function that returns a value
// cannot use the latter; the caller then still gets whatever bytes exist.
dynamic_array<uint8_t> WriteOne(const SerializedFileWriteOptions& options, TestObject& object, int64_t fileID = 1)
{
    SerializedFileWriter writer;
    writer.AddObject(fileID, object);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    EXPECT_TRUE(writer.Write(bytes, options));
    return bytes;
}

// Reports only whether the reader accepts the bytes. The file is released before returning, on
// refusal too, so nothing keeps pointing into the caller's array.
bool Opens(const dynamic_array<uint8_t>& bytes, int64_t available = -1, uint32_t start = 0)
{
    SerializedFile* file = SerializedFile::Create();
    const bool ok = file->InitializeReadFromMemory("test.assets", bytes.data(), bytes.size(), 0, start, available);
    file->Release();
    return ok;
}

// Header words are big-endian whatever the host's order, so they are stored byte by byte:
// PutBE(bytes, 8, 16) leaves 00 00 00 10 at offsets 8 to 11. There is no bounds check; at + 3 must
// lie inside the array.
void PutBE(dynamic_array<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value >> 24);
    bytes[at + 1] = uint8_t(value >> 16);
    bytes[at + 2] = uint8_t(value >> 8);
    bytes[at + 3] = uint8_t(value);
}

size_t FindMarker(const dynamic_array<uint8_t>& bytes)
{
    // Adding 8 to the index, not subtracting it from the size, keeps arrays shorter than 8 bytes
    // from wrapping the unsigned arithmetic.
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
    {
        int64_t v;
        // The marker may sit at an offset that is not a multiple of 8, so it is copied out, not
        // read through a cast pointer. The comparison is in host byte order and finds only
        // identifiers stored that way.
        std::memcpy(&v, bytes.data() + i, 8);
        if (v == kMarkerID)
            return i;
    }
    // Zero can mean "not found" because the header occupies the start of the file, so no object
    // entry begins there.
    return 0;
}
}  // namespace

// Each refusal starts from a fresh copy of a file known to open and changes one field, so only
// that field can be the cause.
TEST(SerializedFileTest, HeaderChecksAcceptAndRefuseAsTheFormatSays)
{
    TestObject* object = MakeTestObject(3);
    SerializedFileWriteOptions options;

    const dynamic_array<uint8_t> good = WriteOne(options, *object);
    EXPECT_TRUE(Opens(good));
    // One byte short of the 20-byte header built below.
    EXPECT_FALSE(Opens(good, 19));

    // A consistent version-9 header over an empty metadata block.
    dynamic_array<uint8_t> empty(20, 0, kMemTempAlloc);
    // File size and data offset both say 20, matching the array, and the metadata size at offset 0
    // stays zero. With the other fields consistent, the empty metadata is what gets the file
    // refused.
    PutBE(empty, 4, 20);
    PutBE(empty, 8, 9);
    PutBE(empty, 12, 20);
    EXPECT_FALSE(Opens(empty));

    struct Case
    {
        int version;
        bool opens;
    } versions[] = {{0, true}, {5, true}, {8, true}, {9, true}, {14, true}, {15, true}};
    // Here the writer produces the layout belonging to each version; the patches further down
    // change the version word alone and leave the layout as it was.
    for (const Case& c : versions)
    {
        options.version = c.version;
        EXPECT_EQ(Opens(WriteOne(options, *object)), c.opens) << c.version;
    }
    // The loop leaves its last version in the shared options; setting it here keeps the marked
    // file below independent of how the table ends.
    options.version = 15;

    dynamic_array<uint8_t> patched = good;
    PutBE(patched, 8, 1);
    EXPECT_FALSE(Opens(patched));
    patched = good;
    PutBE(patched, 8, 16);
    EXPECT_FALSE(Opens(patched));
    patched = good;
    patched[16] = 2;
    EXPECT_FALSE(Opens(patched));
    patched = good;
    // The largest possible metadata size. Added to another offset in 32 bits it would wrap round
    // to a small number, so this also covers a size check done in too narrow a type.
    PutBE(patched, 0, 0xFFFFFFFFu);
    EXPECT_FALSE(Opens(patched));
    patched = good;
    // The header claims one byte more than the array holds.
    PutBE(patched, 4, uint32_t(good.size() + 1));
    EXPECT_FALSE(Opens(patched));

    // Object data one byte past the end of the file.
    dynamic_array<uint8_t> marked = WriteOne(options, *object, kMarkerID);
    // The entry found here holds the 8-byte identifier, then the data's start at +8 and its size
    // at +12, both 4 bytes in host order.
    const size_t at = FindMarker(marked);
    // Going on with 0 would patch the header instead of the entry and make the refusal below
    // meaningless.
    ASSERT_NE(at, 0u);
    int32_t start, size;
    std::memcpy(&start, marked.data() + at + 8, 4);
    std::memcpy(&size, marked.data() + at + 12, 4);
    // Unlike the entry's fields, the data offset is a big-endian header word, so it is put
    // together byte by byte.
    uint32_t dataOffset = (uint32_t(marked[12]) << 24) | (uint32_t(marked[13]) << 16) | (uint32_t(marked[14]) << 8) | marked[15];
    // The start is relative to the data offset. In a file of 200 bytes with data offset 160 and
    // start 0, 40 bytes remain, so this gives 41 and the object ends one byte too far.
    int32_t tooBig = int32_t(marked.size() - dataOffset) - start + 1;
    std::memcpy(marked.data() + at + 12, &tooBig, 4);
    EXPECT_FALSE(Opens(marked));
    // An object ending exactly at the end of the file is allowed: with the numbers above, 40.
    tooBig -= 1;
    std::memcpy(marked.data() + at + 12, &tooBig, 4);
    EXPECT_TRUE(Opens(marked));
    DestroySingleObject(object);
}

TEST(SerializedFileTest, VersionStringAndBuildTargetChecks)
{
    TestObject* object = MakeTestObject(4);
    SerializedFileWriteOptions options;
    // Without type trees the reader depends on the version string, so the cases below are decided
    // by it.
    options.typeTrees = false;
    EXPECT_TRUE(Opens(WriteOne(options, *object)));

    struct Case
    {
        const char* version;
        // After a newline the number decides: 2 opens and 3 does not, whatever text comes before
        // it, even none. Without a newline, a version other than the engine's own is refused.
        bool opens;
    } cases[] = {{"9.9.9f9", false}, {"anything\n2", true}, {"anything\n3", false}, {"\n2", true}};
    for (const Case& c : cases)
    {
        options.engineVersion = c.version;
        // Otherwise a message left by an earlier case could satisfy the check.
        testlog::Clear();
        EXPECT_EQ(Opens(WriteOne(options, *object)), c.opens) << c.version;
        if (!c.opens)
        {
            // Appended, not chained with +: g++ 12 reports its own inlined string
            // copy as out of bounds in the chained form.
            std::string expected = "Invalid serialized file version. File: \"test.assets\". Expected version: ";
            expected.append(kLudraVersion).append(". Actual version: ").append(c.version).append(".");
            EXPECT_TRUE(LogContains(expected));
        }
    }
    // With type trees a foreign version opens.
    options.engineVersion = "9.9.9f9";
    options.typeTrees = true;
    EXPECT_TRUE(Opens(WriteOne(options, *object)));

    // Type trees are still on and excused the foreign version just above, but they do not excuse a
    // build target other than 9.
    options.buildTarget = 13;
    testlog::Clear();
    EXPECT_FALSE(Opens(WriteOne(options, *object)));
    EXPECT_TRUE(LogContains("File's Build target is: 13\n"));
    DestroySingleObject(object);
}

// Eleven versions, two byte orders, with and without trees, less the four combinations skipped for
// versions 0 and 5: 40 round trips in all.
TEST(SerializedFileTest, WrittenFilesReadBackToEqualObjectsInEveryVersionAndByteOrder)
{
    TestObject* source = MakeTestObject(21);
    // Guarantees a non-empty list, so array contents are compared as well.
    source->list.push_back(77);
    for (int version : {0, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15})
    {
        for (bool bigEndian : {false, true})
        {
            for (bool trees : {false, true})
            {
                if (version < 7 && !trees)
                    continue;  // no version string: only files with trees are read
                SerializedFileWriteOptions options;
                options.version = version;
                options.bigEndian = bigEndian;
                options.typeTrees = trees;
                const dynamic_array<uint8_t> bytes = WriteOne(options, *source, 5);
                SerializedFile* file = SerializedFile::Create();
                ASSERT_TRUE(file->InitializeReadFromMemory("test.assets", bytes.data(), bytes.size(), 0))
                    << version << bigEndian << trees;
                EXPECT_EQ(file->IsSwapped(), bigEndian);
                // A new object for each combination, so no field can look right merely because an
                // earlier read filled it.
                TestObject* copy = static_cast<TestObject*>(
                    Object::Produce(TestObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
                const TypeTree* oldType = nullptr;
                // Starts at the opposite of the expected result, so the check below also proves
                // that ReadObject wrote to it.
                bool changed = true;
                testlog::Clear();
                file->ReadObject(5, kCreateAndRegister, true, &oldType, &changed, *copy);
                EXPECT_TRUE(copy->SameFields(*source)) << version << bigEndian << trees;
                EXPECT_FALSE(changed);
                EXPECT_TRUE(copy->IsPersistent());
                EXPECT_TRUE(Logged().empty()) << (Logged().empty() ? "" : Logged()[0]);
                file->Release();
                DestroySingleObject(copy);
            }
        }
    }
    DestroySingleObject(source);
}

TEST(SerializedFileTest, Version14PaddingCountsFromTheMetadataStart)
{
    // The serialized file starts 3 bytes into its host: padding counted from
    // the host's start would misplace every 64-bit identifier.
    TestObject* source = MakeTestObject(9);
    SerializedFileWriter writer;
    writer.AddObject(3, *source);
    writer.AddObject(-7, *source);
    // The low 32 bits of this identifier are all zero, so cutting it to 32 bits would turn it into
    // 0; -7 in turn needs its sign kept.
    writer.AddObject(int64_t(1) << 40, *source);
    SerializedFileWriteOptions options;
    options.version = 14;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.Write(bytes, options));
    // Three is not a multiple of four, so host and file disagree about alignment: file offset 8 is
    // host offset 11, and rounding that up to 12 would skip a byte that belongs to the data.
    dynamic_array<uint8_t> hosted(3, 0xEE, kMemTempAlloc);
    for (uint8_t b : bytes)
        hosted.push_back(b);
    SerializedFile* file = SerializedFile::Create();
    ASSERT_TRUE(file->InitializeReadFromMemory("hosted", hosted.data(), hosted.size(), 0, 3));
    EXPECT_TRUE(file->IsAvailable(3));
    EXPECT_TRUE(file->IsAvailable(-7));
    EXPECT_EQ(file->GetClassID(int64_t(1) << 40), TestObject::kClassID);
    // Identifiers are compared as signed numbers; taken as unsigned, -7 would be the highest.
    EXPECT_EQ(file->GetHighestID(), int64_t(1) << 40);
    file->Release();

    // Absent identifiers leave the object and the type output untouched.
    file = SerializedFile::Create();
    ASSERT_TRUE(file->InitializeReadFromMemory("plain", bytes.data(), bytes.size(), 0));
    source->value = 1234;
    // A made-up address that is compared but not dereferenced. It shows any write to the output,
    // even one of null.
    const TypeTree* oldType = reinterpret_cast<const TypeTree*>(0x10);
    file->ReadObject(99, kCreateAndRegister, true, &oldType, nullptr, *source);
    EXPECT_EQ(source->value, 1234);
    EXPECT_EQ(oldType, reinterpret_cast<const TypeTree*>(0x10));
    file->Release();
    DestroySingleObject(source);
}

TEST(SerializedFileTest, StreamedReadOfTheWrongSizeIsReported)
{
    TestObject* source = MakeTestObject(2);
    dynamic_array<uint8_t> data(kMemTempAlloc);
    WriteObjectToVector(*source, data);
    // The entry's size now covers eight bytes that the object's transfer does not consume. If the
    // object needs 40 bytes, the message says 40 were read and 48 expected.
    for (int i = 0; i < 8; ++i)
        data.push_back(0);
    SerializedFileWriter writer;
    writer.AddObject(1, TestObject::kClassID, TestObject::kClassID, data.data(), data.size());
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.Write(bytes, options));
    SerializedFile* file = SerializedFile::Create();
    ASSERT_TRUE(file->InitializeReadFromMemory("test.assets", bytes.data(), bytes.size(), 0));
    testlog::Clear();
    file->ReadObject(1, kCreateAndRegister, true, nullptr, nullptr, *source);
    EXPECT_TRUE(LogContains("Mismatched serialization in the builtin class 'TestObject'. (Read " +
                            std::to_string(data.size() - 8) + " bytes but expected " + std::to_string(data.size()) +
                            " bytes)"));
    file->Release();
    DestroySingleObject(source);
}

TEST(SerializedFileTest, OldClassIdentifiersAreRemapped)
{
    SerializedFileWriter writer;
    // The objects are empty, since only their class is asked for; the array just supplies a valid
    // pointer to go with the size of 0.
    const uint8_t nothing[4] = {};
    writer.AddObject(1, 241, 241, nothing, 0);
    writer.AddObject(2, 1012, 1012, nothing, 0);
    writer.AddObject(3, 245, 245, nothing, 0);
    for (int id : {241, 1012, 245})
        writer.AddType(id, nullptr);
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.Write(bytes, options));
    SerializedFile* file = SerializedFile::Create();
    ASSERT_TRUE(file->InitializeReadFromMemory("test.assets", bytes.data(), bytes.size(), 0));
    // The file stores 241, 1012 and 245; the reader answers with 240, 1011 and 272.
    EXPECT_EQ(file->GetClassID(1), 240);
    EXPECT_EQ(file->GetClassID(2), 1011);
    EXPECT_EQ(file->GetClassID(3), 272);
    file->Release();
}

namespace
{
// Appends a field directly below the root. A size of -1 stands for a field whose length is not
// fixed.
void AddFixedChild(TypeTree& tree, const char* name, const char* type, int32_t size, uint32_t flags = 0)
{
    const TypeTreeIterator node = tree.AddChild(tree.Root());
    tree.AssignNameString(node, name);
    tree.AssignTypeString(node, type);
    TypeTreeNode& stored = tree.GetNodeMutable(node);
    stored.m_ByteSize = size;
    stored.m_MetaFlag = flags;
}
}  // namespace

// Files before the script table kept a behaviour's script only in its data:
// it is found along the stored tree, past fixed fields and their padding.
TEST(SerializedFileTest, OldBehavioursFindTheirScriptInTheirData)
{
    // Both runs use the same data and differ only in the stored size of m_Count, the field in
    // front of the script.
    for (const bool variableBeforeScript : {false, true})
    {
        TypeTree tree(kMemTypeTree);
        tree.AssignNameString(tree.Root(), "Base");
        tree.AssignTypeString(tree.Root(), "KeltoBehaviour");
        // One byte at offset 0, then padding up to 4 because of the align flag. m_Count fills 4 to
        // 7, which puts m_Script at 8, where the data below has it.
        AddFixedChild(tree, "m_Enabled", "UInt8", 1, kMetaAlignAfter);
        // With -1 the offset of the following field cannot be worked out from the tree, and the
        // whole file is refused.
        AddFixedChild(tree, "m_Count", "int", variableBeforeScript ? -1 : 4);
        AddFixedChild(tree, "m_Script", "PPtr<KeltoScript>", 8);
        uint8_t data[16] = {1};
        // File index and identifier as two 32-bit values, 8 bytes together, as the size of
        // m_Script says.
        const int32_t script[2] = {1, -77};
        std::memcpy(data + 8, script, sizeof(script));

        SerializedFileWriter writer;
        writer.AddType(ClassID_KeltoBehaviour, &tree);
        writer.AddObject(5, ClassID_KeltoBehaviour, ClassID_KeltoBehaviour, data, sizeof(data));
        SerializedFileWriteOptions options;
        options.version = 10;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        ASSERT_TRUE(writer.Write(bytes, options));

        testlog::Clear();
        SerializedFile* file = SerializedFile::Create();
        const bool opened = file->InitializeReadFromMemory("old.assets", bytes.data(), bytes.size(), 0);
        EXPECT_EQ(opened, !variableBeforeScript);
        if (opened)
        {
            int32_t classID = 0;
            LocalSerializedObjectIdentifier found;
            MemLabelId label = kMemTempAlloc;
            ASSERT_TRUE(file->GetProduceData(5, classID, found, label));
            EXPECT_EQ(found.localSerializedFileIndex, 1);
            EXPECT_EQ(found.localIdentifierInFile, -77);
        }
        else
        {
            EXPECT_TRUE(LogContains("Script extraction failure"));
        }
        file->Release();
    }
}

// The built-in terrain script of the default resources names the native class.
TEST(SerializedFileTest, TheDefaultResourcesTerrainScriptMakesATerrain)
{
    // A guid word of 14 is enough to get class 218, whatever the path. With 0 there, the path must
    // match in lower case exactly, and in both ways the script identifier here is 12000; the last
    // two rows each break one condition and stay plain behaviours.
    struct Case
    {
        const char* path;
        uint32_t guidWord2;
        int64_t scriptID;
        int32_t classID;
    } cases[] = {
        {"anything", 14, 12000, 218},
        {"library/ludra default resources", 0, 12000, 218},
        {"Library/Ludra Default Resources", 0, 12000, ClassID_KeltoBehaviour},
        {"library/ludra default resources", 0, 12001, ClassID_KeltoBehaviour},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter writer;
        const uint8_t nothing[4] = {};
        writer.AddType(ClassID_KeltoBehaviour, nullptr);
        writer.AddObject(1, ClassID_KeltoBehaviour, ClassID_KeltoBehaviour, nothing, 0, 0);
        LocalSerializedObjectIdentifier script;
        // Refers to the external file added below, whose path and guid the reader examines.
        script.localSerializedFileIndex = 1;
        script.localIdentifierInFile = c.scriptID;
        writer.AddScriptReference(script);
        FileIdentifier external;
        external.pathName = c.path;
        external.guid.data[2] = c.guidWord2;
        writer.AddExternal(external);
        SerializedFileWriteOptions options;
        options.typeTrees = false;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        ASSERT_TRUE(writer.Write(bytes, options));
        SerializedFile* file = SerializedFile::Create();
        ASSERT_TRUE(file->InitializeReadFromMemory("level.assets", bytes.data(), bytes.size(), 0));
        EXPECT_EQ(file->GetClassID(1), c.classID) << c.path << " " << c.scriptID;
        file->Release();
    }
}
