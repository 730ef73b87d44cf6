/*
 * Checks reading through a stored type tree, and the reference remapping and object copying beside
 * it. Most read tests describe an object as a tree and bytes, change one of them or pick another
 * running layout, then read back and compare. Fields start with values unlike the stored ones, so
 * a field that was read can be told from one left alone. The captured log shows whether a mismatch
 * passed silently or was reported. The remap tests call Transfer directly with a visitor and a
 * functor that records what it is given.
 */
#include <cstring>
#include <vector>

#include "Runtime/Containers/CommonStringBuffer.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/GUID.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace safetest
{
struct LocalId
{
    int32_t localSerializedFileIndex = 0;
    int64_t localIdentifierInFile = 0;
};
// Maps an ID to file index 0 and the same number, so 33 is stored as (0, 33) and comes back as 33
// without a registry of objects.
inline void InstanceIDToLocalSerializedObjectIdentifier(int32_t id, LocalId& out)
{
    out.localSerializedFileIndex = 0;
    out.localIdentifierInFile = id;
}
inline void LocalSerializedObjectIdentifierToInstanceID(const LocalId& local, int32_t& id)
{
    // Drops the file index and narrows to 32 bits, which loses nothing for identifiers made by the
    // function above.
    id = int32_t(local.localIdentifierInFile);
}

struct ThingRef
{
    int32_t id = 0;
    static const char* GetTypeString() { return "PPtr<Thing>"; }
    template <class T>
    void Transfer(T& transfer)
    {
        TransferPersistentReference<LocalId>(id, transfer);
    }
};

// The stored (old) layout.
struct OldSettings
{
    // Four different components, so swapped channels would show in the comparison.
    ColorRGBAf m_Ambient = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    int32_t m_Count = 7;
    // Above 127 on purpose: read as a signed byte it becomes 200 - 256 = -56.
    uint8_t m_Byte = 200;
    uint16_t m_Toggle = 1;
    uint16_t m_Off = 0;
    int64_t m_Big = 5;
    std::vector<LudraStr> m_Names;
    ThingRef m_Owner;
    static const char* GetTypeString() { return "RenderSettings"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Ambient, "m_Ambient");
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Byte, "m_Byte");
        // Pads the single byte at offset 20 up to 24, so the two shorts start on a multiple of 4.
        // The corrupt count test relies on this layout.
        transfer.Align();
        transfer.Transfer(m_Toggle, "m_Toggle");
        transfer.Transfer(m_Off, "m_Off");
        transfer.Transfer(m_Big, "m_Big");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Owner, "m_Owner", kMetaStrongReference);
    }
};

// The running layout: renamed, retyped, reordered and a new field.
struct NewSettings
{
    ThingRef m_Owner;
    std::vector<LudraStr> m_Names;
    // Differs from the stored 5, so a value left unread is visible. The same goes for m_Off, which
    // starts true against a stored 0.
    int32_t m_Big = -1;
    bool m_Off = true;
    bool m_Toggle = false;
    int8_t m_Byte = 0;
    float m_Count = 0;
    ColorRGBAf m_AmbientLight;
    int32_t m_Missing = 99;
    int version = 0;
    bool wasOld = false;
    static const char* GetTypeString() { return "RenderSettings"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The old layout sets no version, and its tree is expected to count as version 1. Setting
        // 2 here makes the two differ.
        transfer.SetVersion(2);
        wasOld = transfer.IsOldVersion(1);
        transfer.Transfer(m_Owner, "m_Owner");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Big, "m_Big");
        transfer.Transfer(m_Off, "m_Off");
        transfer.Transfer(m_Toggle, "m_Toggle");
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_AmbientLight, "m_AmbientLight");
        // The stored tree has no such field, so BeginTransfer returns 0 and the 99 stays.
        transfer.Transfer(m_Missing, "m_Missing");
    }
};

// A small layout whose byte offsets are easy to work out: a float, an array with its count, and a
// bool padded to four bytes.
struct Stored
{
    float f = 1.5f;
    dynamic_array<int32_t> values;
    bool flag = true;
    static const char* GetTypeString() { return "Stored"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(f, "f");
        transfer.Transfer(values, "values");
        transfer.Transfer(flag, "flag");
        transfer.Align();
    }
};

// Builds tree and bytes from the same object, so they agree until a test edits one of them.
template <class T>
void StoreWithTree(T& object, TypeTree& tree, dynamic_array<uint8_t>& bytes)
{
    GenerateTypeTree(object, tree, 0);
    WriteObjectToVector(object, bytes);
}
}  // namespace safetest

