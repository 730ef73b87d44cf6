/*
 * Exercises type trees from generation to comparison. Generate runs small sample structs through
 * ProxyTransfer, and the tests then inspect the resulting nodes, send them through both encodings
 * and back, or alter bytes and nodes to see what is refused. Dump turns a tree into text so that
 * two trees can be compared in one step. Tests that look at the log use a fixture, and each test
 * builds its own trees, so none depends on another having run.
 */
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>
#include <string>

#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Four bytes and then one give a stored size of 5, whatever padding the compiler adds to the
// struct in memory.
struct IntBool
{
    int32_t m_Int = 0;
    bool m_Bool = false;
    static const char* GetTypeString() { return "IntBool"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_Bool, "m_Bool");
        // Align marks the field transferred just before it, so it must directly follow m_Bool for
        // the expected flag to land there.
        transfer.Align();
    }
};

// Covers a nested struct, a string and a vector. Version 3 differs from a new node's default of 1,
// so the test can tell that it was set, and the flag on m_Inner shows what its children inherit.
struct Outer
{
    IntBool m_Inner;
    LudraStr m_Name;
    dynamic_array<float> m_Values;
    static const char* GetTypeString() { return "Outer"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_Inner, "m_Inner", kHideInEditorMask);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Values, "m_Values");
    }
};

struct TypelessHolder
{
    static const char* GetTypeString() { return "Holder"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // Building a tree needs only the shape of the data, so a zero size and a null pointer are
        // enough.
        uint32_t size = 0;
        transfer.TransferTypeless(&size, "image data", 0);
        transfer.TransferTypelessData(size, nullptr);
    }
};

template <class T>
void Generate(T& object, TypeTree& tree)
{
    ProxyTransfer proxy(tree, 0, &object, int(sizeof(T)));
    // Begin and End enclose the object's Transfer so that its fields become children of the root.
    proxy.BeginTransfer("Base", T::GetTypeString(), nullptr, 0);
    object.Transfer(proxy);
    proxy.EndTransfer();
}

// Searches direct children only and returns the first match, or a null iterator that the caller
// must not dereference.
TypeTreeIterator Child(const TypeTreeIterator& node, const char* name)
{
    for (TypeTreeIterator c = node.Children(); c; c = c.Next())
        if (std::strcmp(c.Name(), name) == 0)
            return c;
    return TypeTreeIterator();
}

// The text leaves out byte offsets, which neither encoding stores, so a tree that was read back
// can still equal the generated one.
std::string Dump(const TypeTree& tree)
{
    dynamic_array<char> text;
    TypeTreeToText(tree.Root(), text);
    return std::string(text.begin(), text.end());
}
}  // namespace

TEST(TypeTreeGeneration, IntThenBoolWithAlignMarksTheBoolAndItsAncestors)
{
    Outer object;
    TypeTree tree;
    Generate(object, tree);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Name(), "Base");
    EXPECT_STREQ(root.Type(), "Outer");
    EXPECT_EQ(root.GetNode().m_Version, 3);
    EXPECT_EQ(root.GetNode().m_Index, 0);

    const TypeTreeIterator inner = Child(root, "m_Inner");
    ASSERT_TRUE(inner);
    // 4 for the int plus 1 for the bool; the alignment that follows is a flag and is not counted
    // in the size.
    EXPECT_EQ(inner.GetNode().m_ByteSize, 5);
    EXPECT_EQ(inner.GetNode().m_Version, 1);
    // The bool's alignment is noted on its ancestors up to the root, as a different flag from the
    // one on the bool itself.
    EXPECT_TRUE(inner.GetNode().m_MetaFlag & kMetaChildAligns);
    EXPECT_TRUE(root.GetNode().m_MetaFlag & kMetaChildAligns);
    const TypeTreeIterator i = Child(inner, "m_Int");
    const TypeTreeIterator b = Child(inner, "m_Bool");
    EXPECT_EQ(i.GetNode().m_ByteSize, 4);
    EXPECT_EQ(b.GetNode().m_ByteSize, 1);
    EXPECT_STREQ(b.Type(), "bool");
    EXPECT_TRUE(b.GetNode().m_MetaFlag & kMetaAlignAfter);
    EXPECT_FALSE(i.GetNode().m_MetaFlag & kMetaAlignAfter);
    // Inherited 0x1 from m_Inner, never the parent's ChildAligns.
    EXPECT_EQ(i.GetNode().m_MetaFlag, kHideInEditorMask);
    EXPECT_EQ(b.GetNode().m_MetaFlag, kHideInEditorMask | kMetaAlignAfter);
    // Offsets inside the object are recorded; common names are common strings.
    EXPECT_EQ(b.ByteOffset(), uint32_t(offsetof(Outer, m_Inner) + offsetof(IntBool, m_Bool)));
    // "bool" comes from the common buffer, while the field name "m_Inner" has to be stored in the
    // tree's own.
    EXPECT_TRUE(b.GetNode().m_TypeStrOffset & kTypeTreeCommonStringBit);
    EXPECT_FALSE(inner.GetNode().m_NameStrOffset & kTypeTreeCommonStringBit);
    // Outer contains a string and a vector, so it has no fixed size.
    EXPECT_EQ(root.GetNode().m_ByteSize, -1);
}

