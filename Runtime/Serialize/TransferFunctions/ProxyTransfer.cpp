/*
 * Builds a type tree by following a Transfer function through nested begin and end calls.
 * BeginTransfer adds a node under the open one and makes it current; EndTransfer adds the finished
 * node's size to its father and steps back up. Sizes and padding marks therefore travel upwards,
 * while meta flags travel downwards from father to new child. The calls must pair up, because the
 * setters and Align act on whichever node is open.
 */
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"

ProxyTransfer::ProxyTransfer(TypeTree& tree, uint32_t flags, void* objectAddress, int objectSize)
    : m_Tree(tree), m_ObjectPtr(static_cast<char*>(objectAddress)), m_ObjectSize(objectSize)
{
    m_Flags = flags;
}

void ProxyTransfer::BeginTransfer(const char* name, const char* typeName, char* fieldAddress, uint32_t metaFlags)
{
    TypeTreeIterator node;
    if (m_Current.IsNull())
    {
        node = m_Tree.Root();
        m_Tree.GetNodeMutable(node).m_MetaFlag = metaFlags;
    }
    else
    {
        // The vector mark names the vector's own node, not its components.
        const uint32_t inherited = m_Current.GetNode().m_MetaFlag;
        node = m_Tree.AddChild(m_Current);
        m_Tree.GetNodeMutable(node).m_MetaFlag = (metaFlags | inherited) & ~uint32_t(kMetaChildAligns | kMetaVectorNode);
    }
    m_Tree.AssignTypeString(node, typeName);
    m_Tree.AssignNameString(node, name);
    TypeTreeNode& stored = m_Tree.GetNodeMutable(node);
    stored.m_ByteSize = 0;
    stored.m_Index = m_Index++;

    // Offsets are recorded only for fields inside one of the two known memory blocks. The top bit
    // marks the scripting block, so a field 16 bytes into it is stored as 0x80000010.
    if (m_ObjectPtr != nullptr && fieldAddress != nullptr)
    {
        const ptrdiff_t inObject = fieldAddress - m_ObjectPtr;
        const ptrdiff_t inScript = m_ScriptingObjectPtr != nullptr ? fieldAddress - m_ScriptingObjectPtr : -1;
        if (inObject >= 0 && inObject < m_ObjectSize)
            m_Tree.AssignByteOffset(node, uint32_t(inObject));
        else if (inScript >= 0 && inScript < m_ScriptingObjectSize)
            m_Tree.AssignByteOffset(node, uint32_t(inScript) | 0x80000000u);
    }
    m_Current = node;
}

void ProxyTransfer::EndTransfer()
{
    const TypeTreeIterator closed = m_Current;
    const TypeTreeIterator father = closed.Father();
    if (father)
    {
        const TypeTreeNode& child = closed.GetNode();
        TypeTreeNode& parent = m_Tree.GetNodeMutable(father);
        // A size of -1 means variable and sticks: two 4-byte fields give 8, but one variable child
        // makes every enclosing node -1.
        if (parent.m_ByteSize != -1 && child.m_ByteSize != -1)
            parent.m_ByteSize += child.m_ByteSize;
        else
            parent.m_ByteSize = -1;
        if (child.m_MetaFlag & kMetaChildAligns)
            parent.m_MetaFlag |= kMetaChildAligns;
    }
    m_Current = father;
}

void ProxyTransfer::BeginArrayTransfer(const char* name, const char* typeName, int32_t& count, uint32_t metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Tree.GetNodeMutable(m_Current).m_IsArray = 1;
    BeginTransfer("size", Ludra::CommonString::gLiteral_int, nullptr, 0);
    TransferBasicData(count);
    EndTransfer();
}

void ProxyTransfer::EndArrayTransfer()
{
    // Replaces the sum of the count and one element, and must precede EndTransfer so that the
    // father becomes variable too.
    m_Tree.GetNodeMutable(m_Current).m_ByteSize = -1;
    EndTransfer();
}

void ProxyTransfer::SetVersion(int version)
{
    m_Tree.GetNodeMutable(m_Current).m_Version = int16_t(version);
}

void ProxyTransfer::SetByteSize(int32_t size)
{
    m_Tree.GetNodeMutable(m_Current).m_ByteSize = size;
}

void ProxyTransfer::Align()
{
    // The current node is open, so every node after it belongs to it; its
    // last direct child is the last of those one level down.
    const dynamic_array<TypeTreeNode>& nodes = m_Tree.GetNodes();
    const size_t current = m_Current.GetIndex();
    const uint8_t childLevel = uint8_t(nodes[current].m_Level + 1);
    // Searching backwards skips the deeper descendants of the last child. With no children nothing
    // is marked.
    for (size_t i = nodes.size(); i-- > current + 1;)
    {
        if (nodes[i].m_Level == childLevel)
        {
            m_Tree.GetNodeMutable(TypeTreeIterator(&m_Tree, i)).m_MetaFlag |= kMetaAlignAfter;
            m_Tree.GetNodeMutable(m_Current).m_MetaFlag |= kMetaChildAligns;
            return;
        }
    }
}

void ProxyTransfer::TransferTypeless(uint32_t*, const char* name, uint32_t metaFlags)
{
    int32_t count = 0;
    BeginArrayTransfer(name, "TypelessData", count, metaFlags);
    BeginTransfer("data", Ludra::CommonString::gLiteral_UInt8, nullptr, metaFlags);
    SetByteSize(1);
    EndTransfer();
    EndArrayTransfer();
    // The array node is closed by now, so the padding mark lands on it and not on its "data"
    // child.
    Align();
}
