// Intrusive circular doubly linked lists. Nodes live inside the objects they
// link; a list owns nothing and linking or unlinking allocates nothing.
#pragma once

#include <cstddef>

// The links alone; a list's root is one of these.
class ListElement
{
public:
    ListElement() = default;
    ListElement(const ListElement&) = delete;
    ListElement& operator=(const ListElement&) = delete;
    // An object that goes away leaves its list intact.
    ~ListElement() { RemoveFromList(); }

    bool IsInList() const { return m_Prev != nullptr; }

    void RemoveFromList()
    {
        if (m_Prev == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    // Links this element before `position`; an element already in a list is
    // moved. Inserting an element before itself does nothing.
    void InsertBefore(ListElement& position)
    {
        if (&position == this)
            return;
        RemoveFromList();
        m_Prev = position.m_Prev;
        m_Next = &position;
        position.m_Prev->m_Next = this;
        position.m_Prev = this;
    }

    ListElement* GetPrev() const { return m_Prev; }
    ListElement* GetNext() const { return m_Next; }

private:
    template <class>
    friend class List;

    ListElement* m_Prev = nullptr;
    ListElement* m_Next = nullptr;
};

template <class T>
class ListNode : public ListElement
{
public:
    explicit ListNode(T* data = nullptr) : m_Data(data) {}

    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }

    T& operator*() const { return *m_Data; }
    T* operator->() const { return m_Data; }

private:
    T* m_Data;
};

template <class Node>
class ListIterator
{
public:
    explicit ListIterator(ListElement* node = nullptr) : m_Node(node) {}

    Node& operator*() const { return static_cast<Node&>(*m_Node); }
    Node* operator->() const { return static_cast<Node*>(m_Node); }
    ListIterator& operator++()
    {
        m_Node = m_Node->GetNext();
        return *this;
    }
    ListIterator& operator--()
    {
        m_Node = m_Node->GetPrev();
        return *this;
    }
    bool operator==(const ListIterator& other) const { return m_Node == other.m_Node; }
    bool operator!=(const ListIterator& other) const { return m_Node != other.m_Node; }

    ListElement* GetNode() const { return m_Node; }

private:
    ListElement* m_Node;
};

// `Node` is the element type of the list, normally ListNode<T>.
template <class Node>
class List
{
public:
    using iterator = ListIterator<Node>;

    List()
    {
        m_Root.m_Prev = &m_Root;
        m_Root.m_Next = &m_Root;
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Owners empty their lists first; any node still linked is unlinked so
    // that it never points at a root that no longer exists.
    ~List() { clear(); }

    bool empty() const { return m_Root.m_Next == &m_Root; }

    size_t size_slow() const
    {
        size_t n = 0;
        for (const ListElement* e = m_Root.m_Next; e != &m_Root; e = e->m_Next)
            ++n;
        return n;
    }

    void push_back(Node& node) { insert(end(), node); }
    void push_front(Node& node) { insert(begin(), node); }

    // Links the node before `position`; a linked node is moved.
    void insert(iterator position, Node& node) { node.InsertBefore(*position.GetNode()); }

    // Unlinks the node at `position` and returns the position after it.
    iterator erase(iterator position)
    {
        iterator next(position.GetNode()->GetNext());
        position->RemoveFromList();
        return next;
    }

    void clear()
    {
        while (!empty())
            m_Root.m_Next->RemoveFromList();
    }

    // Exchanges the contents of two lists.
    void swap(List& other)
    {
        const bool mineEmpty = empty();
        const bool otherEmpty = other.empty();
        ListElement* myFirst = m_Root.m_Next;
        ListElement* myLast = m_Root.m_Prev;
        ListElement* otherFirst = other.m_Root.m_Next;
        ListElement* otherLast = other.m_Root.m_Prev;
        Adopt(other.m_Root, mineEmpty, myFirst, myLast);
        Adopt(m_Root, otherEmpty, otherFirst, otherLast);
    }

    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }
    Node& front() { return static_cast<Node&>(*m_Root.m_Next); }
    Node& back() { return static_cast<Node&>(*m_Root.m_Prev); }

    // The root, for callers that compare a node with it.
    const ListElement& root() const { return m_Root; }

private:
    static void Adopt(ListElement& root, bool empty, ListElement* first, ListElement* last)
    {
        if (empty)
        {
            root.m_Prev = &root;
            root.m_Next = &root;
            return;
        }
        root.m_Next = first;
        root.m_Prev = last;
        first->m_Prev = &root;
        last->m_Next = &root;
    }

    // Not a Node: the root carries no data, and a node handed in that is the
    // root itself is recognised by address.
    ListElement m_Root;
};

// Walks a list while its members unlink themselves or others. All nodes move
// to the iterator's own list at the start and return to the walked list one by
// one as they are visited: a node unlinked before its turn is never visited,
// and a node added to the walked list during the walk waits for the next walk.
template <class Node>
class SafeIterator
{
public:
    explicit SafeIterator(List<Node>& list) : m_Source(list) { m_Pending.swap(list); }
    SafeIterator(const SafeIterator&) = delete;
    SafeIterator& operator=(const SafeIterator&) = delete;

    // A walk given up early still returns every remaining node, in order.
    ~SafeIterator()
    {
        while (!m_Pending.empty())
            m_Source.push_back(m_Pending.front());
    }

    Node* Next()
    {
        if (m_Pending.empty())
        {
            m_Current = nullptr;
            return nullptr;
        }
        m_Current = &m_Pending.front();
        m_Source.push_back(*m_Current);
        return m_Current;
    }

    Node* GetCurrentNode() const { return m_Current; }

private:
    List<Node> m_Pending;
    List<Node>& m_Source;
    Node* m_Current = nullptr;
};