using namespace safetest;

class SafeBinaryReadTest : public SerializeLogTest
{
protected:
    void SetUp() override
    {
        SerializeLogTest::SetUp();
        // Without these two calls the retyped and renamed fields would keep their defaults. They
        // run before each test, so they have to bear being repeated within one process.
        InitializeStdConverters();
        InitializeGlobalNameConversion();
    }
};

TEST_F(SafeBinaryReadTest, ReadsAnOldLayoutByNameWithConversions)
{
    OldSettings old;
    old.m_Names.push_back(LudraStr("one"));
    old.m_Names.push_back(LudraStr("three"));
    // Strings of different lengths, one of them empty, so the elements have no common size and
    // must be found one after another.
    old.m_Names.push_back(LudraStr(""));
    old.m_Owner.id = 33;
    TypeTree tree;
    GenerateTypeTree(old, tree, 0);

    // The writer and the reader get the same flags, while one tree made with flags 0 serves both
    // rounds.
    for (uint32_t flags : {0u, uint32_t(kTransferFileLocalReferences)})
    {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(old, bytes, flags);
        NewSettings now;
        SafeReadObjectFromVector(now, tree, bytes, flags);
        EXPECT_EQ(now.m_AmbientLight, old.m_Ambient);  // renamed for RenderSettings
        EXPECT_EQ(now.m_Count, 7.0f);                   // int -> float
        EXPECT_EQ(now.m_Byte, -56);                     // UInt8 200 -> SInt8
        EXPECT_TRUE(now.m_Toggle);                      // UInt16 1 -> bool
        EXPECT_FALSE(now.m_Off);                        // UInt16 0 -> bool
        EXPECT_EQ(now.m_Big, -1);                       // SInt64 has no converter
        EXPECT_EQ(now.m_Missing, 99);
        ASSERT_EQ(now.m_Names.size(), 3u);
        EXPECT_EQ(now.m_Names[1], LudraStr("three"));
        EXPECT_EQ(now.m_Owner.id, 33);
        EXPECT_TRUE(now.wasOld);
    }
    // A missing field and a type without a converter are ordinary when layouts change, so neither
    // may log anything.
    EXPECT_TRUE(CapturedLog().empty());
}

TEST_F(SafeBinaryReadTest, SwappedDataAndMissingSize)
{
    // A big-endian stream of {float, int array, bool}: floats and counts swap, bools do not.
    Stored stored;
    stored.values.push_back(5);
    stored.values.push_back(-6);
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    StoreWithTree(stored, tree, bytes);
    // The float, the count, two ints, and the bool with three bytes of padding: 20 in all.
    ASSERT_EQ(bytes.size(), 4u + 4u + 8u + 4u);
    // Reverses the four-byte values at offsets 0, 4, 8 and 12. The bool at 16 is left alone, as a
    // single byte has no order.
    for (size_t p = 0; p < 16; p += 4)
        std::reverse(bytes.begin() + p, bytes.begin() + p + 4);
    Stored back;
    // Cleared so that the expected values can come from the bytes alone.
    back.f = 0;
    back.flag = false;
    back.values.clear();
    SafeReadObjectFromVector(back, tree, bytes, kTransferSwapBytes);
    EXPECT_EQ(back.f, 1.5f);
    ASSERT_EQ(back.values.size(), 2u);
    EXPECT_EQ(back.values[1], -6);
    EXPECT_TRUE(back.flag);

    // Remove "size" from the stored array: the container keeps its count.
    dynamic_array<uint8_t> blob;
    WriteTypeTreeBlob(tree, blob, false);
    // Rename the "size" node to "gone" by pointing it at a private string.
    TypeTree edited;
    const uint8_t* cursor = blob.data();
    // Going through the blob gives a second tree, so renaming its node leaves the first one as it
    // was.
    ASSERT_TRUE(edited.BlobRead(cursor, blob.end(), 17, false));
    for (size_t i = 0; i < edited.GetNodeCount(); ++i)
    {
        TypeTreeIterator node(&edited, i);
        if (std::strcmp(node.Name(), "size") == 0)
            edited.AssignNameString(node, "gone");
    }
    Stored kept;
    // Four elements against two in the data: a size of 4 afterwards shows that the container's own
    // count was used.
    kept.values.resize_initialized(4, 77);
    dynamic_array<uint8_t> plain;
    WriteObjectToVector(stored, plain);
    SafeReadObjectFromVector(kept, edited, plain, 0);
    EXPECT_EQ(kept.values.size(), 4u);
}

