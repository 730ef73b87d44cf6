/*
 * Builds, reads, writes, walks and compares trees kept as one flat array of nodes in pre-order,
 * where the level of each node is what tells parent, child and sibling apart. Strings are stored
 * as offsets, either into the tree's own buffer or, with the top bit set, into the shared common
 * one. ReadTypeTree chooses between a blob, copied whole and then validated, and a nested form,
 * rebuilt recursively through AddChild and the Assign methods. Iterators hold a tree pointer and
 * an index, so they survive growth of the array, while references to nodes do not.
 */
#include "Runtime/Serialize/TypeTree.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Containers/CommonStringBuffer.h"
#include "Runtime/Containers/CommonStringTable.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kMaxChildCount = 5000;
// The root is level 0, so 49 allows 50 levels in all. This bounds the recursion of the nested
// reader.
constexpr int kMaxNestedLevel = 49;

size_t CommonBufferSize()
{
    return size_t(Ludra::CommonString::BufferEnd - Ludra::CommonString::BufferBegin);
}

// Apart from the level, these are starting values that the caller overwrites.
TypeTreeNode NewNode(uint8_t level)
{
    TypeTreeNode node;
    node.m_Version = 1;
    node.m_Level = level;
    node.m_IsArray = 0;
    node.m_TypeStrOffset = 0;
    node.m_NameStrOffset = 0;
    node.m_ByteSize = -1;
    node.m_Index = -1;
    node.m_MetaFlag = 0;
    return node;
}

// The cursor moves only on success. The copy goes through memcpy because integers that follow
// strings of any length may lie at unaligned addresses.
bool ReadInt32(const uint8_t*& cursor, const uint8_t* end, bool swap, int32_t& value)
{
    if (end - cursor < 4)
        return false;
    std::memcpy(&value, cursor, 4);
    if (swap)
        SwapEndianBytes(value);
    cursor += 4;
    return true;
}
}  // namespace

bool TypeTreeStringEqual(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    // The common buffer holds a string once, so two different addresses inside it mean different
    // text and no bytes need comparing.
    if (Ludra::CommonString::IsInBuffer(a) && Ludra::CommonString::IsInBuffer(b))
        return a == b;
    return a == b || std::strcmp(a, b) == 0;
}

bool TypeTreeSameType(const char* a, const char* b)
{
    // Null names are settled here or fall through to false, since isGUID compares null with a
    // literal and gets false.
    if (TypeTreeStringEqual(a, b))
        return true;
    // Files written before the GUID's stored type name became "GUID" call it
    // "LudraGUID"; the layout is the same, so those trees still match.
    const auto isGUID = [](const char* t) { return TypeTreeStringEqual(t, "GUID") || TypeTreeStringEqual(t, "LudraGUID"); };
    return isGUID(a) && isGUID(b);
}

// ---- iterator ----

const TypeTreeNode& TypeTreeIterator::GetNode() const
{
    // A null iterator has no tree to look in, so callers must test it before using the accessors
    // or the walking methods.
    return m_Tree->GetNodes()[m_Index];
}

const char* TypeTreeIterator::Name() const
{
    return m_Tree->ResolveString(GetNode().m_NameStrOffset);
}

const char* TypeTreeIterator::Type() const
{
    return m_Tree->ResolveString(GetNode().m_TypeStrOffset);
}

uint32_t TypeTreeIterator::ByteOffset() const
{
    const dynamic_array<uint32_t>& offsets = m_Tree->GetByteOffsets();
    // The offset array reaches only as far as the last node given an offset. Nodes beyond it
    // report the same marker as nodes left unset within it.
    return m_Index < offsets.size() ? offsets[m_Index] : 0xFFFFFFFFu;
}