TEST(TypeTreeGeneration, StringAndVectorShapes)
{
    Outer object;
    TypeTree tree;
    Generate(object, tree);
    const TypeTreeIterator name = Child(tree.Root(), "m_Name");
    EXPECT_STREQ(name.Type(), "string");
    EXPECT_EQ(name.GetNode().m_ByteSize, -1);
    EXPECT_TRUE(name.GetNode().m_MetaFlag & kMetaChildAligns);
    // A string is a node with one Array child, which in turn holds the size and one sample
    // element.
    const TypeTreeIterator array = name.Children();
    EXPECT_STREQ(array.Name(), "Array");
    EXPECT_STREQ(array.Type(), "Array");
    EXPECT_EQ(array.GetNode().m_IsArray, 1);
    EXPECT_EQ(array.GetNode().m_ByteSize, -1);
    EXPECT_EQ(array.GetNode().m_MetaFlag, kHideInEditorMask | kMetaAlignAfter);
    // The null result confirms that Array is the only child of the string node.
    EXPECT_FALSE(array.Next());
    const TypeTreeIterator size = array.Children();
    const TypeTreeIterator data = size.Next();
    EXPECT_STREQ(size.Name(), "size");
    EXPECT_STREQ(size.Type(), "int");
    EXPECT_EQ(size.GetNode().m_ByteSize, 4);
    EXPECT_EQ(size.GetNode().m_MetaFlag, kHideInEditorMask);
    EXPECT_STREQ(data.Name(), "data");
    EXPECT_STREQ(data.Type(), "char");
    EXPECT_EQ(data.GetNode().m_ByteSize, 1);
    EXPECT_EQ(data.GetNode().m_MetaFlag, kHideInEditorMask);
    EXPECT_EQ(data.ByteOffset(), 0xFFFFFFFFu);  // the element lies outside the object

    const TypeTreeIterator values = Child(tree.Root(), "m_Values");
    EXPECT_STREQ(values.Type(), "vector");
    EXPECT_FALSE(values.GetNode().m_MetaFlag & kMetaChildAligns);
    // Steps from the vector to its Array, to the size, and on to the element.
    EXPECT_STREQ(values.Children().Children().Next().Type(), "float");
    // Going up from the second child must pass over its sibling, which has the same level.
    EXPECT_EQ(data.Father(), array);
    EXPECT_EQ(array.Children().Last(), data);
}

TEST(TypeTreeGeneration, TypelessDataAlignsAfterItself)
{
    TypelessHolder holder;
    TypeTree tree;
    Generate(holder, tree);
    // Typeless data has no separate Array node: the field itself is marked as the array, with the
    // size and the byte element directly below it.
    const TypeTreeIterator node = tree.Root().Children();
    EXPECT_STREQ(node.Type(), "TypelessData");
    EXPECT_EQ(node.GetNode().m_IsArray, 1);
    EXPECT_TRUE(node.GetNode().m_MetaFlag & kMetaAlignAfter);
    EXPECT_TRUE(tree.Root().GetNode().m_MetaFlag & kMetaChildAligns);
    EXPECT_STREQ(node.Children().Next().Type(), "UInt8");
    EXPECT_EQ(node.Children().Next().GetNode().m_ByteSize, 1);
}