TEST_F(SafeBinaryReadTest, CorruptStoredCountIsRefused)
{
    OldSettings old;
    old.m_Names.push_back(LudraStr("x"));
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    StoreWithTree(old, tree, bytes);
    // The names count sits after the colour (16), count (4), byte+pad (4), shorts (4), SInt64 (8).
    const int32_t huge = 0x40000000;
    // 16 + 4 + 4 + 4 + 8 = 36. The new count is about a billion strings, far beyond what these few
    // bytes could hold, so it must be refused before any memory is set aside.
    std::memcpy(bytes.data() + 36, &huge, 4);
    NewSettings now;
    SafeReadObjectFromVector(now, tree, bytes, 0);
    // The refusal must leave the names empty as well as log, so a bad count costs one field and
    // not the process.
    EXPECT_TRUE(now.m_Names.empty());
    EXPECT_TRUE(LogContains("does not fit"));
}

namespace
{
// Arrays within an array, so a false outer count multiplies the work of the inner ones.
struct Rows
{
    std::vector<dynamic_array<int32_t>> rows;
    static const char* GetTypeString() { return "Rows"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(rows, "rows");
    }
};
}  // namespace

// A stored row node that claims to take no bytes makes every row read the
// same bytes: the rows together may not hold more elements than the object
// has bytes, so the work stays proportional to the data.
TEST_F(SafeBinaryReadTest, ZeroSizedElementsCannotMultiplyTheWork)
{
    Rows one;
    one.rows.resize(1);
    // Gives 4 bytes of row count, 4 of element count and 2000 of elements, 2008 in all.
    one.rows[0].resize_initialized(500, 7);
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    StoreWithTree(one, tree, bytes);
    const int32_t rowCount = 1000;
    // The outer count is the first thing in the bytes. With 1000 rows of 500, the data would claim
    // 500000 elements.
    std::memcpy(bytes.data(), &rowCount, 4);
    // The path goes from "rows" to its "Array", then past "size" to "data", the node that
    // describes one row. The type check that follows guards this walk.
    const TypeTreeIterator row = FindAttributeInTypeTreeNoArrays(tree.Root(), "rows").Children().Children().Next();
    ASSERT_STREQ(row.Type(), "vector");
    tree.GetNodeMutable(row).m_ByteSize = 0;

    Rows back;
    SafeReadObjectFromVector(back, tree, bytes, 0);
    // The outer array is still sized in full, since 1000 rows fit the limit by themselves. The
    // first row is complete, and by the last one the allowance is used up, so that row stays
    // empty.
    ASSERT_EQ(back.rows.size(), 1000u);
    EXPECT_EQ(back.rows[0].size(), 500u);
    EXPECT_EQ(back.rows[0][499], 7);
    EXPECT_TRUE(back.rows[999].empty());
    EXPECT_TRUE(LogContains("its arrays hold more elements than the object has bytes"));
}

namespace
{
// The plain int after the GUIDs shows whether the reader moved past them by the right number of
// bytes.
struct Keys
{
    LudraGUID one;
    std::vector<LudraGUID> many;
    int32_t after = 0;
    static const char* GetTypeString() { return "Keys"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(one, "one");
        transfer.Transfer(many, "many");
        transfer.Transfer(after, "after");
    }
};
}  // namespace