TypeTreeIterator TypeTreeIterator::Children() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    // In pre-order a first child directly follows its parent. With levels 0,1,2,1 the node at
    // index 1 has a child at 2, while the node at 2 is followed by a level 1 and has none.
    if (m_Index + 1 < nodes.size() && nodes[m_Index + 1].m_Level == nodes[m_Index].m_Level + 1)
        return TypeTreeIterator(m_Tree, m_Index + 1);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Next() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    const uint8_t level = nodes[m_Index].m_Level;
    // Deeper nodes are descendants and are passed over; a shallower one ends the parent's range.
    // With levels 0,1,2,1 the search from index 1 skips 2 and returns 3, and the search from 2
    // stops at 3 with null. The cost grows with the size of the subtree skipped.
    for (size_t i = m_Index + 1; i < nodes.size(); ++i)
    {
        if (nodes[i].m_Level == level)
            return TypeTreeIterator(m_Tree, i);
        if (nodes[i].m_Level < level)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    const uint8_t level = nodes[m_Index].m_Level;
    if (level == 0)
        return TypeTreeIterator();
    // The nearest earlier node one level up is the parent in pre-order. The test precedes the
    // decrement, so the loop starts just before this node, reaches index 0 and never uses a
    // wrapped index.
    for (size_t i = m_Index; i-- > 0;)
    {
        if (nodes[i].m_Level == level - 1)
            return TypeTreeIterator(m_Tree, i);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Last() const
{
    // Starts from this node, so a node without later siblings is its own last.
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = Next(); next; next = next.Next())
        last = next;
    return last;
}

// ---- tree ----

TypeTree::TypeTree(MemLabelId label) : m_Nodes(label), m_StringBuffer(label), m_ByteOffsets(label)
{
    // A tree has a root from the start, so Root() can use index 0 without a check.
    m_Nodes.push_back(NewNode(0));
}

void TypeTree::Clear()
{
    m_Nodes.clear();
    m_StringBuffer.clear();
    // Offsets are matched to nodes by index, so keeping them would attach old values to the new
    // nodes.
    m_ByteOffsets.clear();
    m_Nodes.push_back(NewNode(0));
}

TypeTreeIterator TypeTree::AddChild(const TypeTreeIterator& parent)
{
    // The new node goes at the end of the array, so the parent must be the last node or one of its
    // ancestors. With levels 0,1,1, adding a child to index 1 would place a level 2 after index 2,
    // and Father() would then return 2.
    const uint8_t level = uint8_t(parent.GetNode().m_Level + 1);
    m_Nodes.push_back(NewNode(level));
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

TypeTreeIterator TypeTree::AppendNode(const TypeTreeNode& node)
{
    m_Nodes.push_back(node);
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

const char* TypeTree::ResolveString(uint32_t offset) const
{
    if (offset & kTypeTreeCommonStringBit)
        return Ludra::CommonString::BufferBegin + (offset & ~kTypeTreeCommonStringBit);
    // The pointer is good until the tree's string buffer next grows, is cleared or is swapped.
    return m_StringBuffer.data() + offset;
}

uint32_t TypeTree::CreateString(const char* text)
{
    // Common strings are tried first, so they take no room in the tree and can later be compared
    // by address.
    if (const char* common = FindCommonStringOrNull(text))
        return uint32_t(common - Ludra::CommonString::BufferBegin) | kTypeTreeCommonStringBit;
    const size_t length = std::strlen(text);
    // Walks the strings from terminator to terminator to reuse an equal one. With "Outer" and
    // "m_Inner" stored, the walk stops at 0 and 6, and a new string would get offset 14.
    for (size_t pos = 0; pos < m_StringBuffer.size();)
    {
        const char* existing = m_StringBuffer.data() + pos;
        const size_t existingLength = std::strlen(existing);
        if (existingLength == length && std::memcmp(existing, text, length) == 0)
            return uint32_t(pos);
        pos += existingLength + 1;
    }
    const uint32_t offset = uint32_t(m_StringBuffer.size());
    // The extra byte copies the terminator, which both the walk above and ResolveString depend on.
    m_StringBuffer.insert(m_StringBuffer.end(), text, text + length + 1);
    return offset;
}

void TypeTree::AssignTypeString(const TypeTreeIterator& node, const char* text)
{
    m_Nodes[node.GetIndex()].m_TypeStrOffset = CreateString(text);
}

void TypeTree::AssignNameString(const TypeTreeIterator& node, const char* text)
{
    m_Nodes[node.GetIndex()].m_NameStrOffset = CreateString(text);
}

void TypeTree::AssignByteOffset(const TypeTreeIterator& node, uint32_t offset)
{
    const size_t index = node.GetIndex();
    // Nodes between the old end and this index get the unset marker. With 2 entries and index 5
    // the array grows to 6, and entries 2 to 4 stay unset.
    if (m_ByteOffsets.size() <= index)
        m_ByteOffsets.resize_initialized(index + 1, 0xFFFFFFFFu);
    m_ByteOffsets[index] = offset;
}

// Works on a private cursor and private arrays, so a refused blob leaves both the tree and the
// caller's cursor as they were.
bool TypeTree::BlobRead(const uint8_t*& cursor, const uint8_t* end, int, bool swap)
{
    const uint8_t* p = cursor;
    int32_t nodeCount = 0;
    int32_t stringSize = 0;
    if (!ReadInt32(p, end, swap, nodeCount) || !ReadInt32(p, end, swap, stringSize))
        return false;
    // Negative counts and sizes past the data are refused before anything is
    // allocated; a tree needs at least its root.
    if (nodeCount < 1 || stringSize < 0)
        return false;
    // Summed in 64 bits because a count of 0x7FFFFFFF times 24 bytes is about 51.5 billion, which
    // would wrap in 32 bits and could pass the size test.
    const uint64_t needed = uint64_t(nodeCount) * sizeof(TypeTreeNode) + uint64_t(stringSize);
    if (needed > uint64_t(end - p))
        return false;

    dynamic_array<TypeTreeNode> nodes(m_Nodes.get_memory_label());
    nodes.resize_uninitialized(size_t(nodeCount));
    std::memcpy(nodes.data(), p, size_t(nodeCount) * sizeof(TypeTreeNode));
    p += size_t(nodeCount) * sizeof(TypeTreeNode);
    dynamic_array<char> strings(m_StringBuffer.get_memory_label());
    strings.assign(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(p) + stringSize);
    p += stringSize;
    // Every stored string must end inside the buffer.
    if (!strings.empty() && strings.back() != '\0')
        strings.push_back('\0');

    const size_t commonSize = CommonBufferSize();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        TypeTreeNode& node = nodes[i];
        // The level and the array flag are single bytes and need no swap. Swapping must come
        // before the offsets are checked below.
        if (swap)
        {
            SwapEndianBytes(node.m_Version);
            SwapEndianBytes(node.m_TypeStrOffset);
            SwapEndianBytes(node.m_NameStrOffset);
            SwapEndianBytes(node.m_ByteSize);
            SwapEndianBytes(node.m_Index);
            SwapEndianBytes(node.m_MetaFlag);
        }
        // The walkers trust the pre-order shape and the string offsets.
        const bool levelOk = i == 0 ? node.m_Level == 0 : node.m_Level >= 1 && node.m_Level <= nodes[i - 1].m_Level + 1;
        // After a node at level 2 the next may be at 1, 2 or 3. Level 4 would lack a parent, and
        // another 0 would be a second root.
        if (!levelOk)
            return false;
        for (uint32_t offset : {node.m_TypeStrOffset, node.m_NameStrOffset})
        {
            const bool common = (offset & kTypeTreeCommonStringBit) != 0;
            const size_t position = offset & ~kTypeTreeCommonStringBit;
            // The bit decides which buffer sets the limit. An offset may fall inside a string,
            // since the final zero still ends it.
            if (position >= (common ? commonSize : strings.size()))
                return false;
        }
    }
    m_Nodes.swap(nodes);
    m_StringBuffer.swap(strings);
    // The blob carries no object offsets, and those of the replaced nodes no longer apply.
    m_ByteOffsets.clear();
    cursor = p;
    return true;
}

// ---- nested encoding ----

namespace
{
// Running out of data is not reported here: the string ends where the data does, and the integer
// read that follows fails with the cursor at the end.
void ReadNestedString(const uint8_t*& cursor, const uint8_t* end, dynamic_array<char>& out)
{
    out.clear();
    while (cursor < end && *cursor != 0)
        out.push_back(char(*cursor++));
    if (cursor < end)
        ++cursor;
    out.push_back('\0');
}

bool HeaderInvalid()
{
    ErrorString("Fatal error while reading file. Header is invalid!");
    return false;
}

// Reads type, name, integers and child count, then the children in turn. One scratch buffer serves
// the whole recursion because each string is copied into the tree before the next is read.
bool ReadNestedNode(TypeTree& tree, const TypeTreeIterator& node, const uint8_t*& cursor, const uint8_t* end,
                    int version, bool swap, int level, dynamic_array<char>& scratch)
{
    if (level > kMaxNestedLevel)
        return HeaderInvalid();

    ReadNestedString(cursor, end, scratch);
    const char* type = scratch.data();
    const char* common = FindCommonStringOrNull(type);
    // A lookup hit points into the common buffer, so comparing addresses is enough. The older
    // integer names become the current ones here, so that later type comparisons match.
    if (common == Ludra::CommonString::gLiteral_SInt32)
        type = Ludra::CommonString::gLiteral_int;
    else if (common == Ludra::CommonString::gLiteral_UInt32)
        type = Ludra::CommonString::gLiteral_unsigned_int;
    tree.AssignTypeString(node, type);
    ReadNestedString(cursor, end, scratch);
    tree.AssignNameString(node, scratch.data());

    int32_t byteSize = 0, ignored = 0, index = 0, isArray = 0, nodeVersion = 0, metaFlags = 0, childCount = 0;
    // The fields depend on the version: 2 has one more integer, which is dropped, and 3 lacks the
    // index and meta flags, which stay 0. After the strings a node takes 28 bytes in version 2, 16
    // in version 3 and 24 otherwise.
    bool ok = ReadInt32(cursor, end, swap, byteSize);
    if (ok && version == 2)
        ok = ReadInt32(cursor, end, swap, ignored);
    if (ok && version != 3)
        ok = ReadInt32(cursor, end, swap, index);
    ok = ok && ReadInt32(cursor, end, swap, isArray) && ReadInt32(cursor, end, swap, nodeVersion);
    if (ok && version != 3)
        ok = ReadInt32(cursor, end, swap, metaFlags);
    ok = ok && ReadInt32(cursor, end, swap, childCount);
    if (!ok)
        return HeaderInvalid();

    // This reference is finished with before the loop below, where AddChild may move the node
    // array.
    TypeTreeNode& stored = tree.GetNodeMutable(node);
    stored.m_ByteSize = byteSize;
    stored.m_Index = index;
    stored.m_IsArray = uint8_t(isArray);
    stored.m_Version = int16_t(nodeVersion);
    stored.m_MetaFlag = uint32_t(metaFlags);

    // Tested before the loop, so a bad count adds no nodes.
    if (childCount < 0 || childCount > kMaxChildCount)
        return HeaderInvalid();
    for (int32_t i = 0; i < childCount; ++i)
    {
        if (level + 1 > kMaxNestedLevel)
            return HeaderInvalid();
        // The recursion finishes a child's whole subtree before the next sibling is appended,
        // which is what keeps the array in pre-order.
        const TypeTreeIterator child = tree.AddChild(node);
        if (!ReadNestedNode(tree, child, cursor, end, version, swap, level + 1, scratch))
            return false;
    }
    return true;
}
}  // namespace

bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int formatVersion, bool swap)
{
    if (formatVersion == 10 || formatVersion >= 12)
        return tree.BlobRead(cursor, end, formatVersion, swap);
    // A nested read fills the caller's tree directly, so after a failure the tree may be partly
    // built and the cursor already moved.
    tree.Clear();
    dynamic_array<char> scratch(kMemTempAlloc);
    return ReadNestedNode(tree, tree.Root(), cursor, end, formatVersion, swap, 0, scratch);
}

// Tells whether bytes written with one layout can be read with the other without conversion.
// Fields must agree in order, name, type, size and version; the index is not compared.
bool IsStreamedBinaryCompatible(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& na = a.GetNode();
    const TypeTreeNode& nb = b.GetNode();
    if (na.m_ByteSize != nb.m_ByteSize || na.m_Version != nb.m_Version)
        return false;
    // Padding after a field shifts what follows, so this flag must agree. The others are masked
    // out.
    if ((na.m_MetaFlag & kMetaAlignAfter) != (nb.m_MetaFlag & kMetaAlignAfter))
        return false;
    if (!TypeTreeStringEqual(a.Name(), b.Name()) || !TypeTreeSameType(a.Type(), b.Type()))
        return false;
    TypeTreeIterator ca = a.Children();
    TypeTreeIterator cb = b.Children();
    for (; ca && cb; ca = ca.Next(), cb = cb.Next())
    {
        if (!IsStreamedBinaryCompatible(ca, cb))
            return false;
    }
    // Both lists must run out together: two children against three leaves one iterator set and
    // fails.
    return !ca && !cb;
}

size_t FindTypeTreeSeperator(const char* text)
{
    const char* dot = std::strchr(text, '.');
    return dot != nullptr ? size_t(dot - text) : std::strlen(text);
}

void TypeTreeToText(const TypeTreeIterator& node, dynamic_array<char>& out)
{
    const TypeTreeNode& n = node.GetNode();
    char line[512];
    const int length = std::snprintf(line, sizeof(line), "%*s%s %s // ByteSize{%x}, Index{%x}, Version{%x}, IsArray{%d}, MetaFlag{%x}\n",
                                     int(n.m_Level) * 2, "", node.Type(), node.Name(), unsigned(n.m_ByteSize),
                                     unsigned(n.m_Index), unsigned(n.m_Version), int(n.m_IsArray), n.m_MetaFlag);
    // snprintf returns the length the full line would need, so it is clamped to the 511 characters
    // that fit.
    if (length > 0)
        out.insert(out.end(), line, line + std::min<size_t>(size_t(length), sizeof(line) - 1));
    for (TypeTreeIterator child = node.Children(); child; child = child.Next())
        TypeTreeToText(child, out);
}

namespace
{
void AppendBytes(dynamic_array<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void AppendInt32(dynamic_array<uint8_t>& out, int32_t value, bool swap)
{
    if (swap)
        SwapEndianBytes(value);
    AppendBytes(out, &value, 4);
}

// Mirrors ReadNestedNode field by field, including the differences for versions 2 and 3. A change
// to one must be made in the other.
void WriteNestedNode(const TypeTreeIterator& node, dynamic_array<uint8_t>& out, int version, bool swap)
{
    const TypeTreeNode& n = node.GetNode();
    AppendBytes(out, node.Type(), std::strlen(node.Type()) + 1);
    AppendBytes(out, node.Name(), std::strlen(node.Name()) + 1);
    AppendInt32(out, n.m_ByteSize, swap);
    if (version == 2)
        AppendInt32(out, 0, swap);
    if (version != 3)
        AppendInt32(out, n.m_Index, swap);
    AppendInt32(out, n.m_IsArray, swap);
    AppendInt32(out, n.m_Version, swap);
    if (version != 3)
        AppendInt32(out, int32_t(n.m_MetaFlag), swap);
    // The count precedes the children in the stream, so they are walked once to count and again to
    // write. A leaf writes 0.
    int32_t children = 0;
    for (TypeTreeIterator child = node.Children(); child; child = child.Next())
        ++children;
    AppendInt32(out, children, swap);
    for (TypeTreeIterator child = node.Children(); child; child = child.Next())
        WriteNestedNode(child, out, version, swap);
}
}  // namespace

void WriteTypeTreeBlob(const TypeTree& tree, dynamic_array<uint8_t>& out, bool swap)
{
    AppendInt32(out, int32_t(tree.GetNodeCount()), swap);
    AppendInt32(out, int32_t(tree.GetStringBuffer().size()), swap);
    // Taken by value, so swapping changes the copy and leaves the tree in host order.
    for (TypeTreeNode node : tree.GetNodes())
    {
        if (swap)
        {
            SwapEndianBytes(node.m_Version);
            SwapEndianBytes(node.m_TypeStrOffset);
            SwapEndianBytes(node.m_NameStrOffset);
            SwapEndianBytes(node.m_ByteSize);
            SwapEndianBytes(node.m_Index);
            SwapEndianBytes(node.m_MetaFlag);
        }
        AppendBytes(out, &node, sizeof(node));
    }
    AppendBytes(out, tree.GetStringBuffer().data(), tree.GetStringBuffer().size());
}

void WriteTypeTreeNested(const TypeTree& tree, dynamic_array<uint8_t>& out, int formatVersion, bool swap)
{
    // The version selects just the fields of a node here, not the encoding, so the caller must
    // pair it with a version that ReadTypeTree treats as nested.
    WriteNestedNode(tree.Root(), out, formatVersion, swap);
}
