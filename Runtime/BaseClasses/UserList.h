// Links between objects that use each other (clips, avatars and controllers
// with the animators that use them), so either side can notify or detach the
// other in constant time.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

class Object;
struct MessageIdentifier;
struct MessageData;
class UserList;

// A one-way membership owned by an object.
class UserListNode
{
public:
    explicit UserListNode(Object* owner) : m_Owner(owner) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    void Clear();
    bool IsInList() const { return m_List != nullptr; }
    Object* GetOwner() const { return m_Owner; }
    UserList* GetList() const { return m_List; }
    int32_t GetIndex() const { return m_Index; }

private:
    friend class UserList;
    Object* m_Owner;
    UserList* m_List = nullptr;
    int32_t m_Index = -1;
};

class UserList
{
public:
    struct Entry
    {
        void* target;   // a UserListNode (index -1) or another UserList
        int32_t index;  // -1 for a node, else the reciprocal entry's position
    };

    explicit UserList(Object* owner) : m_Owner(owner), m_Entries(kMemDynamicArray) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    void AddUser(UserListNode& node);
    void AddUser(UserList& other);
    void RemoveIndex(int32_t index);
    void Clear();
    void Reserve(uint32_t count) { m_Entries.reserve(count); }

    // To the owner of every entry's target, last entry first; targets that
    // detach themselves during delivery are neither skipped nor revisited.
    void SendMessage(const MessageIdentifier& message);
    void SendMessage(const MessageIdentifier& message, MessageData& data);

    Object* GetOwner() const { return m_Owner; }
    uint32_t GetSize() const { return m_Entries.size(); }
    const Entry& GetEntry(uint32_t index) const { return m_Entries[index]; }

private:
    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
};