// GUIDs are stored under the shared type name "GUID"; a tree written under
// the former name "LudraGUID" is still the same layout (read straight, not
// field by field), and no other name stands in for it.
TEST_F(SafeBinaryReadTest, GUIDsAreStoredAsGUIDAndMatchTheirFormerName)
{
    Keys keys;
    keys.one = LudraGUID(1, 2, 3, 4);
    keys.many.push_back(LudraGUID(5, 6, 7, 8));
    keys.after = 9;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    StoreWithTree(keys, tree, bytes);
    // Returns the two places where the type name occurs: the single field, and the element node
    // behind "size" in the array.
    const auto guidNodes = [](const TypeTree& t) {
        return std::vector<TypeTreeIterator> {
            FindAttributeInTypeTreeNoArrays(t.Root(), "one"),
            FindAttributeInTypeTreeNoArrays(t.Root(), "many").Children().Children().Next()};
    };
    for (const TypeTreeIterator& node : guidNodes(tree))
    {
        ASSERT_STREQ(node.Type(), "GUID");
        EXPECT_TRUE(Ludra::CommonString::IsInBuffer(node.Type()));
    }

    const struct
    {
        const char* storedType;
        bool sameLayout;
    } cases[] = {{"GUID", true}, {"LudraGUID", true}, {"Hash128", false}};
    for (const auto& c : cases)
    {
        TypeTree stored;
        // A new tree for each case, so a name set in one round does not remain in the next.
        GenerateTypeTree(keys, stored, 0);
        for (const TypeTreeIterator& node : guidNodes(stored))
            stored.AssignTypeString(node, c.storedType);
        // Checked both ways round, because the former name must match whichever side carries it.
        EXPECT_EQ(IsStreamedBinaryCompatible(stored, tree), c.sameLayout) << c.storedType;
        EXPECT_EQ(IsStreamedBinaryCompatible(tree, stored), c.sameLayout) << c.storedType;
        Keys back;
        SafeReadObjectFromVector(back, stored, bytes);
        // The bytes are the same in each case, so the values must arrive even under "Hash128",
        // where the layouts do not count as compatible.
        EXPECT_EQ(back.one, keys.one) << c.storedType;
        ASSERT_EQ(back.many.size(), 1u) << c.storedType;
        EXPECT_EQ(back.many[0], keys.many[0]) << c.storedType;
        EXPECT_EQ(back.after, 9) << c.storedType;
    }
}

namespace
{
// Notes each reference in the order visited and answers with the ID plus 1000, so it is plain
// whether the answer was written back.
struct RecordingFunctor : GenerateIDFunctor
{
    std::vector<std::pair<int32_t, uint32_t>> seen;
    int32_t GenerateInstanceID(int32_t id, uint32_t flags) override
    {
        seen.emplace_back(id, flags);
        return id + 1000;
    }
};

struct RefHolder
{
    dynamic_array<ThingRef> m_Refs;
    static const char* GetTypeString() { return "Holder"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Refs, "m_Refs", kMetaStrongReference);
    }
};
// References sit at two depths: inside a holder that has a flag of its own, and directly in the
// object without flags.
struct Owner
{
    RefHolder m_Holder;
    ThingRef m_Plain;
    int32_t m_Value = 3;
    static const char* GetTypeString() { return "Owner"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Holder, "m_Holder", kHideInEditorMask);
        transfer.Transfer(m_Plain, "m_Plain");
        transfer.Transfer(m_Value, "m_Value");
    }
};
}  // namespace

TEST(RemapPPtrTransferTest, VisitsEveryReferenceWithEnclosingFlags)
{
    Owner owner;
    owner.m_Holder.m_Refs.push_back(ThingRef{5});
    owner.m_Holder.m_Refs.push_back(ThingRef{6});
    owner.m_Plain.id = 7;
    dynamic_array<uint8_t> before;
    WriteObjectToVector(owner, before);

    RecordingFunctor functor;
    // With false the visitor reports references and does not store the functor's answers. The byte
    // comparison below proves it, as each answer differs from its ID.
    RemapPPtrTransfer visit(0, false);
    visit.SetGenerateIDFunctor(&functor);
    owner.Transfer(visit);
    ASSERT_EQ(functor.seen.size(), 3u);
    // 0x41 is the array's strong reference flag joined with the flag on the enclosing holder, so
    // both levels reach the functor.
    EXPECT_EQ(functor.seen[0], std::make_pair(5, uint32_t(0x41)));
    EXPECT_EQ(functor.seen[1], std::make_pair(6, uint32_t(0x41)));
    // Zero shows that the holder's flags were taken off again before the next sibling.
    EXPECT_EQ(functor.seen[2], std::make_pair(7, uint32_t(0)));
    EXPECT_EQ(visit.GetMetaFlags(), 0u);
    dynamic_array<uint8_t> after;
    WriteObjectToVector(owner, after);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size()), 0);

    // With true the answers replace the IDs: 6 becomes 1006 and 7 becomes 1007.
    RemapPPtrTransfer rewrite(kTransferCloning, true);
    rewrite.SetGenerateIDFunctor(&functor);
    owner.Transfer(rewrite);
    EXPECT_EQ(owner.m_Holder.m_Refs[1].id, 1006);
    EXPECT_EQ(owner.m_Plain.id, 1007);
}

namespace
{
// A plain C array has no container interface, so Transfer wraps it in a view that refers to the
// array itself. Rewritten IDs therefore land in refs.
struct FixedRefs
{
    ThingRef refs[3];
    static const char* GetTypeString() { return "FixedRefs"; }
    template <class T>
    void Transfer(T& transfer)
    {
        StaticArrayTransfer<ThingRef> view(refs);
        transfer.Transfer(view, "refs", kMetaStrongReference);
    }
};
}  // namespace