TEST(TypeTreeEncoding, BothEncodingsRoundTripInEitherByteOrder)
{
    Outer object;
    TypeTree tree;
    Generate(object, tree);
    const std::string expected = Dump(tree);
    // Writer and reader get the same swap value, so both passes hold whatever the host's byte
    // order is.
    for (bool swap : {false, true})
    {
        dynamic_array<uint8_t> blob;
        WriteTypeTreeBlob(tree, blob, swap);
        TypeTree fromBlob;
        const uint8_t* cursor = blob.data();
        // Version 15 selects the blob encoding.
        ASSERT_TRUE(ReadTypeTree(fromBlob, cursor, blob.end(), 15, swap));
        // A cursor at the end shows that the reader consumed what the writer produced, with
        // nothing left over.
        EXPECT_EQ(cursor, blob.end());
        EXPECT_EQ(Dump(fromBlob), expected);
        EXPECT_TRUE(IsStreamedBinaryCompatible(fromBlob, tree));

        // These lie on either side of 10, which is a blob version, and both must be read as
        // nested.
        for (int version : {9, 11})
        {
            dynamic_array<uint8_t> nested;
            WriteTypeTreeNested(tree, nested, version, swap);
            TypeTree fromNested;
            cursor = nested.data();
            ASSERT_TRUE(ReadTypeTree(fromNested, cursor, nested.end(), version, swap));
            EXPECT_EQ(cursor, nested.end());
            EXPECT_EQ(Dump(fromNested), expected);
        }
    }
}

TEST(TypeTreeEncoding, OldIntegerNamesBecomeTheCurrentOnes)
{
    TypeTree tree;
    tree.AssignTypeString(tree.Root(), "Thing");
    tree.AssignNameString(tree.Root(), "Base");
    TypeTreeIterator a = tree.AddChild(tree.Root());
    tree.AssignTypeString(a, "SInt32");
    tree.AssignNameString(a, "a");
    TypeTreeIterator b = tree.AddChild(tree.Root());
    tree.AssignTypeString(b, "UInt32");
    tree.AssignNameString(b, "b");
    dynamic_array<uint8_t> nested;
    WriteTypeTreeNested(tree, nested, 9, false);
    TypeTree read;
    const uint8_t* cursor = nested.data();
    ASSERT_TRUE(ReadTypeTree(read, cursor, nested.end(), 9, false));
    // Compares pointers, not text: the type read back must be the common string itself, which also
    // shows that the old name was replaced.
    EXPECT_EQ(read.Root().Children().Type(), Ludra::CommonString::gLiteral_int);
    EXPECT_EQ(read.Root().Children().Next().Type(), Ludra::CommonString::gLiteral_unsigned_int);
}

class TypeTreeRejection : public SerializeLogTest
{
};

TEST_F(TypeTreeRejection, NestedChildCountLimitIs5000)
{
    // The limit itself must pass and one more must fail, which pins the comparison down to the
    // exact count.
    for (int children : {5000, 5001})
    {
        TypeTree tree;
        tree.AssignTypeString(tree.Root(), "Thing");
        tree.AssignNameString(tree.Root(), "Base");
        for (int i = 0; i < children; ++i)
        {
            TypeTreeIterator c = tree.AddChild(tree.Root());
            tree.AssignTypeString(c, "int");
            tree.AssignNameString(c, "v");
        }
        dynamic_array<uint8_t> nested;
        WriteTypeTreeNested(tree, nested, 9, false);
        TypeTree read;
        const uint8_t* cursor = nested.data();
        // Cleared on each pass so that the check below sees messages from this read alone.
        CapturedLog().clear();
        const bool ok = ReadTypeTree(read, cursor, nested.end(), 9, false);
        EXPECT_EQ(ok, children == 5000);
        EXPECT_EQ(LogContains("Fatal error while reading file. Header is invalid!"), children != 5000);
    }
}

TEST_F(TypeTreeRejection, NestedDepthAndTruncationAreRefused)
{
    TypeTree deep;
    TypeTreeIterator node = deep.Root();
    // The loop names levels 0 to 49 and ends with a new node at level 50, which becomes the leaf.
    // That is one level past the limit of 49.
    for (int level = 0; level < 50; ++level)
    {
        deep.AssignTypeString(node, "T");
        deep.AssignNameString(node, "n");
        node = deep.AddChild(node);
    }
    deep.AssignTypeString(node, "int");
    deep.AssignNameString(node, "leaf");
    dynamic_array<uint8_t> nested;
    WriteTypeTreeNested(deep, nested, 9, false);
    TypeTree read;
    const uint8_t* cursor = nested.data();
    EXPECT_FALSE(ReadTypeTree(read, cursor, nested.end(), 9, false));
    EXPECT_TRUE(LogContains("Header is invalid"));

    // Every prefix of a valid tree is refused without reading past its end.
    TypeTree small;
    small.AssignTypeString(small.Root(), "Thing");
    TypeTreeIterator c = small.AddChild(small.Root());
    small.AssignTypeString(c, "int");
    dynamic_array<uint8_t> bytes;
    WriteTypeTreeNested(small, bytes, 9, false);
    // The full length is left out because it would succeed. A cut inside a string is caught at the
    // next integer, and at length 0 both strings come out empty and the first integer fails.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        dynamic_array<uint8_t> prefix;
        prefix.assign(bytes.data(), bytes.data() + length);
        const uint8_t* p = prefix.data();
        TypeTree t;
        EXPECT_FALSE(ReadTypeTree(t, p, prefix.data() + length, 9, false)) << length;
    }
}

