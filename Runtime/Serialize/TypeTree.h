// The stored description of a class layout: one node per transferred field,
// in pre-order, with names, type names, sizes, versions and meta flags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

// 24 bytes, also its stored form in the blob encoding.
struct TypeTreeNode
{
    int16_t m_Version;
    uint8_t m_Level;
    uint8_t m_IsArray;
    uint32_t m_TypeStrOffset;
    uint32_t m_NameStrOffset;
    int32_t m_ByteSize;
    int32_t m_Index;
    uint32_t m_MetaFlag;
};
static_assert(sizeof(TypeTreeNode) == 24, "TypeTreeNode is stored as 24 bytes");

// Offsets with this bit point into the common string buffer.
constexpr uint32_t kTypeTreeCommonStringBit = 0x80000000u;

// Equal when both are null, by address when both are common strings, else by
// bytes.
bool TypeTreeStringEqual(const char* a, const char* b);
// Whether two node type names name the same stored type: equal, or a former
// name and the current one of a type whose layout did not change.
bool TypeTreeSameType(const char* a, const char* b);

class TypeTree;

class TypeTreeIterator
{
public:
    TypeTreeIterator() = default;
    TypeTreeIterator(const TypeTree* tree, size_t index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    explicit operator bool() const { return m_Tree != nullptr; }

    const TypeTreeNode& GetNode() const;
    const char* Name() const;
    const char* Type() const;
    uint32_t ByteOffset() const;
    size_t GetIndex() const { return m_Index; }
    const TypeTree* GetTree() const { return m_Tree; }

    TypeTreeIterator Children() const;
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    TypeTreeIterator Last() const;

    bool operator==(const TypeTreeIterator& o) const { return m_Tree == o.m_Tree && (m_Tree == nullptr || m_Index == o.m_Index); }

private:
    const TypeTree* m_Tree = nullptr;
    size_t m_Index = 0;
};

class TypeTree
{
public:
    explicit TypeTree(MemLabelId label = kMemTypeTree);

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }
    TypeTreeIterator AddChild(const TypeTreeIterator& parent);

    void AssignTypeString(const TypeTreeIterator& node, const char* text);
    void AssignNameString(const TypeTreeIterator& node, const char* text);
    void AssignByteOffset(const TypeTreeIterator& node, uint32_t offset);
    TypeTreeNode& GetNodeMutable(const TypeTreeIterator& node) { return m_Nodes[node.GetIndex()]; }

    // Back to the single root of a new tree.
    void Clear();

    size_t GetNodeCount() const { return m_Nodes.size(); }
    const dynamic_array<TypeTreeNode>& GetNodes() const { return m_Nodes; }
    const dynamic_array<char>& GetStringBuffer() const { return m_StringBuffer; }
    const dynamic_array<uint32_t>& GetByteOffsets() const { return m_ByteOffsets; }

    const char* ResolveString(uint32_t offset) const;

    // Blob encoding: counts, nodes, strings. False on any inconsistency.
    bool BlobRead(const uint8_t*& cursor, const uint8_t* end, int formatVersion, bool swap);

    // Appends a node read by the nested reader (which builds depth first).
    TypeTreeIterator AppendNode(const TypeTreeNode& node);

private:
    uint32_t CreateString(const char* text);

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<uint32_t> m_ByteOffsets;
};

// Blob encoding for format versions 10 and from 12 on, nested otherwise.
bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int formatVersion, bool swap);

bool IsStreamedBinaryCompatible(const TypeTreeIterator& a, const TypeTreeIterator& b);
inline bool IsStreamedBinaryCompatible(const TypeTree& a, const TypeTree& b)
{
    return IsStreamedBinaryCompatible(a.Root(), b.Root());
}

// Characters before the first '.' (or the whole length).
size_t FindTypeTreeSeperator(const char* text);

// A readable dump, one node per line, for tests and diagnostics.
void TypeTreeToText(const TypeTreeIterator& node, dynamic_array<char>& out);

// The two stored encodings, for the project's own file writers and tests.
void WriteTypeTreeBlob(const TypeTree& tree, dynamic_array<uint8_t>& out, bool swap);
void WriteTypeTreeNested(const TypeTree& tree, dynamic_array<uint8_t>& out, int formatVersion, bool swap);