TEST(RemapPPtrTransferTest, VisitsEveryElementOfAFixedCapacityArray)
{
    FixedRefs fixed;
    for (int i = 0; i < 3; ++i)
        fixed.refs[i].id = 20 + i;
    RecordingFunctor functor;
    RemapPPtrTransfer visit(0, false);
    visit.SetGenerateIDFunctor(&functor);
    fixed.Transfer(visit);
    ASSERT_EQ(functor.seen.size(), 3u);
    // Each element must carry the flag given for the whole array, in index order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(functor.seen[size_t(i)], std::make_pair(20 + i, uint32_t(kMetaStrongReference)));
    // Still 22 although the functor answered 1022, as the first visitor does not write.
    EXPECT_EQ(fixed.refs[2].id, 22);

    RemapPPtrTransfer rewrite(0, true);
    rewrite.SetGenerateIDFunctor(&functor);
    fixed.Transfer(rewrite);
    EXPECT_EQ(fixed.refs[0].id, 1020);
    EXPECT_EQ(fixed.refs[2].id, 1022);
}

TEST_F(SafeBinaryReadTest, FixedCapacityArraysAreStaticVectorsThatKeepWhatFits)
{
    FixedArrays<6> six;
    six.Fill(100);
    six.after = 2.5f;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    StoreWithTree(six, tree, bytes);

    // The array form under a node of its own type name, "size" and "data" inside "Array".
    for (const char* field : {"numbers", "cells"})
    {
        TypeTreeIterator node = FindAttributeInTypeTreeNoArrays(tree.Root(), field);
        ASSERT_TRUE(node) << field;
        EXPECT_STREQ(node.Type(), "staticvector");
        TypeTreeIterator array = node.Children();
        ASSERT_TRUE(array);
        EXPECT_STREQ(array.Name(), "Array");
        EXPECT_EQ(array.GetNode().m_IsArray, 1);
        // "Array" must be the sole child, so nothing else is mixed in at this level.
        EXPECT_FALSE(array.Next());
        EXPECT_STREQ(array.Children().Name(), "size");
        EXPECT_STREQ(array.Children().Type(), "int");
        EXPECT_STREQ(array.Children().Next().Name(), "data");
        EXPECT_STREQ(array.Children().Next().Type(), std::string(field) == "numbers" ? "int" : "Cell");
    }

    // Six stored elements meet room for four: 100 to 103 are kept and two are dropped. Reading 2.5
    // afterwards proves that the dropped ones were still stepped over.
    FixedArrays<4> four;
    SafeReadObjectFromVector(four, tree, bytes);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(four.numbers[i], 100 + i);
        EXPECT_EQ(four.cells[i], six.cells[i]);
    }
    EXPECT_EQ(four.keptNumbers, 4u);
    EXPECT_EQ(four.after, 2.5f);

    FixedArrays<2> two;
    two.Fill(7);
    two.after = -4.0f;
    // Replaces both the tree and the bytes, so they now describe two elements.
    StoreWithTree(two, tree, bytes);
    FixedArrays<4> partly;
    SafeReadObjectFromVector(partly, tree, bytes);
    // Fill(7) gives 7 and 8. Slots 2 and 3 have no stored element and keep their defaults, and the
    // kept count is 2 and not the capacity.
    EXPECT_EQ(partly.numbers[1], 8);
    EXPECT_EQ(partly.numbers[2], -1);
    EXPECT_EQ(partly.cells[1], two.cells[1]);
    EXPECT_EQ(partly.cells[2], FixedCell());
    EXPECT_EQ(partly.keptNumbers, 2u);
    EXPECT_EQ(partly.after, -4.0f);
    // Neither too many nor too few elements may log anything.
    EXPECT_TRUE(CapturedLog().empty());
}

namespace
{
// Has what CopySerialized asks of an object besides Transfer: a class ID to compare, and
// AwakeFromLoad to call when the copy is done.
struct FakeObject
{
    int32_t classID = 4;
    Vector3f m_LocalPosition = Vector3f(1, 2, 3);
    Quaternionf m_LocalRotation = Quaternionf(0, 0, 0, 1);
    ThingRef m_Child;
    // Stays -1 until AwakeFromLoad runs, so a copy that was refused can be recognised.
    int awakeMode = -1;
    static const char* GetTypeString() { return "Transform"; }
    int32_t GetClassID() const { return classID; }
    bool GetNeedsPerObjectTypeTree() const { return false; }
    void AwakeFromLoad(int mode) { awakeMode = mode; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_LocalRotation, "m_LocalRotation");
        transfer.Transfer(m_LocalPosition, "m_LocalPosition");
        transfer.Transfer(m_Child, "m_Child", kMetaStrongReference);
    }
};
}  // namespace

