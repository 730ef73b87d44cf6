/*
 * Keeps both ends of a link in step by storing in each the array position of the other, so a link
 * is cut without a search. AddUser records the positions, and RemoveIndex fills a gap with the
 * last entry and corrects the position held by that entry's other end. Removal therefore changes
 * the order of entries.
 */
#include "Runtime/BaseClasses/UserList.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"

void UserListNode::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveIndex(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void UserList::AddUser(UserListNode& node)
{
    // Leaves any earlier list first. That may be this one, so the size must be read afterwards.
    node.Clear();
    node.m_List = this;
    node.m_Index = static_cast<int32_t>(m_Entries.size());
    m_Entries.push_back(Entry{&node, -1});
}

void UserList::AddUser(UserList& other)
{
    const int32_t here = static_cast<int32_t>(m_Entries.size());
    // Linking an empty list to itself creates entries 0 and 1, so the first must name 1, one past
    // the current size.
    const int32_t there = static_cast<int32_t>(other.m_Entries.size()) + (&other == this ? 1 : 0);
    m_Entries.push_back(Entry{&other, there});
    other.m_Entries.push_back(Entry{this, here});
}

void UserList::RemoveIndex(int32_t index)
{
    const int32_t last = static_cast<int32_t>(m_Entries.size()) - 1;
    if (index < 0 || index > last)
        return;
    // A removed node forgets the list, or a later Clear of it would remove
    // whatever entry has moved into its old place.
    const Entry removed = m_Entries[index];
    if (removed.index == -1)
    {
        UserListNode* node = static_cast<UserListNode*>(removed.target);
        node->m_List = nullptr;
        node->m_Index = -1;
    }
    if (index != last)
    {
        // Removing entry 1 of four moves entry 3 into slot 1; its node or partner must then say 1
        // instead of 3.
        Entry moved = m_Entries[last];
        m_Entries[index] = moved;
        if (moved.index == -1)
            static_cast<UserListNode*>(moved.target)->m_Index = index;
        else
            static_cast<UserList*>(moved.target)->m_Entries[moved.index].index = index;
    }
    m_Entries.pop_back();
}

void UserList::Clear()
{
    while (!m_Entries.empty())
    {
        const Entry entry = m_Entries.back();
        m_Entries.pop_back();
        if (entry.index == -1)
        {
            UserListNode* node = static_cast<UserListNode*>(entry.target);
            node->m_List = nullptr;
            node->m_Index = -1;
        }
        else
        {
            // This side is already popped, and RemoveIndex drops only the partner's entry.
            static_cast<UserList*>(entry.target)->RemoveIndex(entry.index);
        }
    }
    m_Entries.clear();
    m_Entries.shrink_to_fit();
}

void UserList::SendMessage(const MessageIdentifier& message)
{
    MessageData data;
    SendMessage(message, data);
}

void UserList::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    int32_t position = static_cast<int32_t>(m_Entries.size()) - 1;
    while (position >= 0)
    {
        const Entry& entry = m_Entries[position];
        Object* owner = entry.index == -1 ? static_cast<UserListNode*>(entry.target)->GetOwner()
                                          : static_cast<UserList*>(entry.target)->GetOwner();
        if (owner != nullptr)
            Ludra::SendMessageDirect(*owner, message, data);
        // Clamped because delivery may shrink the list: from position 2, one remaining entry
        // continues at 0, and an emptied list gives -1 and ends the loop.
        position = std::min(static_cast<int32_t>(m_Entries.size()) - 1, position - 1);
    }
}