TEST(TypeTreeEncodingBlob, BadCountsAndOffsetsAreRefused)
{
    Outer object;
    TypeTree tree;
    Generate(object, tree);
    dynamic_array<uint8_t> blob;
    WriteTypeTreeBlob(tree, blob, false);

    // Each case edits a fresh copy, so a refusal comes from that one change. Version 17 selects
    // the blob encoding.
    auto readWith = [&](auto&& edit) {
        dynamic_array<uint8_t> copy = blob;
        edit(copy);
        TypeTree t;
        const uint8_t* p = copy.data();
        return ReadTypeTree(t, p, copy.end(), 17, false);
    };
    // The node count is at byte 0, the string size at 4, and nodes of 24 bytes start at 8. So 8 +
    // 24 + 8 is the second node's name offset, and 8 + 24 + 2 is its level.
    auto setInt = [](dynamic_array<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    // The unedited blob must be accepted first, or the refusals below would prove nothing.
    EXPECT_TRUE(readWith([](dynamic_array<uint8_t>&) {}));
    // String buffer stated past the end of the data.
    EXPECT_FALSE(readWith([&](dynamic_array<uint8_t>& b) { setInt(b, 4, int32_t(tree.GetStringBuffer().size() + 1)); }));
    EXPECT_FALSE(readWith([&](dynamic_array<uint8_t>& b) { setInt(b, 4, -1); }));
    EXPECT_FALSE(readWith([&](dynamic_array<uint8_t>& b) { setInt(b, 0, -1); }));
    // The largest positive count checks that the size computation does not wrap to a small number.
    EXPECT_FALSE(readWith([&](dynamic_array<uint8_t>& b) { setInt(b, 0, 0x7FFFFFFF); }));
    // A name offset outside the tree's own strings.
    EXPECT_FALSE(readWith([&](dynamic_array<uint8_t>& b) { setInt(b, 8 + 24 + 8, 0x00FFFFFF); }));
    // A child two levels below its predecessor.
    EXPECT_FALSE(readWith([&](dynamic_array<uint8_t>& b) { b[8 + 24 + 2] = 3; }));
}

TEST(TypeTreeCompatibility, IndexAndUninterpretedFlagsDoNotMatterAlignmentDoes)
{
    Outer object;
    TypeTree a, b;
    Generate(object, a);
    Generate(object, b);
    const TypeTreeIterator bInt = Child(Child(b.Root(), "m_Inner"), "m_Int");
    // The two trees start out identical, so these edits are their only differences, and the first
    // two must not matter.
    b.GetNodeMutable(bInt).m_Index = 77;
    b.GetNodeMutable(bInt).m_MetaFlag |= 0x800;
    EXPECT_TRUE(IsStreamedBinaryCompatible(a, b));
    // Set on one side only, which would shift the bytes after the field and so must break
    // compatibility.
    b.GetNodeMutable(bInt).m_MetaFlag |= kMetaAlignAfter;
    EXPECT_FALSE(IsStreamedBinaryCompatible(a, b));
}

TEST(TypeTreeStrings, ComparisonAndSeparator)
{
    const char* common = Ludra::CommonString::gLiteral_float;
    // The literal lies outside the common buffer, so this pair is compared by its bytes; the two
    // common strings below are told apart by address.
    EXPECT_TRUE(TypeTreeStringEqual(common, "float"));
    EXPECT_TRUE(TypeTreeStringEqual(nullptr, nullptr));
    EXPECT_FALSE(TypeTreeStringEqual(nullptr, "float"));
    EXPECT_FALSE(TypeTreeStringEqual(common, Ludra::CommonString::gLiteral_int));
    // "m_LocalPosition" has 15 characters before the dot. Without a dot the result is the whole
    // length, here 1.
    EXPECT_EQ(FindTypeTreeSeperator("m_LocalPosition.x"), 15u);
    EXPECT_EQ(FindTypeTreeSeperator("x"), 1u);
}