class TransferUtilityTest : public SerializeLogTest
{
};

TEST_F(TransferUtilityTest, CopySerializedAndFieldLookup)
{
    FakeObject a, b, other;
    a.m_LocalPosition = Vector3f(4, 5, 6);
    // A different class ID is enough for a refusal, even though both objects are of the same C++
    // type.
    other.classID = 1;
    CopySerialized(a, other);
    EXPECT_TRUE(LogContains("Source and Destination Types do not match"));
    EXPECT_EQ(other.m_LocalPosition, Vector3f(1, 2, 3));
    // A refused copy must neither change fields nor wake the destination.
    EXPECT_EQ(other.awakeMode, -1);

    CopySerialized(a, b);
    EXPECT_EQ(b.m_LocalPosition, Vector3f(4, 5, 6));
    EXPECT_EQ(b.awakeMode, 4);

    TypeTree tree;
    GenerateTypeTree(a, tree, 0);
    // A dot steps into a child, so this finds the x inside the position.
    const TypeTreeIterator x = FindAttributeInTypeTreeNoArrays(tree.Root(), "m_LocalPosition.x");
    ASSERT_TRUE(x);
    EXPECT_STREQ(x.Type(), "float");
    EXPECT_EQ(x.GetNode().m_ByteSize, 4);
    EXPECT_TRUE(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_LocalPosition").GetNode().m_MetaFlag & kMetaVectorNode);
    EXPECT_FALSE(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_LocalPosition.w"));
    // "m_Local" is just the start of two field names. A path part must match a whole name, so
    // nothing is found.
    EXPECT_FALSE(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Local.x"));
    EXPECT_TRUE(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_LocalRotation.w"));
}

namespace
{
// An object with a memory label of its own, as engine objects have.
struct LabelledObject
{
    // Begins with another label than the object's, so a change to kMemGeometry is visible.
    dynamic_array<int32_t> values{kMemDefault};
    static const char* GetTypeString() { return "Labelled"; }
    int32_t GetClassID() const { return 7; }
    MemLabelId GetMemoryLabel() const { return kMemGeometry; }
    bool GetNeedsPerObjectTypeTree() const { return false; }
    void AwakeFromLoad(int) {}
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(values, "values");
    }
};
}  // namespace

// Arrays a read fills for the first time take the object's label, so that a
// copied mesh's buffers are counted where the original's are.
TEST_F(TransferUtilityTest, ReadsFromAByteArrayUseTheObjectsLabel)
{
    LabelledObject source;
    source.values.push_back(3);
    source.values.push_back(4);
    // The bytes have a third label, which must not pass to the arrays read from them.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes);
    LabelledObject read;
    ReadObjectFromVector(read, bytes);
    ASSERT_EQ(read.values.size(), 2u);
    EXPECT_EQ(read.values.get_memory_label(), kMemGeometry);

    LabelledObject copy;
    // A copy also goes through a read into the destination, so the same label is expected as
    // above.
    CopySerialized(source, copy);
    EXPECT_EQ(copy.values[1], 4);
    EXPECT_EQ(copy.values.get_memory_label(), kMemGeometry);
}

// Follows references from object 1. The set of IDs also marks what has been visited, without which
// the cycle would never end.
TEST_F(TransferUtilityTest, CollectPPtrsFollowsStrongReferencesOnceEach)
{
    FakeObject objects[3];
    objects[0].m_Child.id = 2;
    objects[1].m_Child.id = 1;  // cycle 1 -> 2 -> 1
    objects[2].m_Child.id = 0;
    std::set<int32_t> ids;
    // IDs start at 1 and array indexes at 0, hence the minus one. Other IDs give null, which the
    // collector must accept.
    CollectPPtrs(1, ids, [&](int32_t id) -> FakeObject* { return id >= 1 && id <= 3 ? &objects[id - 1] : nullptr; });
    // Object 3 is not referred to by 1 or 2, so it is not collected.
    EXPECT_EQ(ids, (std::set<int32_t>{1, 2}));
}
